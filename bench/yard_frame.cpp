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
#include "bench/measure.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace {

using gw::bench::measure;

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

// A fixed number of frames: the truck's circle widens as it speeds up, and some 1400 frames
// after the warm-up it runs into the parked vehicles and ends stuck against them, which is no
// longer the frame measured here.
constexpr int kMeasuredFrames = 1200;
BENCHMARK(BM_YardPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_YardFrame)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK_MAIN();
