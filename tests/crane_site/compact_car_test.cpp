// The crane carrier's drive: counter-steer of axle 3, brakes and the reverse rule on L1, the
// handbrake, T and M on all six wheels, the power flag, the top speed and the engine pitch.
#include <cmath>

#include "tests/crane_site/vehicle_fixture.h"

namespace gw::test {
namespace {

class CarrierTest : public VehicleTest {
 protected:
  void SetUp() override {
    ground();
    r_ = make_carrier(Vec3(0, 0.15f, 0));
    frames(60);
  }
  float brake(int i) const { return r_.wheels[i]->brake_torque; }
  float steer(int i) const { return r_.wheels[i]->steer_angle; }
  CarrierRig r_;
};

TEST_F(CarrierTest, axles_one_and_two_steer_and_axle_three_counter_steers) {
  for (float h : {1.0f, -1.0f, 0.5f, 0.0f}) {
    hold("Horizontal", h);
    frames(1);
    for (int i : {0, 1, 3, 4}) EXPECT_FLOAT_EQ(steer(i), 25 * h) << "wheel " << i;
    for (int i : {2, 5}) EXPECT_FLOAT_EQ(steer(i), -15 * h) << "wheel " << i;
  }
}

TEST_F(CarrierTest, full_right_turns_it_right) {
  hold("Horizontal", 1);
  hold("Vertical", 1);
  frames(240);
  EXPECT_GT(r_.root->euler_angles().y, 10.0f);
  EXPECT_LT(r_.root->euler_angles().y, 180.0f);
  EXPECT_GT(r_.root->position().x, 0.5f);
}

TEST_F(CarrierTest, back_input_from_a_roll_brakes_then_reverses_below_five_rpm_of_l1) {
  hold("Vertical", 1);
  frames(120);
  ASSERT_GT(r_.body->velocity().z, 2.0f);
  for (Wheel* w : r_.wheels) EXPECT_EQ(w->motor_torque, 1650);  // all six drive
  hold("Vertical", -1);
  frames(1);
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(brake(i), 7000) << "wheel " << i;
  for (int i : {2, 5}) EXPECT_FLOAT_EQ(brake(i), 7000 / 1.8f) << "wheel " << i;
  bool released = false;
  for (int i = 0; i < 300 && !released; ++i) {
    const float rpm = r_.l1()->rpm();
    frames(1);
    if (brake(0) == 0) {
      released = true;
      EXPECT_LT(rpm, 5.0f);
    }
  }
  EXPECT_TRUE(released);
  frames(120);
  EXPECT_LT(r_.body->velocity().z, -0.5f);
}

TEST_F(CarrierTest, without_input_all_six_hold_at_rest_and_drag_while_rolling) {
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 3000) << "T on wheel " << i;
  hold("Vertical", 1);
  frames(90);
  hold("Vertical", 0);
  frames(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 400) << "M on wheel " << i;
}

TEST_F(CarrierTest, the_handbrake_holds_all_six_and_releases_all_six_at_once) {
  key("Space", true);
  frames(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 14000);
  EXPECT_TRUE(r_.brake_l->enabled() && r_.brake_r->enabled());
  EXPECT_EQ(r_.brake_im->color, (Color{1, 64 / 255.0f, 64 / 255.0f, 245 / 255.0f}));
  frames(10);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 14000) << "no T under lit brake lamps";
  key("Space", false);
  frames(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 0);
  EXPECT_FALSE(r_.brake_l->enabled() || r_.brake_r->enabled());
  EXPECT_EQ(r_.brake_im->color, vehicle_white());
}

// Nobody is at the wheel while the crane is on: the torques drop to 0 and the brakes hold (the
// steer angles stay as they were).
TEST_F(CarrierTest, with_the_crane_powered_the_carrier_stops_and_holds) {
  hold("Vertical", 1);
  hold("Horizontal", -1);
  frames(30);
  r_.car->powerCarBool = false;  // the crane's power switch
  hold("Vertical", -1);
  hold("Horizontal", 1);
  r_.engine_sound->pitch = 1.5f;
  frames(30);
  for (Wheel* w : r_.wheels) EXPECT_EQ(w->motor_torque, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 14000) << "wheel " << i;
  EXPECT_EQ(steer(0), -25);
  EXPECT_EQ(steer(2), 15);
  EXPECT_EQ(r_.car->m_Vertical, 1);
  EXPECT_LT(r_.engine_sound->pitch, 1.5f);            // the sound goes on easing
  EXPECT_LT(glm::length(r_.body->velocity()), 0.1f);  // it has stopped
  EXPECT_EQ(r_.speed->text, "0");                     // and the readout says so
}

TEST_F(CarrierTest, the_speed_never_exceeds_the_top_speed_after_a_frame) {
  r_.car->maxMotor = 3;
  hold("Vertical", 1);
  key("LeftShift", true);
  float fastest = 0;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    fastest = std::max(fastest, glm::length(r_.body->velocity()));
  }
  EXPECT_LE(fastest, 3.0f + 1e-4f);
  EXPECT_GT(fastest, 2.99f);
  EXPECT_EQ(r_.wheels[0]->motor_torque, 2700);
}

TEST_F(CarrierTest, the_engine_pitch_settles_on_the_target_of_the_base_pitch) {
  struct Case {
    float base;
    bool flat_out;  // L1 spinning at 208 rpm or more: 6000 engine rpm
    float pitch;
  };
  const Case cases[] = {
      {0.9f, false, 0.9708f},
      {1.05f, false, 1.1111f},
      {0.9f, true, 1.7565f},
      {1.05f, true, 1.7897f},
  };
  for (const Case& c : cases) {
    r_.car->pitchSoundCrane = c.base;
    if (c.flat_out) {
      // Lifted off the ground, full throttle spins the wheels up freely.
      r_.body->set_kinematic(true);
      r_.root->set_position(Vec3(0, 20, 0));
      hold("Vertical", 1);
    }
    frames(180);
    SCOPED_TRACE(testing::Message() << "base " << c.base << (c.flat_out ? " flat out" : " idle"));
    if (c.flat_out) {
      EXPECT_GT(r_.l1()->rpm(), 208.4f);
    }
    EXPECT_NEAR(r_.engine_sound->pitch, c.pitch, 1e-4f);
  }
}

}  // namespace
}  // namespace gw::test
