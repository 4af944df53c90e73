// One steady-state frame of the scene "backhoe": the rear arm, the loader, the front legs, the
// access step and the cab, with every piston pair aligned after the frame. "Idle" runs the scene
// untouched; "Working" holds every part's chord and the "dozer" joystick, reversing them every
// two seconds and toggling a door every second, so that every motion runs every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/engine.h"

namespace {

constexpr float kDt = 1.0f / 60;

std::unique_ptr<gw::Engine> load_backhoe() {
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("backhoe");
  for (int i = 0; i < 10; ++i) engine->frame(kDt);  // starts, list capacities
  return engine;
}

struct Operator {
  gw::Key up = gw::keys::named("UpArrow"), down = gw::keys::named("DownArrow");
  gw::Key left = gw::keys::named("LeftArrow"), right = gw::keys::named("RightArrow");
  gw::Key door = gw::keys::named("Alpha2");
  std::int64_t frame = 0;

  explicit Operator(gw::Input& in) {
    for (const char* k : {"Q", "E", "R", "T", "B", "N", "M", "J", "F", "G", "H", "K", "L"})
      in.set_key(gw::keys::named(k), true);
  }
  void drive(gw::Input& in) {
    const bool forward = (frame / 120) % 2 == 0;
    in.set_key(up, forward);
    in.set_key(down, !forward);
    in.set_key(left, forward);
    in.set_key(right, !forward);
    in.set_joystick("dozer", forward ? gw::Vec2(0.8f, 0.8f) : gw::Vec2(-0.8f, -0.8f));
    if (frame % 60 == 0) in.press_key_for_one_frame(door);
    ++frame;
  }
};

void report(benchmark::State& state, gw::bench::AllocationCount allocs, std::int64_t frames) {
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

void BM_BackhoeFrameIdle(benchmark::State& state) {
  auto engine = load_backhoe();
  const gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine->frame(kDt);
    ++frames;
  }
  report(state, gw::bench::allocations() - before, frames);
}

void BM_BackhoeFrameWorking(benchmark::State& state) {
  auto engine = load_backhoe();
  Operator op(engine->input());
  for (int i = 0; i < 300; ++i) {  // a full cycle of both directions before measuring
    op.drive(engine->input());
    engine->frame(kDt);
  }
  const gw::bench::AllocationCount before = gw::bench::allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    op.drive(engine->input());
    engine->frame(kDt);
    ++frames;
  }
  report(state, gw::bench::allocations() - before, frames);
}

}  // namespace

BENCHMARK(BM_BackhoeFrameIdle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BackhoeFrameWorking)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
