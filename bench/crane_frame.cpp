// The crane site "insaat" with the crane at work: powered, outriggers out, hook released, both
// joysticks held (their directions swapped every few seconds so that slewing, luffing and
// telescoping keep moving), a refused slew chord pressed and let go so that the info panel keeps
// sliding, the work lights blinking and the carrier's physics stepping. Reports the median
// microseconds and the heap allocations per frame (which must be 0).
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
#include "engine/input/keys.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"

namespace {

using gw::bench::measure;

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 900;
constexpr int kSwapFrames = 150;  // joystick directions swap every 2.5 s
constexpr int kPanelFrames = 40;  // the refused chord is held and let go every 40 frames

struct CraneSite {
  std::unique_ptr<gw::Engine> engine;
  gw::Key z = gw::keys::named("Z");
  gw::Key right = gw::keys::named("RightArrow");
  long frame = 0;

  CraneSite() {
    setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
    gw::GameOptions options;
    options.memory_store = true;
    engine = gw::make_game_engine(options);
    engine->load_scene_now("insaat");
    auto* crane = dynamic_cast<gw::OrvCompactCrane*>(
        gw::find_component_path(*engine, "Carrier#OrvCompactCrane"));
    auto* menu =
        dynamic_cast<gw::MenuSceneSym*>(gw::find_component_path(*engine, "SiteMenu#MenuSceneSym"));
    menu->OnClick_Crane_Compact();  // the crane takes the input
    crane->sistemgel();
    // Outriggers out and down.
    gw::Input& in = engine->input();
    in.set_key(gw::keys::named("N"), true);
    in.set_key(gw::keys::named("DownArrow"), true);
    for (int i = 0; i < 180; ++i) engine->frame(kDt);
    in.set_key(gw::keys::named("N"), false);
    in.set_key(gw::keys::named("M"), true);
    for (int i = 0; i < 60; ++i) engine->frame(kDt);
    in.set_key(gw::keys::named("M"), false);
    in.set_key(gw::keys::named("DownArrow"), false);
    auto* hook = dynamic_cast<gw::OrvCompactHook*>(
        gw::find_component_path(*engine, "Carrier/Hook#OrvCompactHook"));
    hook->OnHook();
    for (int i = 0; i < kWarmUpFrames; ++i) step();
  }

  void step() {
    gw::Input& in = engine->input();
    const float sign = (frame / kSwapFrames) % 2 ? -1.0f : 1.0f;
    in.set_joystick("vincana", gw::Vec2(0.8f, 0.8f * sign));
    in.set_joystick("vincyan", gw::Vec2(0, -0.8f * sign));
    // The cabin stays down, so the slew chord is refused and the panel explains it.
    const bool chord = (frame / kPanelFrames) % 2 == 0;
    in.set_key(z, chord);
    in.set_key(right, chord);
    engine->frame(kDt);
    ++frame;
  }
};

void BM_CraneFrame(benchmark::State& state) {
  CraneSite site;
  measure(state, [&] { site.step(); });
}

}  // namespace

BENCHMARK(BM_CraneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
