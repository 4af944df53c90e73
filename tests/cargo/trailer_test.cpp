// The trailer: hitching and unhitching by key while the truck is the active vehicle, the joint and
// its limits, the leg, the loose parts, the mirrored lamps, the freeze while the player is away,
// the wheel models and towing.
#include <cmath>

#include "game/crane_site/vehicle_common.h"
#include "tests/cargo/trailer_fixture.h"

namespace gw::test {
namespace {

class HitchTest : public TrailerTest {
 protected:
  void SetUp() override {
    ground();
    truck_ = make_truck(Vec3(0, 0.15f, 0));
    trailer_ = make_trailer(truck_);
    frames(30);  // settle on the springs and the leg
  }
  OrvTrailer& t() { return *trailer_.trailer; }
  float leg_y() const { return trailer_.leg->local_position().y; }
  TruckRig truck_;
  TrailerRig trailer_;
};

TEST_F(HitchTest, the_probe_wakes_the_trailer_and_start_up_places_the_centre_of_mass_and_the_leg) {
  EXPECT_TRUE(t().enabled());
  EXPECT_TRUE(truck_.connected_im->enabled());
  // Scaled by the object's own scale (1 here, so the marker's local position).
  EXPECT_EQ(trailer_.body->center_of_mass(), Vec3(0, -0.5f, -6));
  const Vec3 leg = trailer_.leg->local_position();
  EXPECT_EQ(t().m_For, Vec3(leg.x, t().supoortFor, leg.z));
  EXPECT_EQ(t().m_Back, Vec3(leg.x, t().supoortBack, leg.z));
}

TEST_F(HitchTest, the_centre_of_mass_takes_the_object_scale) {
  // A second trailer scaled on its root: the marker's local position times the local scale.
  Node* n = node("Scaled", nullptr, Vec3(40, 3, 0));
  n->set_local_scale(Vec3(2, 1, 0.5f));
  auto* body = n->add<RigidBody>();
  n->add<BoxCollider>();
  auto* tr = n->add<OrvTrailer>();
  tr->rigTrailer = body;
  tr->centerOfMass = node("Com", n, Vec3(1, -2, 4));
  frames(1);
  EXPECT_EQ(body->center_of_mass(), Vec3(2, -2, 2));
}

TEST_F(HitchTest, hitching_joins_the_truck_raises_the_leg_and_switches_the_indicators) {
  const int plays = trailer_.sound->plays();
  tap("C");
  LinearJoint* j = trailer_.joint();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->connected_body(), truck_.body);
  EXPECT_EQ(j->x_motion, JointMotion::Locked);
  EXPECT_EQ(j->y_motion, JointMotion::Locked);
  EXPECT_EQ(j->z_motion, JointMotion::Locked);
  EXPECT_EQ(j->angular_x_motion, JointMotion::Limited);
  EXPECT_EQ(j->angular_y_motion, JointMotion::Limited);
  EXPECT_EQ(j->angular_z_motion, JointMotion::Limited);
  EXPECT_EQ(j->angular_y_limit, 100);
  EXPECT_FALSE(t().connected_Bool);
  EXPECT_TRUE(t().supoort_Bool);
  EXPECT_EQ(trailer_.sound->plays(), plays + 1);
  EXPECT_FALSE(truck_.connected_im->enabled());  // the probe keeps it hidden from now on
  EXPECT_TRUE(trailer_.white->enabled());
  // The loose parts are placed while connected_Bool is still set: the free places.
  EXPECT_EQ(trailer_.det[0]->position(), trailer_.places[0]->position());
  EXPECT_EQ(trailer_.det[1]->position(), trailer_.places[1]->position());
  // The leg rises at its speed and lands exactly on the raised place.
  const float before = leg_y();
  frames(6);
  EXPECT_NEAR(leg_y() - before, 6 * 1.0f / 60, 1e-4f);
  frames(60);
  EXPECT_EQ(trailer_.leg->local_position(), t().m_Back);
  frames(2);
  EXPECT_TRUE(trailer_.joint()->formed());
}

TEST_F(HitchTest, the_key_does_nothing_unless_the_truck_is_the_active_vehicle) {
  truck_.truck->set_enabled(false);
  tap("C");
  EXPECT_EQ(trailer_.joint(), nullptr);
  EXPECT_TRUE(t().connected_Bool);
  // Hitched, then the player leaves: the key does not unhitch.
  truck_.truck->set_enabled(true);
  frames(1);
  tap("C");
  truck_.truck->set_enabled(false);
  frames(1);
  tap("C");
  EXPECT_NE(trailer_.joint(), nullptr);
  EXPECT_FALSE(t().connected_Bool);
}

TEST_F(HitchTest, the_hitch_button_acts_as_the_key_and_a_sleeping_trailer_ignores_it) {
  // Not woken by the probe: the press is dropped, not kept for later.
  t().set_enabled(false);
  t().hitch_button();
  t().set_enabled(true);
  frames(1);
  EXPECT_EQ(trailer_.joint(), nullptr);
  // Woken: one press hitches, the next unhitches.
  t().hitch_button();
  frames(1);
  EXPECT_NE(trailer_.joint(), nullptr);
  frames(1);
  EXPECT_NE(trailer_.joint(), nullptr);  // one press, one hitch
  t().hitch_button();
  frames(1);
  EXPECT_EQ(trailer_.joint(), nullptr);
}

TEST_F(HitchTest, unhitching_removes_the_joint_and_the_trailer_is_ready_again_after_the_delay) {
  tap("C");
  frames(60);
  const int plays = trailer_.sound->plays();
  tap("C");  // the joint goes at the end of the frame of the press
  EXPECT_EQ(trailer_.joint(), nullptr);
  EXPECT_TRUE(truck_.connected_im->enabled());
  EXPECT_FALSE(trailer_.white->enabled());
  EXPECT_FALSE(t().supoort_Bool);
  // The loose parts go to the hitched places (connected_Bool is still clear).
  EXPECT_EQ(trailer_.det[0]->position(), trailer_.places[2]->position());
  EXPECT_EQ(trailer_.det[1]->position(), trailer_.places[3]->position());
  EXPECT_EQ(trailer_.sound->plays(), plays);
  // Ready again 0.7 s after the press, with the sound.
  frames(39);  // 40 frames after the press: 0.667 s
  EXPECT_FALSE(t().connected_Bool);
  frames(3);  // 0.717 s
  EXPECT_TRUE(t().connected_Bool);
  EXPECT_EQ(trailer_.sound->plays(), plays + 1);
  // The leg is lowered again.
  frames(60);
  EXPECT_EQ(trailer_.leg->local_position(), t().m_For);
}

TEST_F(HitchTest, a_second_press_during_the_release_does_nothing) {
  tap("C");
  frames(30);
  const int plays = trailer_.sound->plays();
  tap("C");  // the release starts: 0.7 s from this frame
  const int joints = world_->counts().constraints;
  truck_.connected_im->set_enabled(false);
  for (int i = 0; i < 4; ++i) {
    frames(1);
    tap("C");
    EXPECT_EQ(trailer_.joint(), nullptr);
    EXPECT_FALSE(truck_.connected_im->enabled());  // the press did not run the unhitch again
  }
  EXPECT_EQ(world_->counts().constraints, joints);
  EXPECT_EQ(trailer_.sound->plays(), plays);
  // One routine: ready 0.7 s after the first press, with one sound, and no second one later.
  frames(34);  // 42 frames after the press
  EXPECT_TRUE(t().connected_Bool);
  EXPECT_EQ(trailer_.sound->plays(), plays + 1);
  frames(30);
  EXPECT_EQ(trailer_.sound->plays(), plays + 1);
  EXPECT_TRUE(t().connected_Bool);
  // Now it hitches again.
  tap("C");
  EXPECT_NE(trailer_.joint(), nullptr);
}

TEST_F(HitchTest, the_trailer_lamps_mirror_the_truck_lamps_at_the_end_of_every_frame) {
  // Which truck lamp each trailer pair follows: the first signal lamp, braceBL and reversBR.
  struct Case {
    const char* what;
    LightSource* truck_lamp;
    int left, right;  // trailer lamps (TrailerRig::lamps)
  };
  truck_.truck->set_enabled(false);  // so that its own lamp rules leave the lamps as set here
  const Case cases[] = {
      {"turn signal", truck_.signal[0], 4, 5},
      {"brake", truck_.brake_l, 2, 3},
      {"reversing", truck_.reverse_r, 0, 1},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      c.truck_lamp->set_enabled(on);
      frames(1);
      EXPECT_EQ(trailer_.lamps[c.left]->enabled(), on) << c.what;
      EXPECT_EQ(trailer_.lamps[c.right]->enabled(), on) << c.what;
      for (int other = 0; other < 6; ++other) {
        if (other != c.left && other != c.right) {
          EXPECT_FALSE(trailer_.lamps[other]->enabled()) << c.what << " lit lamp " << other;
        }
      }
    }
  }
  // The other lamp of each truck pair is not the one followed.
  truck_.signal[1]->set_enabled(true);
  truck_.brake_r->set_enabled(true);
  truck_.reverse_l->set_enabled(true);
  frames(1);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(trailer_.lamps[i]->enabled()) << i;
}

TEST_F(HitchTest, an_empty_signal_list_on_the_truck_reads_as_off) {
  trailer_.lamps[4]->set_enabled(true);
  trailer_.lamps[5]->set_enabled(true);
  truck_.truck->trunSignal.clear();
  frames(1);
  EXPECT_FALSE(trailer_.lamps[4]->enabled());
  EXPECT_FALSE(trailer_.lamps[5]->enabled());
  // The truck's own signal key with no lamps blinks the indicator only.
  tap("Q");
  frames(20);
  EXPECT_EQ(truck_.turn_im->color, vehicle::kIndicatorGreen);
}

TEST_F(HitchTest, a_hitched_trailer_is_frozen_while_the_player_is_away_and_a_free_one_is_not) {
  // Free: leaving the truck changes nothing.
  truck_.truck->set_enabled(false);
  frames(1);
  EXPECT_FALSE(trailer_.body->is_kinematic());
  truck_.truck->set_enabled(true);
  tap("C");
  EXPECT_FALSE(trailer_.body->is_kinematic());
  truck_.truck->set_enabled(false);
  frames(1);
  EXPECT_TRUE(trailer_.body->is_kinematic());
  truck_.truck->set_enabled(true);
  frames(1);
  EXPECT_FALSE(trailer_.body->is_kinematic());
  // Back in the truck the trailer is dynamic again before the key can unhitch it; once free it
  // keeps that state whoever is active.
  truck_.truck->set_enabled(false);
  frames(1);
  truck_.truck->set_enabled(true);
  frames(1);
  tap("C");
  truck_.truck->set_enabled(false);
  frames(3);
  EXPECT_FALSE(trailer_.body->is_kinematic());
}

TEST_F(HitchTest, a_standing_trailer_leaves_its_wheel_models_and_a_rolling_one_moves_them) {
  const Vec3 before = trailer_.models[0]->local_position();
  frames(10);
  EXPECT_EQ(trailer_.models[0]->local_position(), before);
  Vec3 p;
  Quat q;
  trailer_.wheels[0]->world_pose(p, q);
  ASSERT_GT(glm::distance(trailer_.models[0]->position(), p), 0.01f);
  tap("C");
  hold("Vertical", 1);
  frames(120);
  for (int i = 0; i < 6; ++i) {
    trailer_.wheels[i]->world_pose(p, q);
    EXPECT_LT(glm::distance(trailer_.models[i]->position(), p), 1e-4f) << i;
  }
}

TEST_F(HitchTest, the_truck_tows_the_hitched_trailer_and_leaves_the_unhitched_one) {
  tap("C");
  frames(60);  // the leg rises
  const float gap = trailer_.root->position().z - truck_.root->position().z;
  hold("Vertical", 1);
  frames(180);
  ASSERT_GT(truck_.root->position().z, 5.0f);
  const float towed_gap = trailer_.root->position().z - truck_.root->position().z;
  EXPECT_NEAR(towed_gap, gap, 0.3f);
  EXPECT_TRUE(std::isfinite(trailer_.root->position().y));
  EXPECT_GT(trailer_.root->position().y, 1.0f);  // not dragged along the ground
  // Stop, unhitch, drive on: the trailer stays.
  hold("Vertical", -1);
  frames(120);
  hold("Vertical", 0);
  frames(30);
  tap("C");
  frames(60);
  const float left_at = trailer_.root->position().z;
  hold("Vertical", 1);
  frames(120);
  EXPECT_NEAR(trailer_.root->position().z, left_at, 0.3f);
  EXPECT_GT(truck_.root->position().z - left_at, gap + 3);
}

}  // namespace
}  // namespace gw::test
