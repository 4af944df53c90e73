// Play-throughs of the scene "surus": level 1 by keys and by the on-screen controls to the finish,
// the trailer bay's camera, stored upgrades, the pause panel's way back to "giris", the same run
// twice, and no heap allocation in a steady driving frame.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/physics/rigid_body.h"
#include "engine/serial/scene_file.h"
#include "game/missions/checkpoints.h"
#include "game/missions/drive_controller.h"
#include "game/missions/driving_controls.h"
#include "game/missions/input_system.h"
#include "game/missions/level_manager.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class SurusRun : public SceneRun {
 public:
  explicit SurusRun(const std::string& timeline = "", const StoreSetup& setup = {})
      : SceneRun("surus", timeline, setup) {}
  int stored(const char* key) { return engine_->store().get(key); }
};

// Plays a level-1 timeline to its end, checking the course along the way.
void play_level_1(const std::string& timeline_file) {
  SurusRun run(timeline_text(timeline_file));
  auto& course = run.get<CheckpointManager>("Levels/Level1#CheckpointManager");
  auto& guide = run.get<GuideLight>("Truck#GuideLight");
  auto& drive = run.get<DriveController>("Truck#DriveController");
  auto& manager = run.get<LevelManager>("Manager#LevelManager");
  int last = 0;
  int fast_frames = 0, top_gear = 0;
  int writes_seen = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    run.frames(1);
    const int now = course.currentCheckpoint;
    EXPECT_LE(now - last, 1) << "frame " << i;
    if (now > last && !course.finished()) {
      EXPECT_EQ(guide.tTarget.get(), course.checkpoints[static_cast<std::size_t>(now)].get());
      EXPECT_TRUE(course.checkpoints[static_cast<std::size_t>(now)]->active_self());
    }
    last = now;
    if (drive.currentSpeed > 31) ++fast_frames;
    top_gear = std::max(top_gear, drive.currentGear);
    if (run.stored("TotalPassed") > 0) ++writes_seen;
  }
  EXPECT_TRUE(course.finished());
  EXPECT_TRUE(manager.finished());
  EXPECT_TRUE(run.node("Canvas/FinishPanel").active_self());
  EXPECT_FALSE(run.node("Canvas/Helper").active_self());  // never over the finish panel
  EXPECT_GT(fast_frames, 30);
  EXPECT_GE(top_gear, 1);  // upshifted past 30 mph
  EXPECT_EQ(run.stored("TotalPassed"), 1);
  EXPECT_EQ(run.stored("PassedLevels"), 1);
  EXPECT_EQ(run.stored("Star0"), 3);
  EXPECT_EQ(run.stored("Coins"), 500);
  EXPECT_EQ(run.stored("LevelXP"), 10);
  EXPECT_GT(writes_seen, 60);
}

TEST(Surus, level_1_by_keys_reaches_every_gate_and_finishes_once) {
  play_level_1("surus-level-1.txt");
}

TEST(Surus, level_1_by_the_on_screen_wheel_and_buttons_finishes_too) {
  play_level_1("surus-wheel-and-buttons.txt");
  // The wheel turned both ways under the finger (40 degrees at most), sprang back once let go,
  // and the camera button stepped the cameras.
  SurusRun run(timeline_text("surus-wheel-and-buttons.txt"));
  auto& wheel =
      run.get<SteeringWheelControl>("Canvas/Controls/WheelGroup/Wheel#SteeringWheelControl");
  auto& drive = run.get<DriveController>("Truck#DriveController");
  auto& horn = run.get<SoundSource>("Truck/Sounds/Horn#SoundSource");
  float most = 0, least = 0, most_steer = 0;
  for (int i = 0; i < 60 * 13; ++i) {
    run.frames(1);
    most = std::max(most, wheel.wheelAngle());
    least = std::min(least, wheel.wheelAngle());
    most_steer = std::max(most_steer, drive.steerInput);
  }
  EXPECT_NEAR(most, 40, 1);
  EXPECT_NEAR(least, -40, 1);
  EXPECT_NEAR(most_steer, 40.0f / 180, 0.01f);
  EXPECT_EQ(wheel.wheelAngle(), 0);  // sprung back
  EXPECT_EQ(horn.plays(), 2);        // the horn, then the air brake
  EXPECT_EQ(run.get<CameraSwitcher>("Truck#CameraSwitcher").activeCamera, 2);
  EXPECT_TRUE(run.node("Cameras/Orbit").active_self());
  EXPECT_FALSE(run.node("Cameras/Chase").active_self());
}

TEST(Surus, level_1_asks_for_steering_and_the_keys_work_from_the_first_press) {
  // Full throttle straight ahead from the first frame: the first gate is passed, the second
  // (to the right of the line) is not, and the level is never won.
  SurusRun run("0.5 key down W\n");
  auto& course = run.get<CheckpointManager>("Levels/Level1#CheckpointManager");
  auto& input = run.get<InputSystem>("Truck#InputSystem");
  run.frames(60 * 20);
  EXPECT_EQ(input.controllType, InputType::Keyboard);  // no toggle needed
  EXPECT_GT(run.node("Truck").position().z, 125);      // driven past the finish line
  EXPECT_EQ(course.currentCheckpoint, 1);
  EXPECT_FALSE(run.get<LevelManager>("Manager#LevelManager").finished());
  EXPECT_EQ(run.stored("DrivingKeyboard"), 3);
  // The help text went once the truck was driven.
  EXPECT_FALSE(run.node("Canvas/Helper").active_self());
}

TEST(Surus, the_help_text_stays_until_the_truck_moves_and_never_covers_the_pause_panel) {
  SurusRun run;
  run.frames(60);
  EXPECT_TRUE(run.node("Canvas/Helper").active_self());
  run.get<LevelManager>("Manager#LevelManager").TogglePause();
  run.frames(1);
  EXPECT_TRUE(run.node("Canvas/PausePanel").active_self());
  EXPECT_FALSE(run.node("Canvas/Helper").active_self());
  // Nor the finish or fail panel, even of a truck that never moved.
  for (bool win : {true, false}) {
    SurusRun again;
    again.frames(30);
    ASSERT_TRUE(again.node("Canvas/Helper").active_self());
    auto& manager = again.get<LevelManager>("Manager#LevelManager");
    if (win) {
      manager.Finish();
    } else {
      manager.Fail();
    }
    again.frames(1);
    EXPECT_TRUE(again.node(win ? "Canvas/FinishPanel" : "Canvas/FailPanel").active_self());
    EXPECT_FALSE(again.node("Canvas/Helper").active_self()) << win;
  }
}

TEST(Surus, the_trailer_bay_holds_its_camera_while_the_truck_is_inside) {
  SurusRun run;
  run.frames(30);
  auto& cameras = run.get<CameraSwitcher>("Truck#CameraSwitcher");
  Node& truck = run.node("Truck");
  // An interpolated body's node is set from the body in frames without a physics step, which
  // would undo the move below before the body sees it.
  run.get<RigidBody>("Truck#RigidBody").interpolate = false;
  EXPECT_FALSE(run.node("TrailerPark/ParkingMarks").active_self());
  truck.set_position(Vec3(-22, 0.2f, 5));
  run.frames(5);

  EXPECT_EQ(cameras.activeCamera, 5);
  EXPECT_TRUE(run.node("Cameras/TrailerCam").active_self());
  EXPECT_FALSE(cameras.canChangeCamera);
  EXPECT_TRUE(run.node("TrailerPark/ParkingMarks").active_self());
  EXPECT_EQ(run.engine().find_path("TrailerPark/HelpArrow"), nullptr);
  truck.set_position(Vec3(0, 0.2f, -5));
  run.frames(5);
  EXPECT_EQ(cameras.activeCamera, 0);
  EXPECT_TRUE(run.node("Cameras/Chase").active_self());
  EXPECT_TRUE(cameras.canChangeCamera);
}

TEST(Surus, stored_upgrades_change_engine_power_top_speed_and_brakes) {
  SurusRun run("", [](SaveStore& s) {
    s.set("TruckID", 1);
    s.set("Engine1", 2);
    s.set("Speed1", 3);
    s.set("Brake1", 1);
  });
  run.frames(1);
  auto& drive = run.get<DriveController>("Truck#DriveController");
  EXPECT_EQ(drive.enginePower, 2000);
  EXPECT_EQ(drive.maxSpeed, 96);
  EXPECT_EQ(drive.brakePower, 1700);
}

TEST(Surus, the_stored_level_is_played_and_escape_leads_back_to_giris) {
  SurusRun run("0.5 key tap Escape\n1.0 button Canvas/PausePanel/Menu click\n",
               [](SaveStore& s) { s.set("TruckLevelID", 2); });
  run.frames(1);
  EXPECT_FALSE(run.node("Levels/Level1").active_self());
  EXPECT_TRUE(run.node("Levels/Level3").active_self());
  EXPECT_EQ(run.get<UiText>("Canvas/Controls/Level#UiText").text, "Level 3 of 3");
  run.frames(40);
  EXPECT_TRUE(run.node("Canvas/PausePanel").active_self());
  EXPECT_EQ(run.engine().time().time_scale, 0);
  run.frames(40);
  EXPECT_EQ(run.engine().active_scene_name(), "giris");
  EXPECT_EQ(run.engine().time().time_scale, 1);
}

TEST(Surus, the_same_timeline_twice_gives_the_same_state) {
  std::string dumps[2];
  for (std::string& d : dumps) {
    SurusRun run(timeline_text("surus-wheel-and-buttons.txt"));
    run.frames(60 * 6);
    d = dump_path(run.engine(), "Truck").dump() +
        dump_path(run.engine(), "#DriveController").dump();
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Surus, a_driving_frame_allocates_nothing) {
  SurusRun run(
      "0.1 set Truck#InputSystem.controllType Keyboard\n0.2 key down W\n0.2 key down D\n"
      "0.2 key down H\n");
  run.frames(240);
  const bench::AllocationCount before = bench::allocations();
  run.frames(120);
  EXPECT_EQ(bench::allocations() - before, 0u);
}

}  // namespace
}  // namespace gw::test
