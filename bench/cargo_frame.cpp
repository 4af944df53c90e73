// The scene "insaat" with loads: one whole steady-state frame (1) with a load hanging from the
// released hook and swinging while the crane slews, and (2) with the truck towing the trailer
// with a load resting on its bed. Reports the median microseconds and the heap allocations per
// frame (which must be 0).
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
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/cargo.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_trailer.h"

namespace {

using gw::bench::measure;

constexpr float kDt = 1.0f / 60;

void frames(gw::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(kDt);
}

template <class T>
T& need(gw::Engine& e) {
  T* t = e.find_component<T>();
  if (!t) std::abort();
  return *t;
}

std::unique_ptr<gw::Engine> site() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("insaat");
  frames(*engine, 10);
  return engine;
}

// The crane powered, the hook released and wound down, a load brought under it (a free load is
// static scenery, so it can be placed), connected, and the hook pushed while the crane slews.
std::unique_ptr<gw::Engine> site_with_swinging_load() {
  auto engine = site();
  auto& menu = need<gw::MenuSceneSym>(*engine);
  auto& crane = need<gw::OrvCompactCrane>(*engine);
  auto& hook = need<gw::OrvCompactHook>(*engine);
  auto& load = need<gw::Cargo>(*engine);
  menu.OnClick_Crane_Compact();
  frames(*engine, 60);
  crane.sistemgel();
  frames(*engine, 10);
  hook.OnHook();
  engine->input().set_joystick("vincyan", gw::Vec2(1, 0));  // wind down
  frames(*engine, 60);
  engine->input().set_joystick("vincyan", gw::Vec2(0, 0));
  if (!hook.released() || !hook.pointLineHook) std::abort();
  load.node().set_position(hook.pointLineHook->position() - gw::Vec3(0, 1.5f, 0));
  frames(*engine, 5);
  load.bagla();
  frames(*engine, 5);
  if (load.connectedS_Bool) std::abort();
  engine->input().set_joystick("vincyan", gw::Vec2(-1, 0));  // lift it clear
  frames(*engine, 40);
  engine->input().set_joystick("vincyan", gw::Vec2(0, 0));
  if (auto* body = hook.node().get<gw::RigidBody>()) body->set_velocity(gw::Vec3(1.5f, 0, 0.5f));
  engine->input().set_joystick("vincana", gw::Vec2(0.8f, 0));
  frames(*engine, 300);
  return engine;
}

// A load resting on the trailer's bed (a child of the trailer without a body, as a load set down
// there ends up), the truck chosen, the trailer hitched and the truck circling.
std::unique_ptr<gw::Engine> site_with_towed_load() {
  auto engine = site();
  auto& menu = need<gw::MenuSceneSym>(*engine);
  auto& trailer = need<gw::OrvTrailer>(*engine);
  auto& load = need<gw::Cargo>(*engine);
  gw::Node* bed = trailer.node().find("Bed");
  if (!bed) std::abort();
  load.node().set_parent(&trailer.node(), true);
  load.node().set_position(bed->position() + gw::Vec3(0, 1.3f, 0));
  menu.OnClick_Truck();
  frames(*engine, 60);
  trailer.hitch_button();
  frames(*engine, 60);
  if (!trailer.node().get<gw::LinearJoint>()) std::abort();
  engine->input().hold_axis("Vertical", 0.6f);
  engine->input().hold_axis("Horizontal", 0.5f);
  frames(*engine, 300);
  return engine;
}

void BM_LoadSwingingFrame(benchmark::State& state) {
  auto engine = site_with_swinging_load();
  measure(state, [&] { engine->frame(kDt); });
}

void BM_TowedLoadFrame(benchmark::State& state) {
  auto engine = site_with_towed_load();
  measure(state, [&] { engine->frame(kDt); });
}

}  // namespace

BENCHMARK(BM_LoadSwingingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TowedLoadFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
