// The level manager's finish, loss and collisions with what they store, the upgrade loader, and
// the control-type chooser.
#include "engine/core/log.h"
#include "game/missions/checkpoints.h"
#include "game/missions/level_manager.h"
#include "game/missions/upgrade_loader.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

// Fixture for LevelManager. Levels are counted from 0, and entry i of each table belongs to level
// i: level 0 pays 500 coins and 10 XP with a par of 2 s, level 1 pays 800 and 20 with a par of 4
// s.
class LevelTest : public DriveTest {
 protected:
  // A truck, two levels of one checkpoint each, and the manager with its finish and fail objects.
  void build(int stored_level) {
    // Written before any component exists, so whatever reads the level at its start finds it.
    store().set("TruckLevelID", stored_level);
    // The tag is what sets the ground apart from the untagged wall of the collision test.
    ground()->set_tag("Road");
    r_ = make_drive_truck(Vec3(0, 0.2f, 0));
    for (int i = 0; i < 2; ++i) {
      Node* level = node("Level" + std::to_string(i), nullptr);
      // The truck stands 30 m short of the checkpoint, so a course ends when a test calls
      // NextCheckpoint().
      Node* cp = node("CP", level, Vec3(0, 0, 30));
      auto* c = level->add<CheckpointManager>();
      c->checkpoints = {cp};
      courses_[i] = c;
      levels_[i] = level;
    }
    finish_ = node("Finish", nullptr);
    fail_ = node("Fail", nullptr);
    Node* m = node("Manager", nullptr);
    m->set_tag("Manager");
    manager_ = m->add<LevelManager>();
    manager_->levels = {levels_[0], levels_[1]};
    manager_->finishObject = finish_;
    manager_->failObject = fail_;
    manager_->rewards = {500, 800};
    manager_->xpRewards = {10, 20};
    manager_->parTimes = {2, 4};
    r_.root->add<DriveCollisions>();
  }
  SaveStore& store() { return engine_->store(); }
  int get(const char* key) { return store().get(key); }

  // These pointers belong to the scene of the current engine_. A test that replaces the engine
  // must call build() again before using them.
  DriveRig r_;
  Node* levels_[2] = {};
  CheckpointManager* courses_[2] = {};
  Node *finish_ = nullptr, *fail_ = nullptr;
  LevelManager* manager_ = nullptr;
};

TEST_F(LevelTest, the_stored_level_is_shown_and_its_course_runs) {
  build(1);
  frames(2);
  EXPECT_FALSE(levels_[0]->active_self());
  EXPECT_TRUE(levels_[1]->active_self());
  EXPECT_EQ(manager_->level(), 1);
  EXPECT_FALSE(finish_->active_self());
  EXPECT_FALSE(fail_->active_self());
  // The course's start routine ran: its checkpoint is shown and guided toward.
  EXPECT_TRUE(courses_[1]->checkpoints[0]->active_self());
}

// With two levels the last index is 1, so a stored 7 plays level 1.
TEST_F(LevelTest, a_stored_level_past_the_last_plays_the_last) {
  build(7);
  frames(2);
  EXPECT_EQ(manager_->level(), 1);
  EXPECT_TRUE(levels_[1]->active_self());
}

TEST_F(LevelTest, finishing_writes_the_statistics_and_the_reward_once) {
  // The counters start above zero so that adding can be told from overwriting: 1400 + 500 gives
  // 1900 coins and 1 + 10 gives 11 XP. Passing level 0 alone would make PassedLevels 1, which must
  // not lower the stored 3.
  store().set("Coins", 1400);
  store().set("LevelXP", 1);
  store().set("PassedLevels", 3);
  store().set("TotalPassed", 4);
  build(0);
  frames(60);  // a second: within the par time of 2 s
  courses_[0]->NextCheckpoint();
  frames(1);
  EXPECT_TRUE(manager_->finished());
  EXPECT_TRUE(finish_->active_self());
  EXPECT_FALSE(r_.drive->canControll);
  // The second pass repeats the checks after another Finish() and 30 more frames; a reward paid
  // twice would show as 2400 coins.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(get("TotalPassed"), 5);
    EXPECT_EQ(get("PassedLevels"), 3);  // the highest level reached stays
    EXPECT_EQ(get("Star0"), 3);
    EXPECT_EQ(get("Coins"), 1900);
    EXPECT_EQ(get("LevelXP"), 11);
    EXPECT_EQ(get("TotalFailed"), 0);
    manager_->Finish();  // again: nothing more
    frames(30);
  }
}

TEST_F(LevelTest, the_star_rating_follows_the_par_time_and_keeps_a_better_one) {
  struct Case {
    int frames_before;  // at 60 per second; level 1 has a par of 4 s
    int stored;         // "Star1" before
    int stars;          // "Star1" after
  };
  // Par is 240 frames, so 200 earns three stars. 358 and 362 lie on either side of 360 frames, one
  // and a half times par, where two stars become one. 400 frames would earn one star but the
  // stored 3 is better and stays, while a stored 7 is no valid rating and gives way to the 2 just
  // earned.
  const Case cases[] = {{200, 0, 3}, {300, 0, 2}, {358, 0, 2},
                        {362, 0, 1}, {400, 3, 3}, {300, 7, 2}};
  for (const Case& c : cases) {
    // Each case needs its own empty store, or Coins would add up from case to case instead of
    // reading 800.
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("t"));
    store().set("Star1", c.stored);
    build(1);
    frames(c.frames_before);
    courses_[1]->NextCheckpoint();
    frames(1);
    EXPECT_EQ(get("Star1"), c.stars) << c.frames_before << " frames, stored " << c.stored;
    EXPECT_EQ(get("PassedLevels"), 2);
    EXPECT_EQ(get("Coins"), 800);
  }
}

TEST_F(LevelTest, falling_off_the_course_loses_the_level_once) {
  build(0);
  frames(2);
  // Moved only after two frames, when the manager is already running the level.
  r_.root->set_position(Vec3(0, -30, 0));
  frames(1);
  EXPECT_TRUE(manager_->failed());
  EXPECT_TRUE(fail_->active_self());
  EXPECT_EQ(get("TotalFailed"), 1);
  frames(10);
  // The truck is still below the course here, so these frames also show that the loss is not
  // counted again.
  courses_[0]->NextCheckpoint();  // a lost level is not won afterwards
  frames(2);
  EXPECT_EQ(get("TotalFailed"), 1);
  EXPECT_EQ(get("TotalPassed"), 0);
  EXPECT_FALSE(finish_->active_self());
}

TEST_F(LevelTest, hitting_something_counts_a_collision_and_the_road_does_not) {
  build(0);
  // The wall stands well before the checkpoint at 30 m, so the truck meets it before it could
  // finish the level.
  Node* wall = node("Wall", nullptr, Vec3(0, 1.5f, 12));
  wall->set_local_scale(Vec3(10, 3, 1));
  wall->add<BoxCollider>();
  // Standing on the road counts nothing.
  frames(2);
  EXPECT_EQ(get("TotalCollisions"), 0);
  for (int i = 0; i < 240; ++i) {
    r_.drive->throttleInput = 1;
    frames(1);
  }
  // The truck goes on pushing for the rest of the 240 frames. A few bounces may each make a new
  // contact, but counting per frame would go far past 3.
  EXPECT_GE(get("TotalCollisions"), 1);
  EXPECT_LE(get("TotalCollisions"), 3);  // once per contact, not per frame
}

TEST_F(LevelTest, escape_pauses_game_time_and_leaving_gives_it_back) {
  build(0);
  Node* panel = node("Pause", nullptr);
  manager_->pausePanel = panel;
  manager_->pauseKey = keys::named("Escape");
  frames(2);
  EXPECT_FALSE(panel->active_self());
  input().press_key_for_one_frame(keys::named("Escape"));
  frames(2);
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(engine_->time().time_scale, 0);
  manager_->ExitToMenu();
  // No frame runs between the call and this check, so ExitToMenu() itself must restore the scale.
  // Time belongs to the engine, and a scale left at 0 would freeze the next scene as well.
  EXPECT_EQ(engine_->time().time_scale, 1);
}

// Fixture for UpgradeLoader, whose result depends on the scene's name; build() therefore enters a
// new scene under the given name before making the truck.
class UpgradeTest : public DriveTest {
 protected:
  UpgradeLoader* build(const char* scene_name) {
    scene_ = &engine_->enter_scene(std::make_unique<Scene>(scene_name));
    r_ = make_drive_truck(Vec3(0, 0.2f, 0));
    auto* u = r_.root->add<UpgradeLoader>();
    u->enginePower = {1400, 1700, 2000};
    u->maxSpeed = {74, 80, 88};
    u->brakeUpgrade = {1400, 1800, 2200};
    return u;
  }
  DriveRig r_;
};

TEST_F(UpgradeTest, stored_upgrades_of_the_chosen_vehicle_set_power_speed_and_brakes) {
  // The vehicle's number ends each key: with TruckID 2, Engine2 = 1 picks entry 1 of the power
  // table, 1700, and Speed2 = 2 picks 88. Reading Engine0 by mistake would give 2000.
  engine_->store().set("TruckID", 2);
  engine_->store().set("Engine2", 1);
  engine_->store().set("Speed2", 2);
  engine_->store().set("Brake2", 1);
  engine_->store().set("Engine0", 2);  // another vehicle's
  build("surus");
  frames(1);
  EXPECT_EQ(r_.drive->enginePower, 1700);
  EXPECT_EQ(r_.drive->maxSpeed, 88);
  EXPECT_EQ(r_.drive->brakePower, 1800);
}

TEST_F(UpgradeTest, nothing_changes_in_garage_and_menu_scenes_or_for_a_level_past_its_table) {
  struct Case {
    const char* scene;
    int engine_level;
    float engine, speed;
  };
  // "Garage" and "Menu" count anywhere in the name, but case matters: "garage" is upgraded. Levels
  // 3 and -1 lie outside the three entries and leave the power alone, while the speed still
  // becomes 88, so one bad level does not stop the other upgrades.
  const Case cases[] = {{"Garage", 1, 1400, 74},   {"MyGarage2", 1, 1400, 74},
                        {"MainMenu", 1, 1400, 74}, {"garage", 1, 1700, 88},
                        {"surus", 3, 1400, 88},    {"surus", -1, 1400, 88},
                        {"surus", 0, 1400, 88}};
  for (const Case& c : cases) {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    engine_->store().set("Engine0", c.engine_level);
    engine_->store().set("Speed0", 2);
    build(c.scene);
    // Set by hand so that an untouched value reads 1400 whatever the rig starts with.
    r_.drive->enginePower = 1400;
    frames(1);
    EXPECT_EQ(r_.drive->enginePower, c.engine) << c.scene << " level " << c.engine_level;
    EXPECT_EQ(r_.drive->maxSpeed, c.speed) << c.scene;
  }
}

TEST_F(DriveTest, the_control_type_chooser_writes_the_store_and_switches_the_keyboard) {
  ground();
  DriveRig r = make_drive_truck(Vec3(0, 0.2f, 0));
  auto* in = r.root->add<InputSystem>();
  Node* canvas = node("Canvas", nullptr);
  canvas->add<UiCanvas>();
  auto* dropdown = node("Type", canvas)->add<UiDropdown>();
  dropdown->options = {"Steering wheel", "Arrow buttons", "Tilt"};
  auto* toggle = node("Keys", canvas)->add<UiToggle>();
  auto* chooser = canvas->add<ControlTypeChooser>();
  chooser->dropdown = dropdown;
  chooser->keyboard = toggle;
  chooser->input = in;
  engine_->store().set("ControlType", 3);
  frames(2);
  EXPECT_EQ(dropdown->value(), 2);
  // List positions and stored types differ: position 2, tilt, is stored as 3. Position 5 is past
  // the list, and the store still reads 3 after it.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 3}, {5, 3}};
  for (auto [index, stored] : cases) {
    chooser->SetControlType(index);
    EXPECT_EQ(engine_->store().get("ControlType"), stored) << index;
  }
  chooser->SetKeyboard(true);
  EXPECT_EQ(in->controllType, InputType::Keyboard);
  EXPECT_EQ(engine_->store().get("DrivingKeyboard"), 3);  // kept for the next level
  chooser->SetKeyboard(false);
  EXPECT_EQ(in->controllType, InputType::Mobile);
  EXPECT_EQ(engine_->store().get("DrivingKeyboard"), 0);
  // The tick shows the device in use: a driving key ticks it, GAS clears it.
  frames(1);
  EXPECT_FALSE(toggle->is_on());
  key("W", true);
  frames(1);
  EXPECT_TRUE(toggle->is_on());
  // W is still held down, yet the button takes over, because it is a key going down that selects
  // the keyboard, not one being held.
  in->Throttle();
  frames(1);
  EXPECT_FALSE(toggle->is_on());
}

}  // namespace
}  // namespace gw::test
