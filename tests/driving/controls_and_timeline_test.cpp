// The engine pieces the driving levels need: the on-screen steering wheel under a dragging
// pointer, the button binding called every frame while held, and the timeline's `set` verb.
#include "engine/input/timeline.h"
#include "engine/ui/pointer.h"
#include "game/register_all.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

class ControlsTest : public DriveTest {
 protected:
  void SetUp() override {
    Node* canvas = node("Canvas", nullptr);
    canvas->add<UiCanvas>();
    Node* w = node("Wheel", canvas);
    wheel_ = w->add<SteeringWheelControl>();
    wheel_->anchor = Anchor::BottomLeft;
    wheel_->position = Vec2(200, 200);  // centre at (200, 200) on the 1280 x 720 screen
    wheel_->size = Vec2(300, 300);
    wheel_->maximum_angle = 180;
    wheel_->return_speed = 120;
    frames(1);
  }
  // A finger at `degrees` clockwise from the top of the wheel, 100 px from its centre (input
  // pixels, origin bottom left).
  static Vec2 on_rim(float degrees) {
    const float a = glm::radians(degrees);
    return Vec2(200 + 100 * std::sin(a), 200 + 100 * std::cos(a));
  }
  SteeringWheelControl* wheel_ = nullptr;
};

TEST_F(ControlsTest, dragging_the_wheel_turns_it_by_the_swept_angle_and_it_springs_back) {
  input().touch(0, TouchPhase::Began, on_rim(0));
  frames(1);
  EXPECT_TRUE(wheel_->dragged());
  for (float a = 10; a <= 60; a += 10) {
    input().touch(0, TouchPhase::Moved, on_rim(a));
    frames(1);
  }
  EXPECT_NEAR(wheel_->wheelAngle(), 60, 1e-3f);  // clockwise is positive: right
  // Across the bottom of the wheel and on: the angle keeps adding up to the limit.
  for (float a = 70; a <= 300; a += 10) {
    input().touch(0, TouchPhase::Moved, on_rim(a));
    frames(1);
  }
  EXPECT_EQ(wheel_->wheelAngle(), 180);
  // Back the other way past the top.
  for (float a = 290; a >= -50; a -= 10) {
    input().touch(0, TouchPhase::Moved, on_rim(a));
    frames(1);
  }
  EXPECT_NEAR(wheel_->wheelAngle(), 180 - 350, 1e-2f);
  frames(10);  // held: no spring
  EXPECT_NEAR(wheel_->wheelAngle(), -170, 1e-2f);
  input().touch(0, TouchPhase::Ended, on_rim(-50));
  frames(1);
  EXPECT_FALSE(wheel_->dragged());
  frames(60);  // 120 degrees a second back toward 0
  EXPECT_NEAR(wheel_->wheelAngle(), -170 + 122, 0.1f);
  frames(60);
  EXPECT_EQ(wheel_->wheelAngle(), 0);
}

TEST_F(ControlsTest, a_held_button_calls_its_binding_every_frame_from_the_press_on) {
  Node* canvas = engine_->find_path("Canvas");
  Node* s = node("Sound", nullptr);
  auto* sound = s->add<SoundSource>();
  sound->clip = clip_named("click");
  auto* b = node("Button", canvas)->add<UiButton>();
  OpBinding play;
  play.target = "Sound#SoundSource.play";
  play.resolve(LoadContext{scene_, engine_.get(), nullptr});
  b->while_held = {play};
  frames(1);
  EXPECT_EQ(sound->plays(), 0);
  b->press();
  frames(1);
  EXPECT_EQ(sound->plays(), 1);
  frames(9);
  EXPECT_EQ(sound->plays(), 10);
  b->release();
  frames(5);
  EXPECT_EQ(sound->plays(), 10);
}

TEST(TimelineSet, bad_set_lines_are_refused_with_their_line) {
  register_game_types();
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"1 set Truck#InputSystem.controllType", "usage: TIME set PATH#Type.field VALUE"},
      {"1 set Truck.controllType Keyboard", "expected PATH#Type.field"},
      {"1 set Truck#NoSuchType.x 1", "unknown component type \"NoSuchType\""},
      {"1 set Truck#InputSystem.nope 1", "no settable field \"nope\""},
      {"1 set Truck#LevelManager.finished true", "no settable field \"finished\""},
      {"1 set Truck#DriveController.maxSteer nan", "must be finite"},
  };
  for (const Case& c : cases) {
    try {
      Timeline t = Timeline::parse(std::string("# a comment\n") + c.line + "\n", "t.txt");
      t.check_names();
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const TimelineError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("t.txt:2: "), std::string::npos) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
  }
}

TEST_F(DriveTest, the_set_verb_sets_a_field_when_its_time_comes) {
  DriveRig r = make_drive_truck(Vec3(0, 5, 0), "Truck");
  r.root->add<InputSystem>();
  TimelinePlayer player(
      Timeline::parse("0.05 set Truck#InputSystem.controllType Keyboard\n"
                      "0.05 set Truck#DriveController.maxSteer 12.5\n"
                      "0.1 set Truck#DriveController.canControll false\n"
                      "0.2 set Truck#DriveController.numberOfGears \"ten\"\n",
                      "t.txt"));
  player.install(*engine_);
  frames(4);
  EXPECT_EQ(r.root->get<InputSystem>()->controllType, InputType::Keyboard);
  EXPECT_EQ(r.drive->maxSteer, 12.5f);
  EXPECT_TRUE(r.drive->canControll);
  frames(3);
  EXPECT_FALSE(r.drive->canControll);
  frames(6);
  EXPECT_EQ(player.failed(), "t.txt:4: field \"numberOfGears\": expected an integer, got \"ten\"")
      << player.failed();
}

}  // namespace
}  // namespace gw::test
