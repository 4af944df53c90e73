// The scene "yard" (two six-wheeled vehicles, ground and ramp): one physics step, and one whole
// steady-state frame with the truck driving a circle. Reports the median microseconds and the
// heap allocations per step or frame (which must be 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 600;

std::unique_ptr<gw::Engine> yard() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("yard");
  // The truck drives a steady circle: every wheel turning, steering and braking rules busy.
  engine->input().hold_axis("Vertical", 0.6f);
  engine->input().hold_axis("Horizontal", 0.5f);
  for (int i = 0; i < kWarmUpFrames; ++i) engine->frame(kDt);
  return engine;
}

template <class Body>
void measure(benchmark::State& state, Body&& body) {
  std::vector<double> times;
  times.reserve(1 << 20);
  const gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++n;
  }
  const gw::bench::AllocationCount allocs = gw::bench::allocations() - before;
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["allocs_per_iteration"] =
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0;
}

void BM_YardPhysicsStep(benchmark::State& state) {
  auto engine = yard();
  gw::PhysicsStepper& physics = *engine->physics();
  measure(state, [&] {
    physics.sync_from_nodes();
    physics.step(gw::Time::kFixedStep);
    physics.sync_to_nodes_and_dispatch();
  });
}

void BM_YardFrame(benchmark::State& state) {
  auto engine = yard();
  measure(state, [&] { engine->frame(kDt); });
}

}  // namespace

BENCHMARK(BM_YardPhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
