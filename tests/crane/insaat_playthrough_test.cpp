// Play-throughs of the crane site "insaat": the crane demo from power-on to power-off, the
// carrier held while the crane is on, the on-screen controls, and Escape back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_compact_support.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

constexpr const char* kCrane = "Carrier#OrvCompactCrane";
constexpr const char* kSupport = "Carrier#OrvCompactSupport";

// The timeline does all the driving; the test only advances time to moments between the demo's
// steps and looks. The checkpoints have to stay in rising order and in step with the timeline's
// times.
TEST(InsaatDemo, the_crane_demo_works_every_part_and_ends_home_and_off) {
  SceneRun run("insaat", timeline_text("crane-demo.txt"));
  auto& crane = run.get<OrvCompactCrane>(kCrane);
  auto& support = run.get<OrvCompactSupport>(kSupport);
  auto& car = run.get<OrvCompactCar>("Carrier#OrvCompactCar");
  auto& info = run.get<UiText>("canvasCompact/InfoText#UiText");
  auto& light = run.get<LightSource>("Carrier/Crane/RotCrane/WorkLightL#LightSource");
  run.until(0.9);
  EXPECT_TRUE(crane.onCraneCom_Bool);
  EXPECT_FALSE(car.powerCarBool);
  EXPECT_FALSE(light.enabled()) << "powered at 0.5, lights due at 1.0";
  run.until(1.05);
  EXPECT_TRUE(light.enabled());
  run.until(7.0);
  EXPECT_EQ(info.text, "LIFT THE CABIN BEFORE TURNING THE CRANE");
  EXPECT_NEAR(support.disFloat_FL, 1.4f, 1e-4f);
  EXPECT_EQ(support.supportDetBR->parent(), support.pointLiftBR.get()) << "pads laid";
  run.until(8.0);
  EXPECT_EQ(info.text, "");
  run.until(13.6);
  EXPECT_EQ(run.get<UiText>("canvasCompact/SlewText#UiText").text, "NO");
  // Three seconds of slewing right at 12 a second, the rate the button test below expects, come to
  // -36.
  EXPECT_NEAR(run.get<UiImage>("canvasCompact/SlewDial#UiImage").screen_angle(), -36, 0.5f);
  run.until(21.6);
  EXPECT_GT(crane.arrowUp_Float, 29.0f);
  EXPECT_GT(crane.displayArrow, 40.0f);
  EXPECT_GT(crane.disArrowInt, 15);
  // An exact match needs the first section to be at rest by now, while the other checks are lower
  // bounds that tolerate small shifts in timing.
  EXPECT_FLOAT_EQ(crane.arrow1->local_position().z, 4.75f);
  EXPECT_GT(crane.arrow2->local_position().z, 1.0f);
  run.until(25.1);
  EXPECT_EQ(run.get<UiText>("canvasCompact/SlewText#UiText").text, "CENTER");
  run.until(41.5);
  EXPECT_EQ(info.text, "REMOVE THE STAND UNDER THE SUPPORT");
  run.until(46);
  EXPECT_FALSE(crane.onCraneCom_Bool);
  EXPECT_TRUE(car.powerCarBool);
  // Compared exactly: the boom has to land on 0, not merely come near it.
  EXPECT_EQ(crane.disArrowInt, 0);
  EXPECT_EQ(crane.displayArrow, 0);
  EXPECT_EQ(crane.arrowUp_Float, 0);
  EXPECT_EQ(support.supportDetFL->parent(), support.pointCraneFL.get()) << "pads stowed";
  EXPECT_NEAR(support.supportFL->local_position().x, -0.55f, 1e-5f);
  EXPECT_LT(glm::length(car.rigCrane->velocity()), 0.05f);
}

// The axis is never set back, so the carrier is held against full throttle to the end.
TEST(InsaatDemo, powering_the_crane_while_the_carrier_rolls_stops_it_and_holds_it) {
  SceneRun run("insaat",
               "0.0 call SiteMenu#MenuSceneSym.OnClick_Crane_Compact\n0.0 axis Vertical 1\n"
               "2.0 call Carrier#OrvCompactCrane.sistemgel\n");
  auto& car = run.get<OrvCompactCar>("Carrier#OrvCompactCar");
  run.until(2.0);
  // Without real speed here, the standstill checked later would prove nothing.
  ASSERT_GT(glm::length(car.rigCrane->velocity()), 2.0f);
  run.until(6.0);
  EXPECT_LT(glm::length(car.rigCrane->velocity()), 0.05f);
  EXPECT_EQ(car.wColL1->motor_torque, 0);
  EXPECT_EQ(car.wColR3->brake_torque, car.maxBrace);
}

// The steps depend on each other: the cabin goes up before the stick slews the crane, because the
// crane asks for that first, and SelectFL deselects, because all four outriggers start selected.
TEST(InsaatDemo, the_on_screen_controls_work_the_crane_and_escape_leads_back_to_the_menu) {
  SceneRun run("insaat",
               "0.1 button MenuCanvas/CraneCompact click\n"
               "0.2 button canvasCompact/Power click\n"
               "0.5 button canvasCompact/CabinUp press\n"
               "2.0 button canvasCompact/CabinUp release\n"
               "2.1 button canvasCompact/Hook click\n"
               "2.5 joystick vincana 1 0\n"
               "3.5 joystick vincana 0 0\n"
               "3.6 button canvasCompact/SelectFL click\n"
               "3.7 button canvasCompact/OutriggersOut press\n"
               "4.7 button canvasCompact/OutriggersOut release\n"
               "5.0 key tap Escape\n"
               "5.5 button PauseMenu/Panel/ToMenu click\n");
  auto& crane = run.get<OrvCompactCrane>(kCrane);
  auto& support = run.get<OrvCompactSupport>(kSupport);
  run.until(2.4);
  EXPECT_TRUE(crane.onCraneCom_Bool);
  EXPECT_NE(crane.hookC1->get<RigidBody>(), nullptr);
  run.until(3.6);
  EXPECT_EQ(run.get<UiText>("canvasCompact/SlewText#UiText").text, "NO");
  run.until(4.8);
  EXPECT_FLOAT_EQ(support.supportFL->local_position().x, -0.55f) << "deselected";
  // Together with the next line this brackets one second of travel: the beam moved while the
  // button was held and stopped on release.
  EXPECT_LT(support.supportFR->local_position().x, 1.2f);
  EXPECT_GT(support.supportFR->local_position().x, 1.0f);
  run.until(5.2);  // Escape opens the pause menu; its Main menu button goes back
  EXPECT_TRUE(run.engine().find_path("PauseMenu/Panel")->active_self());
  run.until(5.8);
  EXPECT_EQ(run.engine().active_scene_name(), "giris");
}

// The timeline only enters the site, powers the crane and frees the hook. After that the test
// steps the engine itself and touches the screen where each button is drawn, so a button that is
// covered or misplaced fails too.
TEST(InsaatDemo, each_crane_button_held_by_a_finger_moves_its_part_for_as_long_as_it_is_held) {
  SceneRun run("insaat",
               "0.1 button MenuCanvas/CraneCompact click\n"
               "0.2 button canvasCompact/Power click\n"
               "0.4 button canvasCompact/Hook click\n");
  run.until(1.0);
  Engine& e = run.engine();
  auto& crane = run.get<OrvCompactCrane>(kCrane);
  auto& hook = run.get<OrvCompactHook>("Carrier/Hook#OrvCompactHook");
  // The two cable cases need a freed hook, so there is no point in going on without one.
  ASSERT_TRUE(crane.hook_released());
  Node& section1 = *crane.arrow1;
  auto state = [&](const Component& c, const char* name) {
    return dump_component(c).at(name).get<float>();
  };
  struct Case {
    const char* button;
    // A function rather than a number, because the value is read afresh before, during and after
    // the touch.
    std::function<float()> value;
    float per_second;  // change of the value while held
  };
  // All cases share one running scene, and each starts where the last one ended. The order undoes
  // every motion: the boom rises 20 and later drops 20, the section goes out 3 and back, the cable
  // 2.4 down and up.
  const std::vector<Case> cases = {
      // The boom up and out first, so that the hook winds down in the open.
      {"BoomUp", [&] { return crane.arrowUp_Float; }, 10},
      {"Extend", [&] { return section1.local_position().z; }, 1.5f},
      {"HookDown", [&] { return hook.cable_length(); }, 1.2f},
      {"HookUp", [&] { return hook.cable_length(); }, -1.2f},
      {"Retract", [&] { return section1.local_position().z; }, -1.5f},
      {"BoomDown", [&] { return crane.arrowUp_Float; }, -10},
      {"SlewRight", [&] { return state(crane, "rotationImage"); }, -12},
      {"SlewLeft", [&] { return state(crane, "rotationImage"); }, 12},
  };
  const Vec2 screen = e.input().screen_size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string path = std::string("canvasCompact/") + c.button + "#UiButton";
    // x and y are a corner, z and w the width and height; half of each added gives the centre.
    const Vec4 r = run.get<UiButton>(path.c_str()).screen_rect(screen);
    const Vec2 at(r.x + r.z / 2, r.y + r.w / 2);
    const float before = c.value();
    e.input().touch(7, TouchPhase::Began, at);
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);  // 2 s held
    // The same finger id as at the start, so that this ends that touch and not another one.
    e.input().touch(7, TouchPhase::Ended, at);
    // Lets the release take effect before the value is read.
    e.frame(1.0 / 60);
    const float held = c.value();
    // Allows one frame's step more or less, plus rounding: the boom has to move 20 within 0.168,
    // the cable 2.4 within 0.021.
    EXPECT_NEAR(held - before, 2 * c.per_second, std::abs(c.per_second) / 60 + 1e-3f);
    for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);  // let go: it stops
    // Far tighter than one frame of the slowest motion (1.2 / 60 = 0.02), so even a single extra
    // step after the release shows.
    EXPECT_NEAR(c.value(), held, 1e-5f);
  }
}

}  // namespace
}  // namespace gw::test
