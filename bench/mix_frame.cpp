// The offline mix's cost: the crane site with the crane at work (powered, hook released, both
// joysticks held so that the hydraulics whine and the engine revs), one frame with the silent
// mixer and one with the offline mixer (its samples summed, as a file writer would take them).
// Reports the median microseconds and the heap allocations per frame (which must be 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <span>

#include "app/game_setup.h"
#include "bench/measure.h"
#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct CraneAtWork {
  std::unique_ptr<gw::Engine> engine;
  long frame = 0;
  double sum = 0;  // of every sample mixed, so that the mix is not optimised away

  explicit CraneAtWork(bool mixed) {
    setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
    gw::GameOptions options;
    options.memory_store = true;
    engine = gw::make_game_engine(options);
    if (mixed)
      engine->set_audio(std::make_unique<gw::OfflineMixer>([this](std::span<const float> s) {
        for (float x : s) sum += x;
      }));
    engine->load_scene_now("insaat");
    dynamic_cast<gw::MenuSceneSym*>(gw::find_component_path(*engine, "SiteMenu#MenuSceneSym"))
        ->OnClick_Crane_Compact();
    dynamic_cast<gw::OrvCompactCrane*>(gw::find_component_path(*engine, "Carrier#OrvCompactCrane"))
        ->sistemgel();
    dynamic_cast<gw::OrvCompactHook*>(
        gw::find_component_path(*engine, "Carrier/Hook#OrvCompactHook"))
        ->OnHook();
    for (int i = 0; i < 300; ++i) step();
  }

  void step() {
    const float sign = (frame / 150) % 2 ? -1.0f : 1.0f;
    engine->input().set_joystick("vincana", gw::Vec2(0.8f, 0.8f * sign));
    engine->input().set_joystick("vincyan", gw::Vec2(0, -0.8f * sign));
    engine->frame(kDt);
    ++frame;
  }
};

void BM_CraneFrameSilent(benchmark::State& state) {
  CraneAtWork site(false);
  gw::bench::measure(state, [&] { site.step(); });
}

void BM_CraneFrameMixed(benchmark::State& state) {
  CraneAtWork site(true);
  gw::bench::measure(state, [&] { site.step(); });
  benchmark::DoNotOptimize(site.sum);
}

}  // namespace

BENCHMARK(BM_CraneFrameSilent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraneFrameMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
