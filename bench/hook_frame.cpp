// The scene "insaat" with the crane chosen and powered, the hook released on 2 units of cable and
// swinging while the crane slews by joystick: one whole steady-state frame. Reports the median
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
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"

namespace {

using gw::bench::measure;

constexpr float kDt = 1.0f / 60;

void frames(gw::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(kDt);
}

std::unique_ptr<gw::Engine> site_with_swinging_hook() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("insaat");
  frames(*engine, 10);
  auto* menu = engine->find_component<gw::MenuSceneSym>();
  auto* crane = engine->find_component<gw::OrvCompactCrane>();
  auto* hook = engine->find_component<gw::OrvCompactHook>();
  if (!menu || !crane || !hook) std::abort();
  menu->OnClick_Crane_Compact();
  frames(*engine, 60);
  crane->sistemgel();
  frames(*engine, 10);
  hook->OnHook();
  engine->input().set_joystick("vincyan", gw::Vec2(1, 0));  // wind down
  frames(*engine, 80);
  engine->input().set_joystick("vincyan", gw::Vec2(0, 0));
  if (!hook->released()) std::abort();
  // A push, then a steady slew keeps it swinging.
  if (auto* body = hook->node().get<gw::RigidBody>()) body->set_velocity(gw::Vec3(1.5f, 0, 0.5f));
  engine->input().set_joystick("vincana", gw::Vec2(0.8f, 0));
  frames(*engine, 300);
  return engine;
}

void BM_HookSwingingFrame(benchmark::State& state) {
  auto engine = site_with_swinging_hook();
  measure(state, [&] { engine->frame(kDt); });
}

}  // namespace

BENCHMARK(BM_HookSwingingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
