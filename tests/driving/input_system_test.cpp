// The driving input: the control types of "ControlType", the wheel, tilt, the on-screen button
// operations, keyboard mode, the horn and cameras it reaches, and the values it hands over.
#include "engine/store/save_store.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

class InputSystemTest : public DriveTest {
 protected:
  // The truck with the input, the horn and the switcher on it, the control groups and the wheel
  // on a canvas; nothing runs until start().
  void build(int control_type) {
    engine_->store().set("ControlType", control_type);
    ground();
    r_ = make_drive_truck(Vec3(0, 0.2f, 0));
    Node* canvas = node("Canvas", nullptr);
    canvas->add<UiCanvas>();
    wheel_group_ = node("WheelGroup", canvas);
    wheel_ = node("Wheel", wheel_group_)->add<SteeringWheelControl>();
    wheel_->maximum_angle = 180;
    arrows_ = node("Arrows", canvas);
    reverse_image_ = node("ReverseImage", canvas)->add<UiImage>();
    horn_sound_ = node("Horn", r_.root)->add<SoundSource>();
    horn_ = r_.root->add<HornComponent>();
    horn_->hornSource = horn_sound_;
    horn_->hornClip = clip_named("horn");
    horn_->airBrakeClip = clip_named("air_brake");
    cameras_ = r_.root->add<CameraSwitcher>();
    for (int i = 0; i < 3; ++i)
      cameras_->cameras.push_back(node("Cam" + std::to_string(i), nullptr));
    in_ = r_.root->add<InputSystem>();
    in_->reverseImage = reverse_image_;
    in_->reverseOffSprite = "off";
    in_->reverseOnSprite = "on";
    in_->steeringWheel = wheel_;
    in_->sWheel = wheel_group_;
    in_->arrowKeys = arrows_;
  }
  InputType mode() const { return in_->controllType; }
  // A new engine with a fresh store, as at the start of the test.
  void fresh() {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("vehicles"));
    world_ = PhysicsWorld::of(*engine_);
  }
  void keyboard() { in_->controllType = InputType::Keyboard; }

  DriveRig r_;
  InputSystem* in_ = nullptr;
  Node *wheel_group_ = nullptr, *arrows_ = nullptr;
  SteeringWheelControl* wheel_ = nullptr;
  UiImage* reverse_image_ = nullptr;
  SoundSource* horn_sound_ = nullptr;
  HornComponent* horn_ = nullptr;
  CameraSwitcher* cameras_ = nullptr;
};

TEST_F(InputSystemTest, the_stored_control_type_picks_the_groups_and_the_steering_source) {
  struct Case {
    int type;
    bool wheel_shown, arrows_shown, from_wheel, from_tilt;
  };
  const Case cases[] = {{0, true, false, true, false},
                        {1, false, true, false, false},
                        {2, true, true, false, false},  // neither group changes
                        {3, false, false, false, true},
                        {7, true, true, false, false}};
  for (const Case& c : cases) {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("t"));
    build(c.type);
    frames(1);
    EXPECT_EQ(wheel_group_->active_self(), c.wheel_shown) << c.type;
    EXPECT_EQ(arrows_->active_self(), c.arrows_shown) << c.type;
    EXPECT_EQ(get_field(*in_, "sWheelControl"), c.from_wheel) << c.type;
    EXPECT_EQ(get_field(*in_, "accelInput"), c.from_tilt) << c.type;
    EXPECT_EQ(mode(), InputType::Mobile) << c.type;
  }
}

TEST_F(InputSystemTest, nothing_is_handed_over_before_the_start_routine_has_found_the_truck) {
  build(1);
  in_->Throttle();
  engine_->frame(1.0f / 60);  // the routine finds the truck at the end of this frame
  EXPECT_EQ(r_.drive->throttleInput, 0);
  EXPECT_EQ(mode(), InputType::Mobile);
  frames(1);
  EXPECT_EQ(r_.drive->throttleInput, 1);
}

TEST_F(InputSystemTest, the_wheel_steers_by_its_angle_over_its_maximum) {
  build(0);
  frames(2);
  wheel_->begin_drag(Vec2(0, 100));  // held: it keeps its angle
  wheel_->set_angle(90);
  frames(1);
  EXPECT_FLOAT_EQ(r_.drive->steerInput, 0.5f);
  wheel_->set_angle(-400);  // kept within the wheel's travel
  EXPECT_EQ(wheel_->wheelAngle(), -180);
  frames(1);
  EXPECT_EQ(r_.drive->steerInput, -1);
  wheel_->end_drag();  // let go: it springs back at its return speed, before the input reads it
  wheel_->return_speed = 60;
  frames(1);
  EXPECT_FLOAT_EQ(r_.drive->steerInput, -179.0f / 180);
  wheel_->maximum_angle = 0;  // a wheel without travel steers straight, never NaN
  frames(1);
  EXPECT_EQ(r_.drive->steerInput, 0);
}

TEST_F(InputSystemTest, a_steady_tilt_of_a_twentieth_g_brings_the_steering_toward_one_half) {
  build(3);
  frames(2);
  input().set_acceleration(Vec3(0.05f, 0, -1));
  frames(1);
  const float t = (1.0f / 60) / 0.5f;
  EXPECT_NEAR(r_.drive->steerInput, 10 * 0.05f * t, 1e-5f);
  frames(300);
  EXPECT_NEAR(r_.drive->steerInput, 0.5f, 1e-3f);
  EXPECT_EQ(get_field(*in_, "GetAxisH"), get_field(*r_.drive, "steerInput"));
  input().set_acceleration(Vec3(-0.3f, 0, -1));
  frames(300);
  EXPECT_EQ(r_.drive->steerInput, -1);  // clamped
}

TEST_F(InputSystemTest, throttle_follows_the_reverse_state_at_the_next_call) {
  build(1);
  frames(2);
  in_->Throttle();
  EXPECT_EQ(in_->motor_input(), 1);
  in_->ToggleReversing();
  EXPECT_EQ(in_->motor_input(), 1);  // unchanged until the next Throttle
  EXPECT_EQ(reverse_image_->sprite, "on");
  in_->Throttle();
  EXPECT_EQ(in_->motor_input(), -1);
  in_->ToggleReversing();
  EXPECT_EQ(reverse_image_->sprite, "off");
  frames(1);
  EXPECT_EQ(r_.drive->throttleInput, -1);
}

TEST_F(InputSystemTest, steer_smooths_toward_its_side_each_call) {
  build(1);
  frames(2);
  in_->Steer(true);
  EXPECT_FLOAT_EQ(in_->steer_input(), 10.0f / 60);
  for (int i = 1; i < 30; ++i) in_->Steer(true);
  EXPECT_GT(in_->steer_input(), 0.99f);
  const float from = in_->steer_input();
  in_->Steer(false);
  EXPECT_FLOAT_EQ(in_->steer_input(), from + (10.0f / 60) * (-1 - from));
}

TEST_F(InputSystemTest, releases_zero_their_values_in_mobile_mode_only) {
  build(1);
  frames(2);
  in_->Throttle();
  in_->Steer(true);
  in_->ThrottleRelease();
  in_->SteerRelease();
  EXPECT_EQ(in_->motor_input(), 0);
  EXPECT_EQ(in_->steer_input(), 0);
  // In keyboard mode the keys own the values: a release leaves them.
  keyboard();
  hold("Vertical", 1);
  hold("Horizontal", 1);
  frames(1);
  in_->ThrottleRelease();
  in_->SteerRelease();
  EXPECT_EQ(in_->motor_input(), 1);
  EXPECT_GT(in_->steer_input(), 0);
  in_->Brake(true);
  EXPECT_TRUE(in_->hand_brake());
  in_->Brake(false);
  EXPECT_FALSE(in_->hand_brake());
}

TEST_F(InputSystemTest, keyboard_mode_reads_the_axes_space_r_h_and_c) {
  build(1);
  frames(2);
  keyboard();
  hold("Vertical", 1);
  hold("Horizontal", -0.5f);
  frames(1);
  EXPECT_EQ(r_.drive->throttleInput, 1);
  EXPECT_EQ(r_.drive->steerInput, -0.5f);
  EXPECT_FALSE(r_.drive->handBrake);
  input().press_key_for_one_frame(keys::named("R"));
  frames(1);
  EXPECT_TRUE(in_->is_reversing());
  EXPECT_EQ(reverse_image_->sprite, "on");
  EXPECT_EQ(r_.drive->throttleInput, 1);  // the throttle was read before the toggle
  frames(1);
  EXPECT_EQ(r_.drive->throttleInput, -1);
  hold("Vertical", -1);  // back input brakes in keyboard mode
  frames(1);
  EXPECT_EQ(r_.drive->throttleInput, 0);
  EXPECT_TRUE(r_.drive->handBrake);
  hold("Vertical", 0);
  // Space brakes while held; its release sounds the air brake.
  key("Space", true);
  frames(1);
  EXPECT_TRUE(r_.drive->handBrake);
  EXPECT_EQ(horn_sound_->plays(), 0);
  key("Space", false);
  frames(1);
  EXPECT_FALSE(r_.drive->handBrake);
  EXPECT_EQ(horn_sound_->clip, horn_->airBrakeClip);
  EXPECT_TRUE(horn_sound_->playing());
  EXPECT_EQ(horn_sound_->plays(), 1);
  // H sounds the horn once while held.
  key("H", true);
  frames(5);
  EXPECT_EQ(horn_sound_->clip, horn_->hornClip);
  EXPECT_EQ(horn_sound_->plays(), 2);
  key("H", false);
  frames(1);
  EXPECT_EQ(horn_sound_->clip, horn_->airBrakeClip);
  // C steps the cameras.
  input().press_key_for_one_frame(keys::named("C"));
  frames(1);
  EXPECT_EQ(cameras_->activeCamera, 1);
  EXPECT_FALSE(cameras_->cameras[0]->active_self());
  EXPECT_TRUE(cameras_->cameras[1]->active_self());
}

TEST_F(InputSystemTest, mobile_mode_ignores_held_axes) {
  build(1);
  frames(2);
  hold("Vertical", 1);  // an axis held without a key going down (a timeline's axis)
  frames(2);
  EXPECT_EQ(mode(), InputType::Mobile);
  EXPECT_EQ(r_.drive->throttleInput, 0);
  EXPECT_FALSE(r_.drive->handBrake);
}

TEST_F(InputSystemTest, the_mode_follows_the_device_used_last_and_is_kept_for_the_next_level) {
  struct Case {
    const char* key;  // nullptr: the GAS button
    InputType after;
  };
  const Case cases[] = {
      {"D", InputType::Keyboard}, {"UpArrow", InputType::Keyboard}, {"Space", InputType::Keyboard},
      {"C", InputType::Keyboard}, {"Escape", InputType::Mobile},    {nullptr, InputType::Mobile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "GAS");
    fresh();
    build(0);
    frames(2);
    ASSERT_EQ(mode(), InputType::Mobile) << "a fresh store starts on the screen";
    if (c.key) {
      key(c.key, true);
    } else {
      in_->Throttle();
    }
    frames(1);
    EXPECT_EQ(mode(), c.after);
    EXPECT_EQ(engine_->store().get(kDrivingKeyboardKey), c.after == InputType::Keyboard ? 3 : 0);
  }
  // From the keyboard back to the screen: a button, or a finger on the wheel.
  key("D", true);
  frames(1);
  ASSERT_EQ(mode(), InputType::Keyboard);
  EXPECT_GT(r_.drive->steerInput, 0);  // read on the frame the key went down
  key("D", false);
  in_->Steer(false);
  EXPECT_EQ(mode(), InputType::Mobile);
  keyboard();
  wheel_->begin_drag(Vec2(0, 100));
  frames(1);
  EXPECT_EQ(mode(), InputType::Mobile);
  EXPECT_EQ(engine_->store().get(kDrivingKeyboardKey), 0);
  // The next start of a level begins in the mode used last.
  in_->set_mode(InputType::Keyboard);
  const int kept = engine_->store().get(kDrivingKeyboardKey);
  fresh();
  engine_->store().set(kDrivingKeyboardKey, kept);
  build(0);
  frames(2);
  EXPECT_EQ(mode(), InputType::Keyboard);
}

TEST_F(InputSystemTest, taking_the_screen_drops_what_the_keys_were_holding) {
  // W, A, Space and H held on the keyboard, then the screen taken by a finger on the wheel
  // (ControlType 0) or the GAS button (1, the arrows). No key is read on the screen, so nothing
  // they held may stay on, before or after they are let go.
  struct Case {
    int type;
    bool by_gas;
    float throttle;  // the screen's own throttle once taken
  };
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 1}}) {
    SCOPED_TRACE(c.type);
    fresh();
    build(c.type);
    frames(2);
    for (const char* k : {"W", "A", "Space", "H"}) key(k, true);
    frames(1);
    ASSERT_EQ(mode(), InputType::Keyboard);
    ASSERT_EQ(r_.drive->throttleInput, 1);
    ASSERT_LT(r_.drive->steerInput, 0);
    ASSERT_TRUE(r_.drive->handBrake);
    ASSERT_TRUE(horn_->sounding());
    if (c.by_gas) {
      in_->Throttle();
    } else {
      wheel_->begin_drag(Vec2(0, 100));
    }
    frames(1);
    EXPECT_EQ(mode(), InputType::Mobile);
    EXPECT_EQ(r_.drive->throttleInput, c.throttle);
    EXPECT_EQ(r_.drive->steerInput, 0);
    EXPECT_FALSE(r_.drive->handBrake);
    EXPECT_FALSE(horn_->sounding());
    for (const char* k : {"W", "A", "Space", "H"}) key(k, false);
    if (c.by_gas) {
      in_->ThrottleRelease();
    } else {
      wheel_->end_drag();
    }
    frames(30);
    EXPECT_EQ(r_.drive->throttleInput, 0);
    EXPECT_EQ(r_.drive->steerInput, 0);
    EXPECT_FALSE(r_.drive->handBrake);
    EXPECT_FALSE(horn_->sounding());
  }
}

TEST_F(InputSystemTest, every_control_type_drives_the_truck_the_same_way) {
  // Full right lock through each control type, first standing (so that each source settles),
  // then with full throttle: the controller gets the same values and the truck ends in the same
  // place.
  struct Run {
    int type;
    bool keys;
  };
  std::vector<Vec3> ends;
  for (Run run : {Run{0, false}, Run{1, false}, Run{3, false}, Run{1, true}}) {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("t"));
    build(run.type);
    frames(2);
    if (run.keys) keyboard();
    for (int i = 0; i < 240; ++i) {
      const bool go = i >= 60;
      if (run.keys) {
        hold("Vertical", go ? 1.0f : 0.0f);
        hold("Horizontal", 1);
      } else {
        if (go) in_->Throttle();
        if (run.type == 0) {
          wheel_->begin_drag(Vec2(0, 100));
          wheel_->set_angle(180);
        }
        if (run.type == 1) in_->Steer(true);
        if (run.type == 3) input().set_acceleration(Vec3(0.2f, 0, -1));
      }
      frames(1);
    }
    EXPECT_EQ(r_.drive->throttleInput, 1) << run.type;
    EXPECT_NEAR(r_.drive->steerInput, 1, 1e-4f) << run.type;
    EXPECT_FALSE(r_.drive->handBrake);
    ends.push_back(r_.root->position());
  }
  EXPECT_GT(ends[0].x, 1.0f) << "turned right";
  for (std::size_t i = 1; i < ends.size(); ++i)
    EXPECT_NEAR(glm::distance(ends[i], ends[0]), 0, 0.05f) << "run " << i;
}

}  // namespace
}  // namespace gw::test
