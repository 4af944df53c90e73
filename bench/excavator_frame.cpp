// One steady-state frame of the "excavator" scene: every component, the animation controller,
// physics, the headless renderer and the silent mixer. Reported per frame: the time (see the
// median of the repetitions) and heap allocations ("allocs_per_frame", which must be 0).
//
//   BM_ExcavatorFrame/idle     the machine stands, nothing held
//   BM_ExcavatorFrame/working  forward, slew-left, boom-lower and dig buttons held: the machine
//                              drives, the treads scroll and the controller moves three parts
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kDt = 1.0f / 60;

void press(gw::Engine& engine, const char* button) {
  gw::Node* n = engine.find_path(std::string("Canvas/") + button);
  if (gw::UiButton* b = n ? n->get<gw::UiButton>() : nullptr) b->press();
}

void BM_ExcavatorFrame(benchmark::State& state) {
  std::unique_ptr<gw::Engine> engine =
      gw::make_game_engine(gw::GameOptions{.store_dir = std::nullopt, .memory_store = true});
  engine->load_scene_now("excavator");
  const bool working = state.range(0) != 0;
  if (working)
    for (const char* b : {"Forward", "SlewLeft", "BoomDown", "Dig"}) press(*engine, b);
  // Warm up: starts, first poses, the boom's opening travel, lists grown to their size.
  for (int i = 0; i < 120; ++i) engine->frame(kDt);

  const gw::bench::AllocationCount before = gw::bench::allocations();
  for (auto _ : state) engine->frame(kDt);
  const gw::bench::AllocationCount after = gw::bench::allocations();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(after - before) /
                                                          static_cast<double>(state.iterations()));
  state.SetLabel(working ? "working" : "idle");
}

BENCHMARK(BM_ExcavatorFrame)
    ->ArgName("working")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
