// The scene "Garage": one steady-state frame while a finger drags the orbit camera round the
// truck (the drag area pressed, the touch moving every frame), with the banner up and the money
// label redrawn. Reports the median microseconds and the heap allocations per frame (0).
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

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 120;

void BM_GarageDragFrame(benchmark::State& state) {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("Garage");
  gw::Input& in = engine->input();
  in.touch(0, gw::TouchPhase::Began, gw::Vec2(640, 450));
  float x = 640, dir = 2;
  auto step = [&] {
    x += dir;
    if (x > 900 || x < 400) dir = -dir;
    in.touch(0, gw::TouchPhase::Moved, gw::Vec2(x, 450));
    engine->frame(kDt);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) step();

  gw::bench::measure(state, step);
}

}  // namespace

BENCHMARK(BM_GarageDragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
