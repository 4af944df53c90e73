// The crane site's levels: loading "insaat" from its file and entering it (its text parsed
// already, and parsed afresh as the first load in a process does), Continue on the success
// screen up to the next level's first frame, and a steady-state frame of the level with four
// loads (the crane, the truck and its trailer in the scene). Reports the median time and the heap
// allocations per iteration (0 for the steady-state frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/shell/level_loader.h"
#include "game/shell/success.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr const char* kScene = "insaat";

std::unique_ptr<gw::Engine> site_engine() {
  // GROUNDWORK_ASSETS, when set, points at another asset folder.
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 0);
  gw::GameOptions options;
  options.memory_store = true;
  return gw::make_game_engine(options);
}

// The index of the first level with at least `loads` loads tagged "Cargo" (the last level when
// none has that many).
int level_with_loads(gw::Engine& engine, int loads) {
  const auto* loader = engine.find_component<gw::LevelLoader>();
  if (!loader) return 0;
  for (int i = 0; i < loader->level_count(); ++i) {
    std::vector<gw::Node*> stack{loader->Levels[static_cast<std::size_t>(i)].get()};
    int n = 0;
    while (!stack.empty()) {
      gw::Node* at = stack.back();
      stack.pop_back();
      if (!at) continue;
      n += at->tag() == "Cargo";
      for (gw::Node* c : at->children()) stack.push_back(c);
    }
    if (n >= loads) return i;
  }
  return loader->level_count() - 1;
}

// Times `body` (and counts its allocations) once per iteration; `reset` runs between, untimed.
template <class Body, class Reset>
void measure(benchmark::State& state, const char* unit, double scale, Body&& body, Reset&& reset) {
  std::vector<double> times;
  times.reserve(1 << 20);
  gw::bench::AllocationCount allocs = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    const gw::bench::AllocationCount before = gw::bench::allocations();
    const auto t0 = std::chrono::steady_clock::now();
    body(state);
    const auto t1 = std::chrono::steady_clock::now();
    allocs += gw::bench::allocations() - before;
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double>(t1 - t0).count() * scale);
    ++n;
    state.PauseTiming();
    reset();
    state.ResumeTiming();
  }
  std::sort(times.begin(), times.end());
  state.counters[std::string("median_") + unit] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["allocs_per_iteration"] =
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0;
}

void BM_LoadAndEnterSite(benchmark::State& state) {
  auto engine = site_engine();
  engine->load_scene_now(kScene);
  measure(
      state, "ms", 1e3, [&](benchmark::State&) { engine->load_scene_now(kScene); }, [] {});
}
BENCHMARK(BM_LoadAndEnterSite)->Unit(benchmark::kMillisecond);

void BM_FirstLoadOfSite(benchmark::State& state) {
  auto engine = site_engine();
  engine->load_scene_now(kScene);
  gw::forget_parsed_scene_texts();
  measure(
      state, "ms", 1e3, [&](benchmark::State&) { engine->load_scene_now(kScene); },
      [] { gw::forget_parsed_scene_texts(); });
}
BENCHMARK(BM_FirstLoadOfSite)->Unit(benchmark::kMillisecond);

void BM_ContinueToNextLevel(benchmark::State& state) {
  auto engine = site_engine();
  engine->load_scene_now(kScene);
  gw::Node* screen = nullptr;
  auto prepare = [&] {
    engine->store().set("TruckLevelID", 0);
    screen = engine->find_path("SuccessScreen");
    if (screen) screen->set_active(true);
    engine->frame(kDt);
    engine->frame(kDt);
  };
  prepare();
  measure(
      state, "ms", 1e3,
      [&](benchmark::State& s) {
        gw::Success* success = gw::Success::instance();
        if (!success) {
          s.SkipWithError("no success screen");
          return;
        }
        success->Continue();
        engine->frame(kDt);  // the reload, then the next level's first frame
      },
      prepare);
}
BENCHMARK(BM_ContinueToNextLevel)->Unit(benchmark::kMillisecond);

void BM_FourLoadLevelFrame(benchmark::State& state) {
  auto engine = site_engine();
  engine->load_scene_now(kScene);
  engine->store().set("TruckLevelID", level_with_loads(*engine, 4));
  engine->load_scene_now(kScene);
  // The crane chosen and powered, the hook released, the crane slewing: the site at work.
  if (auto* menu = engine->find_component<gw::MenuSceneSym>()) menu->OnClick_Crane_Compact();
  for (int i = 0; i < 120; ++i) engine->frame(kDt);
  engine->input().press_key_for_one_frame(gw::keys::named("P"));
  engine->frame(kDt);
  engine->input().press_key_for_one_frame(gw::keys::named("H"));
  engine->frame(kDt);
  engine->input().set_joystick("vincana", gw::Vec2(0.8f, 0));
  for (int i = 0; i < 600; ++i) engine->frame(kDt);
  measure(
      state, "us", 1e6, [&](benchmark::State&) { engine->frame(kDt); }, [] {});
}
BENCHMARK(BM_FourLoadLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
