// The hook demo on "insaat": the crane chosen, the hook released, swung over a load that the
// probe finds, wound down and up, stowed at home; the truck taken and driven, then the crane
// again; and the same run twice giving the same state with the hook swinging.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "engine/physics/rigid_body.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_truck_controller.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class SiteRun : public SceneRun {
 public:
  SiteRun() : SceneRun("insaat", timeline_text("hook-demo.txt"), {}, "hook-demo.txt") {}
  OrvCompactHook& hook() { return get<OrvCompactHook>("Carrier/Hook#OrvCompactHook"); }
  bool canvas(const char* path) { return get<UiCanvas>(path).enabled(); }
};

TEST(HookSite, the_demo_finds_a_load_stows_at_home_and_switches_to_the_truck_and_back) {
  SiteRun run;
  run.until(0.4);
  EXPECT_FALSE(run.canvas("canvasCompact#UiCanvas"));
  EXPECT_FALSE(run.canvas("canvasTruck#UiCanvas"));
  run.until(0.6);
  EXPECT_TRUE(run.canvas("canvasCompact#UiCanvas"));
  run.until(1.6);
  EXPECT_TRUE(run.hook().released());
  EXPECT_TRUE(run.node("LandingMarker").active_self());
  run.until(10.8);
  EXPECT_EQ(run.hook().nameSupportPaltform, "CargoA");
  EXPECT_TRUE(run.get<UiImage>("canvasCompact/LoadInReach#UiImage").enabled());
  EXPECT_TRUE(run.node("canvasCompact/Connect").active_self());
  const Vec3 marker = run.node("LandingMarker").position();
  EXPECT_NEAR(marker.y, 0.81f, 0.01f);  // on CargoA's top
  run.until(13.2);
  EXPECT_NEAR(run.hook().cable_length(), 1.8f, 0.03f);  // 1.5 s at 1.2 per second
  run.until(26.2);
  EXPECT_FALSE(run.hook().released());
  EXPECT_FALSE(run.node("LandingMarker").active_self());
  const Vec3 truck_parked = run.node("Truck").position();
  run.until(27.9);
  EXPECT_TRUE(run.canvas("canvasCompact#UiCanvas"));  // the stop sound is still playing
  run.until(28.1);
  EXPECT_FALSE(run.canvas("canvasCompact#UiCanvas"));
  EXPECT_TRUE(run.canvas("canvasTruck#UiCanvas"));
  run.until(30.6);
  EXPECT_GT(glm::length(run.node("Truck").position() - truck_parked), 2.0f);
  run.until(32.6);
  EXPECT_TRUE(run.canvas("canvasCompact#UiCanvas"));
  EXPECT_FALSE(run.get<OrvTruckController>("Truck#OrvTruckController").enabled());
  EXPECT_EQ(run.get<RigidBody>("Truck#RigidBody").constraints(), kFreezeAll);
}

TEST(HookSite, the_same_run_twice_gives_the_same_state_with_the_hook_swinging) {
  SiteRun a, b;
  for (SiteRun* r : {&a, &b}) r->until(12.0);  // the hook swinging after the slew
  for (const char* path : {"Carrier/Hook", "Carrier/Hook#OrvCompactHook", "Carrier/Hook#RigidBody",
                           "LandingMarker", "Carrier", "Main Camera"})
    EXPECT_EQ(a.dump(path), b.dump(path)) << path;
}

}  // namespace
}  // namespace gw::test
