// Joints: the hinge's axis, motor (target velocity, force, free spin) and limits; the linear
// joint's locked, limited and free axes, its angular limits and anchors.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

using JointTest = PhysicsTest;

// A 1 m wheel-like box on a hinge about world Y, without gravity pulling it off the axis.
struct Spinner {
  RigidBody* body;
  HingeJoint* hinge;
};

Spinner make_spinner(PhysicsTest& t, Scene& scene, Vec3 at) {
  (void)t;
  Node* n = scene.create_node("Spinner");
  n->set_local_position(at);
  auto* rb = n->add<RigidBody>();
  rb->set_mass(10);
  rb->angular_drag = 0;
  n->add<BoxCollider>()->size = Vec3(2, 0.2f, 0.2f);
  auto* h = n->add<HingeJoint>();
  h->axis = Vec3(0, 1, 0);
  return {rb, h};
}

TEST_F(JointTest, a_hinge_motor_drives_toward_its_target_within_its_force) {
  struct Case {
    bool use_motor;
    float target, force;           // degrees per second, N m
    float expect_min, expect_max;  // degrees per second after 1 s
  };
  const Case cases[] = {
      {true, 90, 500, 89, 91},
      {true, -45, 500, -46, -44},
      {false, 90, 500, -0.1f, 0.1f},
      {true, 90, 0.5f, 8, 9},  // too weak: 0.5 N m on 3.37 kg m^2 gives 8.5 degrees/s in 1 s
  };
  float x = 0;
  for (const Case& c : cases) {
    Spinner s = make_spinner(*this, *scene_, Vec3(x += 5, 10, 0));
    s.hinge->use_motor = c.use_motor;
    s.hinge->motor = JointMotor{c.target, c.force, false};
    steps(50);
    SCOPED_TRACE(testing::Message() << "target " << c.target << " force " << c.force);
    EXPECT_TRUE(s.hinge->formed());
    const float rate = s.body->angular_velocity().y * kRadToDeg;
    EXPECT_GE(rate, c.expect_min);
    EXPECT_LE(rate, c.expect_max);
    EXPECT_NEAR(s.hinge->velocity(), rate, 0.5f);
    // Positive turns +Z toward +X.
    if (c.use_motor && c.target > 0 && c.force > 1) {
      EXPECT_GT(s.hinge->angle(), 80);
    }
  }
}

TEST_F(JointTest, free_spin_drives_but_never_holds_back) {
  for (bool free_spin : {true, false}) {
    Spinner s = make_spinner(*this, *scene_, Vec3(free_spin ? 0 : 10, 10, 0));
    s.body->set_angular_velocity(Vec3(0, 180 * kDegToRad, 0));
    s.hinge->use_motor = true;
    s.hinge->motor = JointMotor{90, 500, free_spin};
    steps(25);
    const float rate = s.body->angular_velocity().y * kRadToDeg;
    EXPECT_NEAR(rate, free_spin ? 180 : 90, 2) << (free_spin ? "coasts" : "is held to the target");
  }
}

TEST_F(JointTest, a_pendulum_keeps_its_anchor_and_a_limit_stops_it) {
  for (bool limited : {false, true}) {
    Node* n = scene_->create_node("Bob");
    n->set_local_position(Vec3(limited ? 10 : 0, 5, 2));  // 2 m from the pivot along +Z
    auto* rb = n->add<RigidBody>();
    n->add<SphereCollider>()->radius = 0.2f;
    auto* h = n->add<HingeJoint>();
    h->axis = Vec3(1, 0, 0);
    h->set_anchor(Vec3(0, 0, -2));  // the pivot, in the bob's frame
    h->use_limits = limited;
    h->limits = JointLimits{-30, 30, 0};
    float lowest = 5;
    for (int i = 0; i < 60; ++i) {
      steps(1);
      lowest = std::min(lowest, n->position().y);
      const Vec3 pivot(limited ? 10 : 0, 5, 0);
      EXPECT_NEAR(glm::length(n->position() - pivot), 2.0f, 0.02f);
    }
    // Limited, it stops 30 degrees down; free, it swings through the bottom.
    EXPECT_NEAR(lowest, limited ? 5 - 2 * std::sin(30 * kDegToRad) : 3.0f, 0.1f);
    (void)rb;
  }
}

TEST_F(JointTest, uneven_hinge_limits_stop_it_at_their_own_ends) {
  // The pendulum of the test above with limits of different sizes: the one on the side it
  // swings to stops it. About +X it falls toward positive angles, about -X toward negative.
  struct Case {
    float axis_x, min, max;
    float drop;  // degrees below the horizontal where it stops
  } cases[] = {{1, -60, 30, 30}, {1, -30, 60, 60}, {-1, -60, 30, 60}, {-1, -30, 60, 30}};
  for (const Case& c : cases) {
    Node* n = scene_->create_node("Bob");
    n->set_local_position(Vec3(c.max * 10 + c.axis_x * 1000, 5, 2));
    n->add<RigidBody>();
    n->add<SphereCollider>()->radius = 0.2f;
    auto* h = n->add<HingeJoint>();
    h->axis = Vec3(c.axis_x, 0, 0);
    h->set_anchor(Vec3(0, 0, -2));
    h->use_limits = true;
    h->limits = JointLimits{c.min, c.max, 0};
    float lowest = 5;
    for (int i = 0; i < 60; ++i) {
      steps(1);
      lowest = std::min(lowest, n->position().y);
    }
    EXPECT_NEAR(lowest, 5 - 2 * std::sin(c.drop * kDegToRad), 0.1f)
        << "axis " << c.axis_x << ", " << c.min << ".." << c.max;
  }
}

TEST_F(JointTest, the_hinge_velocity_is_relative_to_the_connected_body) {
  // Two bodies turning together about the hinge axis: no relative speed; the connected body
  // still: all of the first body's speed.
  struct Case {
    float connected_spin;
    float expected;  // degrees per second
  } cases[] = {{1, 0}, {0, 1 * kRadToDeg}};
  for (const Case& c : cases) {
    start_afresh();
    Node* base = scene_->create_node("Base");
    base->set_local_position(Vec3(0, 5, 0));
    auto* b = base->add<RigidBody>();
    b->set_use_gravity(false);
    Node* arm = scene_->create_node("Arm");
    arm->set_local_position(Vec3(0, 5, 0));
    auto* a = arm->add<RigidBody>();
    a->set_use_gravity(false);
    auto* h = arm->add<HingeJoint>();
    h->axis = Vec3(0, 1, 0);
    h->set_connected_body(b);
    steps(1);
    a->set_angular_velocity(Vec3(0, 1, 0));
    b->set_angular_velocity(Vec3(0, c.connected_spin, 0));
    steps(1);
    EXPECT_NEAR(h->velocity(), c.expected, 0.05f * kRadToDeg) << c.connected_spin;
  }
}

// A bob hanging from a fixed carrier body on a linear joint, released 0.5 m below its anchor.
class LinearJointTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Node* top = scene_->create_node("Carrier");
    top->set_local_position(Vec3(0, 10, 0));
    carrier_ = top->add<RigidBody>();
    carrier_->set_kinematic(true);
    top->add<BoxCollider>()->size = Vec3(0.5f);
  }
  LinearJoint* hang(Vec3 at) {
    Node* n = scene_->create_node("Bob");
    n->set_local_position(at);
    bob_ = n->add<RigidBody>();
    bob_->set_mass(20);
    bob_->angular_drag = 0;
    n->add<BoxCollider>()->size = Vec3(0.4f);
    auto* j = n->add<LinearJoint>();
    j->set_connected_body(carrier_);
    return j;
  }
  RigidBody* carrier_ = nullptr;
  RigidBody* bob_ = nullptr;
};

TEST_F(LinearJointTest, a_limited_axis_stays_within_the_limit_around_the_connected_anchor) {
  LinearJoint* j = hang(Vec3(0, 9.5f, 0));
  j->x_motion = JointMotion::Locked;
  j->z_motion = JointMotion::Locked;
  j->y_motion = JointMotion::Limited;
  j->linear_limit.limit = 2;
  j->set_auto_configure_connected_anchor(false);
  j->set_connected_anchor(Vec3(0, -0.5f, 0));  // 9.5 in the world: where the bob starts
  bob_->set_velocity(Vec3(1, 0, 1));
  float lowest = 10;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    lowest = std::min(lowest, bob_->node().position().y);
    EXPECT_NEAR(bob_->node().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(bob_->node().position().z, 0.0f, 0.01f);
  }
  EXPECT_GT(lowest, 7.5f - 0.05f);
  EXPECT_NEAR(bob_->node().position().y, 7.5f, 0.05f);
  // A longer limit at run time lets it down further.
  j->linear_limit.limit = 3;
  steps(60);
  EXPECT_NEAR(bob_->node().position().y, 6.5f, 0.05f);
}

TEST_F(LinearJointTest, locked_holds_free_lets_go) {
  LinearJoint* j = hang(Vec3(3, 9.5f, 0));
  EXPECT_EQ(j->connected_anchor(), Vec3(3, -0.5f, 0));  // automatic: where the anchor is now
  j->x_motion = j->y_motion = j->z_motion = JointMotion::Locked;
  steps(50);
  EXPECT_NEAR(bob_->node().position().y, 9.5f, 0.01f);
  j->y_motion = JointMotion::Free;
  steps(50);
  EXPECT_LT(bob_->node().position().y, 5.0f);
  EXPECT_NEAR(bob_->node().position().x, 3.0f, 0.01f);
}

TEST_F(LinearJointTest, angular_motions_are_locked_limited_or_free) {
  struct Case {
    JointMotion motion;
    float limit;  // degrees
    float yaw;    // where the twist leaves it, degrees; a free one keeps turning
  };
  const Case cases[] = {
      {JointMotion::Locked, 0, 0},
      {JointMotion::Limited, 30, 30},
      {JointMotion::Free, 0, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    LinearJoint* j = hang(Vec3(x += 4, 9.5f, 0));
    j->x_motion = j->y_motion = j->z_motion = JointMotion::Locked;
    j->angular_y_motion = c.motion;
    j->angular_y_limit = c.limit;
    auto* twist = bob_->node().add<SteadyForce>();
    twist->torque = Vec3(0, 4, 0);
    steps(75);
    SCOPED_TRACE(testing::Message() << "motion " << static_cast<int>(c.motion));
    const float spin = bob_->angular_velocity().y;
    if (c.motion == JointMotion::Free) {
      EXPECT_GT(spin, 5.0f);  // 7.5 rad/s^2 for 1.5 s
      continue;
    }
    float yaw = bob_->node().euler_angles().y;
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, c.yaw, 1.5f);
    EXPECT_NEAR(spin, 0.0f, 0.05f);
  }
}

}  // namespace
}  // namespace gw::test
