// The "excavator" scene: its buttons, its animation controller driven by the component, the demo
// timeline, and a steady-state frame that allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/machines/excavator_script.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60;

class ExcavatorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = make_game_engine(GameOptions{.store_dir = std::nullopt, .memory_store = true});
    engine->load_scene_now("excavator");
    ex = engine->find_component<ExcavatorScript>();
    ASSERT_NE(ex, nullptr);
    anim = ex->anim.get();
    ASSERT_NE(anim, nullptr);
  }
  void run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) engine->frame(kDt);
  }
  void hold(const char* key, bool held = true) { engine->input().set_key(keys::named(key), held); }
  void tap(const char* key) { engine->input().press_key_for_one_frame(keys::named(key)); }
  UiButton& button(const char* name) {
    Node* n = engine->find_path(std::string("Canvas/") + name);
    EXPECT_NE(n, nullptr) << name;
    return *n->get<UiButton>();
  }
  // Degrees between a node's local rotation and the rotation of Euler angles `e`.
  float off_pose(const char* path, Vec3 e) {
    return angle_between(engine->find_path(path)->local_rotation(), euler(e));
  }
  float local_pitch(const char* path) {
    return std::remainder(engine->find_path(path)->local_euler_angles().x, 360.0f);
  }

  std::unique_ptr<Engine> engine;
  ExcavatorScript* ex = nullptr;
  AnimController* anim = nullptr;
};

TEST_F(ExcavatorScene, ButtonsBindTheThirteenPressReleasePairs) {
  const std::set<std::pair<std::string, std::string>> expected = {
      {"gobeksagacac", "gobeksagacdur"},
      {"gobeksolacac", "gobeksoldurac"},
      {"anakolindirac", "anakolindirdur"},
      {"anakolkaldirac", "anakolkaldirdur"},
      {"kovaacac", "kovaacdur"},
      {"kovakapatac", "kovakapatdur"},
      {"ileriac", "ileridur"},
      {"geriac", "geriacdur"},
      {"solileriac", "solileriacdur"},
      {"sagileriac", "sagileridur"},
      {"anakolonac", "anakolondur"},
      {"anakolonkaldirac", "anakolonkaldirdur"},
      {"anakolonindirac", "anakolonindirdur"}};
  std::set<std::pair<std::string, std::string>> bound;
  for (Node* n : engine->find_path("Canvas")->children()) {
    auto* b = n->get<UiButton>();
    ASSERT_NE(b, nullptr) << n->name();
    ASSERT_EQ(b->on_press.size(), 1u) << n->name();
    ASSERT_EQ(b->on_release.size(), 1u) << n->name();
    EXPECT_EQ(b->on_press[0].component.get(), ex) << n->name();
    EXPECT_FALSE(b->label.empty()) << n->name();
    bound.insert({b->on_press[0].op->name, b->on_release[0].op->name});
  }
  EXPECT_EQ(bound, expected);
}

TEST_F(ExcavatorScene, BigOpenRaisesTheBoomAndTheKeysStopAtTheEndsTheControllerMarks) {
  run(1);  // "BigOpen" from its start at speed 10: raised within half a second
  EXPECT_EQ(anim->get_integer("BigArmPosition"), 2);
  EXPECT_NEAR(local_pitch("Excavator/Upper/Boom"), -58, 1e-3);
  // The stick and the bucket start between their ends: both ways are open to the keys.
  EXPECT_EQ(anim->get_integer("SmallArmPosition"), 1);
  EXPECT_EQ(anim->get_integer("ShovelPosition"), 1);

  tap("Tab");
  run(0.1f);
  hold("W");  // at the raised end: refused
  run(0.5f);
  EXPECT_EQ(anim->get_float("BigArmSpeed"), 0.0f);
  EXPECT_NEAR(local_pitch("Excavator/Upper/Boom"), -58, 1e-3);
  hold("W", false);
  hold("S");
  run(1);
  EXPECT_EQ(anim->get_float("BigArmSpeed"), -1.0f);
  EXPECT_NEAR(local_pitch("Excavator/Upper/Boom"), -58 + 43.0f / 5, 0.2f);  // a fifth of the way
  hold("S", false);

  // The stick runs in to its end (2 s from halfway), where the controller marks 0 and the key
  // then holds it.
  hold("DownArrow");
  run(2.5f);
  EXPECT_EQ(anim->get_integer("SmallArmPosition"), 0);
  EXPECT_EQ(anim->get_float("SmallArmSpeed"), 0.0f);
  EXPECT_NEAR(off_pose("Excavator/Upper/Boom/Stick", Vec3(115, 0, 0)), 0, 0.1f);
  hold("DownArrow", false);
  hold("UpArrow");
  run(0.5f);
  EXPECT_EQ(anim->get_float("SmallArmSpeed"), 1.0f);
  EXPECT_EQ(anim->get_integer("SmallArmPosition"), 1);
}

TEST_F(ExcavatorScene, SlewAndDoorFollowTheirParameters) {
  tap("F");
  run(1);  // the door eases open in 0.8 s
  EXPECT_NEAR(
      std::remainder(engine->find_path("Excavator/Upper/Cab/DoorHinge")->local_euler_angles().y,
                     360.0f),
      80, 1e-3);
  button("SlewLeft").press();
  run(1);
  button("SlewLeft").release();
  run(0.5f);
  // 0.2 x 60 degrees a second, to the left (counter-clockwise seen from above), then held.
  EXPECT_NEAR(std::remainder(engine->find_path("Excavator/Upper")->local_euler_angles().y, 360.0f),
              -12, 0.05f);
}

TEST_F(ExcavatorScene, TheDemoTimelinePlaysThrough) {
  TimelinePlayer player(Timeline::load((asset_dir() / "timelines/excavator-demo.txt").string()));
  player.timeline().check_names();
  player.install(*engine);
  run(static_cast<float>(player.timeline().end_time()) + 0.5f);
  ASSERT_EQ(player.failed(), "");
  EXPECT_TRUE(player.finished());
  nlohmann::json d = dump_path(*engine, "#ExcavatorScript");
  EXPECT_EQ(d["InDriveMode"], true);
  EXPECT_EQ(d["opened"], true);
  EXPECT_EQ(d["anim_parameters"]["DoorOpen"], true);
  // +90 (right track alone backward for 3 s) - 90 (right track alone forward for 3 s) - 15
  // (turn-left button for 1.5 s).
  EXPECT_NEAR(d["heading"].get<float>(), 345, 0.05f);
  EXPECT_GT(glm::length(engine->find_path("Excavator")->position()), 3.0f);
}

TEST_F(ExcavatorScene, ASteadyStateFrameAllocatesNothing) {
  run(1);
  button("Forward").press();
  button("SlewLeft").press();
  button("BoomDown").press();
  button("Dig").press();
  run(1);
  const bench::AllocationCount before = bench::allocations();
  run(2);
  EXPECT_EQ(bench::allocations() - before, 0u);
}

}  // namespace
}  // namespace gw
