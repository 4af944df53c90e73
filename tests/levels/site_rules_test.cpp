// The crane sites' scene files against the rules a win rests on: in every level of both sites a
// load hanging from the hook (layer 8) passes through the target zone uncounted and counts once it
// is off the hook; the site menu stands the level timer, physics and timed routines and resumes
// them where they were; the timer stops at the win.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/missions/kargosistem1.h"
#include "game/missions/target_change_color.h"
#include "game/shell/pause_menu.h"
#include "game/shell/timer.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class Site : public SceneRun {
 public:
  // `scene` entered with level `level` (0-based) shown, and no timeline.
  Site(const char* scene, int level)
      : SceneRun(scene, "", [level](SaveStore& store) {
          store.set("TruckLevelID", level);
          store.set("TruckLevelNum", level);
        }) {}
};

// The first load of a level: a node tagged "Cargo" or "kargo2" directly under it.
Node* first_load(Node& level) {
  for (Node* c : level.children())
    if (c->tag() == "Cargo" || c->tag() == "kargo2") return c;
  return nullptr;
}

void set_layers(Node& load, int own, int children) {
  for (Node* c : load.children()) c->set_layer(children);
  load.set_layer(own);
}

TEST(SiteRules, a_hanging_load_crosses_every_levels_zone_uncounted_and_counts_off_the_hook) {
  struct Case {
    const char* scene;
    int levels;
  };
  for (const Case& c : {Case{"insaat", 6}, Case{"insaat 1", 5}}) {
    for (int level = 0; level < c.levels; ++level) {
      SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(level + 1));
      Site site(c.scene, level);
      site.frames(2);
      const std::string path = "Levels/Level" + std::to_string(level + 1);
      Node& zone = site.node(path + "/Zone");
      auto* goal = zone.get<kargosistem1>();
      auto* marker = zone.get<targetChangeColor>();
      ASSERT_NE(goal, nullptr);
      ASSERT_TRUE(zone.active_in_hierarchy());
      Node* load = first_load(site.node(path));
      ASSERT_NE(load, nullptr);
      // Hanging: a body of its own on the hook's layer, carried through the middle of the zone.
      RigidBody* body = load->get<RigidBody>() ? load->get<RigidBody>() : load->add<RigidBody>();
      body->set_kinematic(true);
      set_layers(*load, 8, 8);
      load->set_position(zone.position() + Vec3(0, 0.6f, 0));
      site.frames(6);
      EXPECT_EQ(goal->count(), 0);
      EXPECT_FALSE(goal->completed());
      ASSERT_NE(marker, nullptr);
      EXPECT_EQ(marker->loads_inside(), 0);
      // Released where it hangs: the free layer, children on 0.
      set_layers(*load, 12, 0);
      site.frames(6);
      EXPECT_EQ(goal->count(), 1);
      EXPECT_EQ(marker->loads_inside(), 1);
    }
  }
}

TEST(SiteRules, the_site_menu_stands_the_timer_physics_and_routines_and_resumes_where_they_were) {
  Site site("insaat", 0);
  auto& timer = site.get<Timer>("LevelFlow#Timer");
  auto& menu = site.get<PauseMenu>("PauseMenu#PauseMenu");
  auto& crane = site.get<OrvCompactCrane>("Carrier#OrvCompactCrane");
  site.get<MenuSceneSym>("SiteMenu#MenuSceneSym").OnClick_Crane_Compact();  // the crane taken
  site.frames(1);
  crane.sistemgel();  // the work lights blink every 0.5 s
  Node& load = *first_load(site.node("Levels/Level1"));
  RigidBody* body = load.get<RigidBody>() ? load.get<RigidBody>() : load.add<RigidBody>();
  body->set_kinematic(false);
  load.set_position(load.position() + Vec3(0, 3, 0));
  site.frames(12);  // falling, 0.2 s in
  const float time = timer.elapsed();
  const float height = load.position().y;
  const bool light = crane.lightCrane.front()->enabled();
  menu.Toggle();
  ASSERT_TRUE(site.node("PauseMenu/Panel").active_self());
  for (int i = 0; i < 90; ++i) {  // 1.5 s open: three blinks' worth
    site.frames(1);
    ASSERT_EQ(timer.elapsed(), time);
    ASSERT_EQ(load.position().y, height);
    ASSERT_EQ(crane.lightCrane.front()->enabled(), light);
  }
  // Nor do the crane's keys: the power and the hook stand as they were.
  auto& hook = site.get<OrvCompactHook>("Carrier/Hook#OrvCompactHook");
  const bool released = hook.released();
  for (const char* key : {"P", "H"}) {
    site.engine().input().press_key_for_one_frame(keys::named(key));
    site.frames(2);
  }
  EXPECT_TRUE(crane.onCraneCom_Bool);
  EXPECT_EQ(hook.released(), released);
  menu.Close();
  EXPECT_FALSE(site.node("PauseMenu/Panel").active_self());
  site.frames(6);
  EXPECT_NEAR(timer.elapsed(), time + 0.1f, 1e-3f);
  EXPECT_LT(load.position().y, height);
  EXPECT_GT(load.position().y, height - 0.5f);  // 0.1 s more of the fall, not 1.6 s
  // Escape opens and shuts it too; leaving the scene while it is open ends the pause.
  site.engine().input().press_key_for_one_frame(keys::named("Escape"));
  site.frames(2);
  EXPECT_TRUE(site.engine().paused());
  menu.ToMenu();
  site.frames(2);
  EXPECT_EQ(site.engine().active_scene_name(), "giris");
  EXPECT_FALSE(site.engine().paused());
  // Any scene entered ends a pause, whoever paused (the driving levels' panel pauses on its own).
  site.engine().set_paused(true);
  site.engine().load_scene("insaat");
  site.frames(1);
  EXPECT_EQ(site.engine().active_scene_name(), "insaat");
  EXPECT_FALSE(site.engine().paused());
}

TEST(SiteRules, while_the_site_menu_is_open_the_truck_and_the_carrier_take_no_key) {
  struct Case {
    bool truck;  // the truck taken, else the crane (unpowered: the carrier drives)
    const char* key;
    const char* component;
    const char* field;  // what the key turns over once the menu is shut
  };
  for (const Case& c : {Case{true, "L", "Truck#OrvTruckController", "headlightsKey_Bool"},
                        Case{true, "Q", "Truck#OrvTruckController", "trunSignal_Bool"},
                        Case{false, "Space", "Carrier#OrvCompactCar", "bracKey_Bool"}}) {
    SCOPED_TRACE(std::string(c.component) + " " + c.key);
    Site site("insaat", 0);
    auto& menu = site.get<PauseMenu>("PauseMenu#PauseMenu");
    auto& vehicles = site.get<MenuSceneSym>("SiteMenu#MenuSceneSym");
    c.truck ? vehicles.OnClick_Truck() : vehicles.OnClick_Crane_Compact();
    site.frames(30);
    const Component& machine = *find_component_path(site.engine(), c.component);
    const auto field = [&] { return dump_component(machine).at(c.field); };
    const auto before = field();
    menu.Toggle();
    ASSERT_TRUE(site.engine().paused());
    Input& in = site.engine().input();
    in.set_key(keys::named(c.key), true);
    site.frames(2);
    EXPECT_EQ(field(), before) << "acted while paused, held";
    in.set_key(keys::named(c.key), false);
    site.frames(2);
    EXPECT_EQ(field(), before) << "acted while paused, let go";
    menu.Close();
    site.frames(2);
    in.set_key(keys::named(c.key), true);
    site.frames(2);
    EXPECT_NE(field(), before) << "the key does nothing at all";
    in.set_key(keys::named(c.key), false);
  }
}

// Level 1 played to the crate hanging from the hook.
class CarriedCrate : public SceneRun {
 public:
  CarriedCrate() : SceneRun("insaat", timeline_text("site-level-1.txt"), {}, "site-level-1.txt") {
    until(15.6);
  }
};

TEST(SiteRules, while_the_site_menu_is_open_the_loads_key_releases_nothing) {
  CarriedCrate run;
  auto& hook = run.get<OrvCompactHook>("Carrier/Hook#OrvCompactHook");
  auto& menu = run.get<PauseMenu>("PauseMenu#PauseMenu");
  Input& in = run.engine().input();
  Node* crate = hook.hanging_load();
  ASSERT_NE(crate, nullptr);
  menu.Toggle();
  in.press_key_for_one_frame(keys::named("E"));
  run.frames(3);
  EXPECT_EQ(hook.hanging_load(), crate);
  menu.Close();
  run.frames(1);
  in.press_key_for_one_frame(keys::named("E"));
  run.frames(3);
  EXPECT_EQ(hook.hanging_load(), nullptr) << "E releases it once the menu is shut";
}

TEST(SiteRules, the_timer_stops_at_the_win) {
  Site site("insaat", 0);
  auto& timer = site.get<Timer>("LevelFlow#Timer");
  Node& zone = site.node("Levels/Level1/Zone");
  Node& load = *first_load(site.node("Levels/Level1"));
  site.frames(30);
  RigidBody* body = load.get<RigidBody>() ? load.get<RigidBody>() : load.add<RigidBody>();
  body->set_kinematic(true);
  load.set_position(zone.position() + Vec3(0, 0.6f, 0));
  site.frames(3);
  ASSERT_TRUE(zone.get<kargosistem1>()->completed());
  const float won = timer.elapsed();
  EXPECT_GT(won, 0.4f);
  site.frames(60);
  EXPECT_EQ(timer.elapsed(), won);
  EXPECT_TRUE(timer.stopped());
}

}  // namespace
}  // namespace gw::test
