// The main menu "giris": one steady-state frame with the menu and its settings panel open (the
// money label redrawn every frame), and loading and entering the scene from its file. Reports
// the median microseconds (milliseconds for the load) and the heap allocations per frame, which
// must be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 120;

std::unique_ptr<gw::Engine> menu_engine() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  return gw::make_game_engine(options);
}

template <class Body>
void measure(benchmark::State& state, Body&& body, double scale, const char* name) {
  std::vector<double> times;
  times.reserve(1 << 20);
  const gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() * scale);
    ++n;
  }
  const gw::bench::AllocationCount allocs = gw::bench::allocations() - before;
  std::sort(times.begin(), times.end());
  state.counters[name] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["allocs_per_iteration"] =
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0;
}

void BM_MenuFrame(benchmark::State& state) {
  auto engine = menu_engine();
  engine->load_scene_now("giris");
  engine->find_path("Canvas/SettingsPanel")->set_active(true);
  for (int i = 0; i < kWarmUpFrames; ++i) engine->frame(kDt);
  measure(
      state, [&] { engine->frame(kDt); }, 1.0, "median_us");
}

void BM_MenuLoad(benchmark::State& state) {
  auto engine = menu_engine();
  engine->load_scene_now("giris");
  // Each iteration reads, builds and enters the scene afresh (the old one is unloaded).
  measure(
      state, [&] { engine->load_scene_now("giris"); }, 1e-3, "median_ms");
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
