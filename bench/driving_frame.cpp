// The scene "surus" while driving: one whole steady-state frame with the truck on level 1 under
// full throttle and a little steering from the on-screen wheel, the walkers walking and the chase
// camera following. Reports the median microseconds and the heap allocations per frame (which
// must be 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "game/missions/driving_controls.h"
#include "game/missions/input_system.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 300;  // past the first gate, whose first pass grows engine lists once

std::unique_ptr<gw::Engine> surus() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("surus");
  for (int i = 0; i < 2; ++i) engine->frame(kDt);
  // Gas held and the wheel turned a little, as a finger holds them.
  auto* input = dynamic_cast<gw::InputSystem*>(gw::find_component_path(*engine, "#InputSystem"));
  auto* wheel = dynamic_cast<gw::SteeringWheelControl*>(
      gw::find_component_path(*engine, "#SteeringWheelControl"));
  wheel->begin_drag(gw::Vec2(0, 100));
  wheel->set_angle(8);
  input->Throttle();
  for (int i = 0; i < kWarmUpFrames; ++i) engine->frame(kDt);
  return engine;
}

void BM_DrivingFrame(benchmark::State& state) {
  auto engine = surus();
  std::vector<double> times;
  times.reserve(1 << 20);
  const gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t n = 0;
  gw::bench::AllocationCount reloads = 0;  // made by the restarts, not by frames
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->frame(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++n;
    // Back to the start before the course runs out, so that every measured frame drives.
    if (n % 180 == 0) {
      const gw::bench::AllocationCount r0 = gw::bench::allocations();
      state.PauseTiming();
      engine.reset();
      engine = surus();
      state.ResumeTiming();
      reloads += gw::bench::allocations() - r0;
    }
  }
  const gw::bench::AllocationCount allocs = gw::bench::allocations() - before - reloads;
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["allocs_per_iteration"] =
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0;
}

}  // namespace

BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
