// The truck controller's rules: brakes and the reverse rule, the lamps, T and M, the handbrake,
// the sport key, the top speed, the lift and its sounds, headlights, the turn signal, the engine
// pitch, the readout and the coupling probe.
#include <cmath>

#include "engine/physics/joints.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/trailer_link.h"
#include "tests/crane_site/vehicle_fixture.h"

namespace gw::test {
namespace {

class TruckTest : public VehicleTest {
 protected:
  void SetUp() override {
    ground();
    r_ = make_truck(Vec3(0, 0.15f, 0));
    frames(60);  // settle on the springs
  }
  float speed() const { return glm::length(r_.body->velocity()); }
  float brake(int wheel) const { return r_.wheels[wheel]->brake_torque; }
  bool brake_lamps() const { return r_.brake_l->enabled() && r_.brake_r->enabled(); }
  bool reverse_lamps() const { return r_.reverse_l->enabled() && r_.reverse_r->enabled(); }
  // Rolls forward at full throttle for `seconds`, then lets go of the input.
  void roll_forward(float seconds) {
    hold("Vertical", 1);
    frames(static_cast<int>(seconds * 60));
    hold("Vertical", 0);
  }
  TruckRig r_;
};

TEST_F(TruckTest, first_enable_sets_the_centre_of_mass_and_switches_the_lamp_glow_off) {
  EXPECT_EQ(r_.body->center_of_mass(), Vec3(0, 0.75f, -0.5f));
  EXPECT_FALSE(r_.glass->material().keyword_enabled("_EMISSION"));
}

TEST_F(TruckTest, the_readout_shows_whole_km_per_hour) {
  EXPECT_EQ(r_.speed->text, "0");
  r_.truck->maxMotor = 10;
  r_.body->set_velocity(Vec3(0, 0, 25));
  frames(1);  // the clamp leaves exactly 10 m/s
  EXPECT_EQ(r_.speed->text, "36");
}

TEST_F(TruckTest, back_input_from_a_forward_roll_brakes_then_reverses) {
  roll_forward(2);
  ASSERT_GT(r_.body->velocity().z, 3.0f);
  hold("Vertical", -1);
  frames(1);
  // Braking: full brace on the front wheels, brace / 1.8 on the rear, brake lamps lit.
  EXPECT_EQ(brake(0), 5000);
  EXPECT_EQ(brake(1), 5000);
  for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(brake(i), 5000 / 1.8f);
  EXPECT_EQ(r_.bl1()->motor_torque, -1500);  // the rear torque always follows the input
  EXPECT_TRUE(brake_lamps());
  EXPECT_FALSE(reverse_lamps());
  // It stops; once the rear-right axle-2 wheel is below 5 rpm the same input reverses it.
  bool stopped_braking = false;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    if (!r_.truck->enabled()) break;
    if (brake(0) == 0 && !stopped_braking) {
      stopped_braking = true;
      EXPECT_LT(r_.br2()->rpm(), 5.0f);
      EXPECT_LT(r_.body->velocity().z, 0.3f);
    }
  }
  EXPECT_TRUE(stopped_braking);
  EXPECT_LT(r_.body->velocity().z, -0.5f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 0) << "wheel " << i;
  EXPECT_TRUE(reverse_lamps());
  EXPECT_FALSE(brake_lamps());  // back input met a backward-turning front wheel
  // Forward input while rolling backward brakes nothing and leaves the reversing lamps on.
  hold("Vertical", 0.3f);
  frames(1);
  EXPECT_TRUE(reverse_lamps());
}

TEST_F(TruckTest, reversing_waits_for_the_rear_right_axle_two_wheel_alone) {
  // The front-left wheel hangs in the air and never turns; the others roll.
  r_.fl()->center.y += 2;
  frames(30);
  roll_forward(2);
  ASSERT_LT(std::abs(r_.fl()->rpm()), 1.0f);
  ASSERT_GT(r_.br2()->rpm(), 20.0f);
  hold("Vertical", -1);
  frames(2);
  EXPECT_EQ(brake(1), 5000) << "still braking: the rear-right axle-2 wheel turns";
}

TEST_F(TruckTest, the_lamps_follow_the_whole_rpm_of_the_front_left_wheel) {
  // Rolling backward without input: the reversing lamps come on (the input is not below 0).
  r_.body->set_velocity(Vec3(0, 0, -3));
  frames(2);
  ASSERT_LT(r_.fl()->rpm(), -1.0f);
  EXPECT_TRUE(reverse_lamps());
  EXPECT_FALSE(brake_lamps());
}

TEST_F(TruckTest, back_input_at_rest_leaves_the_brake_lamps_alone_below_one_rpm) {
  // A first frame with no fixed step: the wheel still turns at less than 1 rpm.
  hold("Vertical", -1);
  frames(1);
  ASSERT_LT(std::abs(r_.fl()->rpm()), 1.0f);
  EXPECT_FALSE(brake_lamps());
  EXPECT_FALSE(reverse_lamps());
}

TEST_F(TruckTest, without_input_the_rear_wheels_hold_at_rest_and_drag_while_rolling) {
  EXPECT_EQ(brake(0), 0);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(brake(i), 2000) << "T on wheel " << i;
  roll_forward(2);
  frames(1);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(brake(i), 300) << "M on wheel " << i;
  EXPECT_EQ(brake(0), 0);
}

TEST_F(TruckTest, lit_brake_lamps_stay_lit_after_the_input_and_block_t_and_m) {
  roll_forward(2);
  hold("Vertical", -1);
  frames(3);
  hold("Vertical", 0);
  frames(5);
  EXPECT_TRUE(brake_lamps());
  EXPECT_GT(r_.fl()->rpm(), 6.0f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 0) << "no M under lit brake lamps";
}

TEST_F(TruckTest, the_handbrake_holds_all_six_and_releases_the_front_a_frame_later) {
  roll_forward(1);
  key("Space", true);
  frames(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 10000);
  EXPECT_TRUE(brake_lamps());
  EXPECT_EQ(r_.brake_im->color, (Color{1, 64 / 255.0f, 64 / 255.0f, 245 / 255.0f}));
  frames(180);
  EXPECT_LT(speed(), 0.01f);  // held
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brake(i), 10000);
  key("Space", false);
  frames(1);
  EXPECT_EQ(brake(0), 10000);  // the front pair waits for the next frame
  for (int i = 2; i < 6; ++i) EXPECT_EQ(brake(i), 0);
  EXPECT_FALSE(brake_lamps());
  EXPECT_EQ(r_.brake_im->color, vehicle_white());
  frames(1);
  EXPECT_EQ(brake(0), 0);
  EXPECT_EQ(brake(2), 2000);  // standing: T again
}

TEST_F(TruckTest, the_sport_key_gives_the_sport_torque_while_held) {
  hold("Vertical", 0.5f);
  frames(1);
  EXPECT_EQ(r_.bl1()->motor_torque, 750);
  key("LeftShift", true);
  frames(2);
  EXPECT_EQ(r_.bl1()->motor_torque, 1250);
  EXPECT_EQ(r_.fl()->motor_torque, 0);  // the front wheels are never driven
  key("LeftShift", false);
  frames(2);
  EXPECT_EQ(r_.bl1()->motor_torque, 750);
}

TEST_F(TruckTest, the_speed_never_exceeds_the_top_speed_after_a_frame) {
  r_.truck->maxMotor = 4;
  hold("Vertical", 1);
  key("LeftShift", true);
  float fastest = 0;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    fastest = std::max(fastest, speed());
  }
  EXPECT_LE(fastest, 4.0f + 1e-4f);
  EXPECT_GT(fastest, 3.99f);
}

TEST_F(TruckTest, full_right_steers_the_front_wheels_right_and_turns_the_truck_right) {
  hold("Horizontal", 1);
  hold("Vertical", 1);
  frames(1);
  EXPECT_EQ(r_.wheels[0]->steer_angle, 30);
  EXPECT_EQ(r_.wheels[1]->steer_angle, 30);
  EXPECT_EQ(r_.wheels[2]->steer_angle, 0);
  frames(180);
  EXPECT_GT(r_.root->euler_angles().y, 10.0f);
  EXPECT_LT(r_.root->euler_angles().y, 180.0f);
  EXPECT_GT(r_.root->position().x, 0.5f);
}

TEST_F(TruckTest, the_lift_moves_the_wheel_centres_between_its_limits_with_its_sounds) {
  key("R", true);
  frames(1);
  EXPECT_EQ(r_.lift_sound->clip, r_.truck->clip1);
  EXPECT_TRUE(r_.lift_sound->playing());
  for (Wheel* w : r_.wheels) EXPECT_NEAR(w->center.y, -0.2f / 60, 1e-6f);
  frames(120);  // 2 s at 0.2 per second: the lower limit is reached
  EXPECT_EQ(r_.truck->maxminWheelUp, -0.3f);
  const float lowest = r_.fl()->center.y;
  EXPECT_LE(lowest, -0.3f);  // the centres themselves are not clamped
  EXPECT_FALSE(r_.lift_sound->playing());
  frames(10);
  EXPECT_EQ(r_.fl()->center.y, lowest);             // nothing more at the limit
  EXPECT_GT(r_.root->position().y, 0.15f + 0.28f);  // the body stands higher on its wheels
  key("R", false);
  frames(1);
  EXPECT_EQ(r_.lift_sound->one_shot_count(), 1);  // clip2 on release
  key("F", true);
  frames(30);
  EXPECT_GT(r_.fl()->center.y, lowest + 0.09f);
  EXPECT_GT(r_.truck->maxminWheelUp, -0.3f);
}

TEST_F(TruckTest, at_its_upper_limit_the_lift_does_not_lower_further) {
  // The lift starts at its upper limit (0): the lower key moves nothing.
  key("F", true);
  frames(10);
  for (Wheel* w : r_.wheels) EXPECT_EQ(w->center.y, 0.0f);
  EXPECT_EQ(r_.truck->maxminWheelUp, 0.0f);
}

TEST_F(TruckTest, headlights_toggle_lamps_glow_indicator_and_click) {
  key("L", true);
  frames(1);
  key("L", false);
  EXPECT_TRUE(r_.head[0]->enabled() && r_.head[1]->enabled());
  EXPECT_TRUE(r_.glass->material().keyword_enabled("_EMISSION"));
  EXPECT_EQ(r_.light_im->color, (Color{72 / 255.0f, 1, 76 / 255.0f, 245 / 255.0f}));
  EXPECT_EQ(r_.head_sound->plays(), 1);
  frames(1);
  key("L", true);
  frames(1);
  EXPECT_FALSE(r_.head[0]->enabled() || r_.head[1]->enabled());
  EXPECT_FALSE(r_.glass->material().keyword_enabled("_EMISSION"));
  EXPECT_EQ(r_.light_im->color, vehicle_white());
  EXPECT_EQ(r_.head_sound->plays(), 2);
}

TEST_F(TruckTest, the_turn_signal_blinks_every_three_tenths_until_pressed_again) {
  input().press_key_for_one_frame(keys::named("Q"));
  frames(1);
  EXPECT_TRUE(r_.signal_sound->playing());
  frames(16);  // 0.28 s
  EXPECT_FALSE(r_.signal[0]->enabled());
  frames(3);  // past 0.3 s
  EXPECT_TRUE(r_.signal[0]->enabled() && r_.signal[1]->enabled());
  EXPECT_EQ(r_.turn_im->color, (Color{72 / 255.0f, 1, 76 / 255.0f, 245 / 255.0f}));
  frames(18);  // past 0.6 s
  EXPECT_FALSE(r_.signal[0]->enabled());
  EXPECT_EQ(r_.turn_im->color, vehicle_white());
  frames(18);
  EXPECT_TRUE(r_.signal[0]->enabled());
  input().press_key_for_one_frame(keys::named("Q"));
  frames(1);
  EXPECT_FALSE(r_.signal[0]->enabled() || r_.signal[1]->enabled());
  EXPECT_EQ(r_.turn_im->color, vehicle_white());
  EXPECT_FALSE(r_.signal_sound->playing());
  frames(60);
  EXPECT_FALSE(r_.signal[0]->enabled());
  // A third press starts it again.
  input().press_key_for_one_frame(keys::named("Q"));
  frames(1);
  EXPECT_TRUE(r_.signal_sound->playing());
  frames(19);
  EXPECT_TRUE(r_.signal[0]->enabled());
}

TEST_F(TruckTest, two_signal_presses_within_three_tenths_leave_everything_off) {
  input().press_key_for_one_frame(keys::named("Q"));
  frames(2);
  input().press_key_for_one_frame(keys::named("Q"));
  frames(2);
  frames(60);
  EXPECT_FALSE(r_.signal[0]->enabled() || r_.signal[1]->enabled());
  EXPECT_EQ(r_.turn_im->color, vehicle_white());
}

TEST_F(TruckTest, the_engine_pitch_eases_toward_the_idle_target) {
  r_.engine_sound->pitch = 1;
  frames(120);
  EXPECT_NEAR(r_.engine_sound->pitch, 1 + (1000 - 1000 / 1.82f) / 7000, 1e-4f);  // 1.0644
  EXPECT_EQ(dump_component(*r_.truck)["engineRPM"], 1000.0);
}

// A trailer stand-in: the component the probe wakes, on the parent of a layer-10 collider.
class StubTrailer : public TrailerLink {};

class CouplingTest : public TruckTest {
 protected:
  StubTrailer* trailer(const std::string& name, Vec3 hitch_at, bool ready) {
    Node* n = node(name, nullptr, Vec3(hitch_at.x, hitch_at.y, hitch_at.z - 1));
    auto* t = n->add<StubTrailer>();
    t->connected_Bool = ready;
    t->set_enabled(false);
    Node* hitch = node("Hitch", n, Vec3(0, 0, 1));
    hitch->set_layer(10);
    hitch->set_local_scale(Vec3(0.3f, 0.1f, 0.3f));
    hitch->add<BoxCollider>();
    return t;
  }
  Vec3 point() const { return r_.coupling->position(); }
};

TEST_F(CouplingTest, a_hitch_above_the_coupling_point_wakes_its_trailer_and_shows_the_prompt) {
  StubTrailer* t = trailer("Trailer", point() + Vec3(0, 0.6f, 0), true);
  r_.truck->trailerScript = {t};
  frames(1);
  EXPECT_TRUE(t->enabled());
  EXPECT_TRUE(r_.connected_im->enabled());
  // Hitched (a joint to a body): the prompt goes.
  auto* joint = t->node().add<LinearJoint>();
  joint->set_connected_body(r_.body);
  frames(1);
  EXPECT_FALSE(r_.connected_im->enabled());
}

TEST_F(CouplingTest, nothing_above_disables_the_ready_trailers_and_hides_the_prompt) {
  StubTrailer* ready = trailer("Ready", Vec3(30, 1.5f, 0), true);
  StubTrailer* hitched = trailer("Hitched", Vec3(40, 1.5f, 0), false);
  ready->set_enabled(true);
  hitched->set_enabled(true);
  r_.connected_im->set_enabled(true);
  // A collider on another layer right above does not count; nor does a hitch out of reach.
  Node* roof = node("Roof", nullptr, point() + Vec3(0, 0.5f, 0));
  roof->set_local_scale(Vec3(1, 0.1f, 1));
  roof->add<BoxCollider>();
  trailer("Far", point() + Vec3(0, 1.3f, 0), true);
  r_.truck->trailerScript = {ready, hitched};
  frames(1);
  EXPECT_FALSE(ready->enabled());
  EXPECT_TRUE(hitched->enabled());
  EXPECT_FALSE(r_.connected_im->enabled());
}

TEST_F(CouplingTest, an_empty_trailer_list_still_wakes_what_it_finds) {
  StubTrailer* t = trailer("Trailer", point() + Vec3(0, 0.6f, 0), true);
  r_.truck->trailerScript.clear();
  frames(2);
  EXPECT_TRUE(t->enabled());
  EXPECT_FALSE(r_.connected_im->enabled());
}

}  // namespace
}  // namespace gw::test
