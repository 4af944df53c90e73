// The ray-cast wheel: suspension, drive, steering, brakes on a slope, rpm, world pose, the
// ground hit with its slip, and the suspension centre moved at run time.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

constexpr float kMass = 1000;
constexpr float kSpring = 20000;
constexpr float kRadius = 0.4f;
constexpr float kTravel = 0.4f;

// A 1 t cart on four wheels: front pair at z = +1.5, rear pair at z = -1.5.
class WheelTest : public PhysicsTest {
 protected:
  void build(Vec3 at, Vec3 euler_degrees = Vec3(0)) {
    cart_ = scene_->create_node("Cart");
    cart_->set_local_position(at);
    cart_->set_local_euler_angles(euler_degrees);
    body_ = cart_->add<RigidBody>();
    body_->set_mass(kMass);
    body_->set_center_of_mass(Vec3(0, 0.2f, 0));
    static_box("Chassis", Vec3(0, 0.5f, 0), Vec3(2, 0.5f, 4), cart_);
    const char* names[] = {"FL", "FR", "RL", "RR"};
    int i = 0;
    for (float z : {1.5f, -1.5f})
      for (float x : {-1.0f, 1.0f}) {
        Node* n = scene_->create_node(names[i], cart_);
        n->set_local_position(Vec3(x, 0, z));
        Wheel* w = n->add<Wheel>();
        w->radius = kRadius;
        w->suspension_distance = kTravel;
        w->spring = kSpring;
        w->damper = 3000;
        wheels_[i++] = w;
      }
  }
  void drive(float torque) {
    for (Wheel* w : wheels_) w->motor_torque = torque;
  }
  void brake(float torque) {
    for (Wheel* w : wheels_) w->brake_torque = torque;
  }
  void steer(float degrees) {
    wheels_[0]->steer_angle = degrees;
    wheels_[1]->steer_angle = degrees;
  }
  Node* cart_ = nullptr;
  RigidBody* body_ = nullptr;
  Wheel* wheels_[4] = {};
};

TEST_F(WheelTest, at_rest_the_springs_carry_the_weight_and_the_wheels_stand_still) {
  Node* g = ground();
  build(Vec3(0, 1, 0));
  steps(150);
  float load = 0;
  for (Wheel* w : wheels_) {
    WheelHit hit;
    ASSERT_TRUE(w->ground_hit(hit));
    EXPECT_EQ(hit.collider.get(), g->get<BoxCollider>());
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(w->rpm(), 0, 0.05f);
    load += hit.force;
    const float compression = hit.force / kSpring;
    EXPECT_NEAR(w->extension(), kTravel - compression, 1e-3f);
  }
  EXPECT_NEAR(load, kMass * 9.81f, 5.0f);
}

TEST_F(WheelTest, the_extension_is_bounded_by_the_travel_not_the_radius) {
  // Small wheels on long springs: at rest they stand extended by more than their radius.
  ground();
  build(Vec3(0, 1, 0));
  for (Wheel* w : wheels_) w->radius = 0.1f, w->suspension_distance = 0.8f;
  steps(200);
  for (Wheel* w : wheels_) {
    WheelHit hit;
    ASSERT_TRUE(w->ground_hit(hit));
    const float compression = hit.force / kSpring;
    ASSERT_GT(0.8f - compression, 0.2f);
    EXPECT_NEAR(w->extension(), 0.8f - compression, 1e-3f);
  }
}

TEST_F(WheelTest, motor_torque_drives_forward_with_positive_rpm_and_no_slip) {
  ground();
  build(Vec3(0, 1, 0));
  steps(50);
  drive(300);  // 4 x 300 / 0.4 = 3000 N: 3 m/s^2 less rolling drag
  steps(100);
  const Vec3 v = body_->velocity();
  EXPECT_GT(v.z, 5.0f);
  EXPECT_NEAR(v.x, 0, 0.01f);
  EXPECT_NEAR(cart_->position().x, 0, 0.01f);
  for (Wheel* w : wheels_) {
    EXPECT_NEAR(w->rpm(), v.z / (2 * 3.14159265f * kRadius) * 60, 0.5f);
    WheelHit hit;
    ASSERT_TRUE(w->ground_hit(hit));
    EXPECT_NEAR(hit.sideways_slip, 0, 0.01f);
    EXPECT_NEAR(hit.forward_slip, 0, 0.01f);
  }
  drive(-300);
  steps(250);
  EXPECT_LT(body_->velocity().z, -1.0f);
  EXPECT_LT(wheels_[0]->rpm(), 0.0f);  // signed: negative rolling backward
}

TEST_F(WheelTest, positive_steer_turns_toward_plus_x) {
  ground();
  build(Vec3(0, 1, 0));
  steps(50);
  steer(20);
  drive(300);
  steps(150);
  float yaw = cart_->euler_angles().y;
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(cart_->position().x, 1.0f);
}

TEST_F(WheelTest, brakes_stop_the_cart_and_hold_it_on_a_slope) {
  // A 10 degree slope rising toward +Z.
  Node* slope = static_box("Slope", Vec3(0, -0.5f, 0), Vec3(40, 1, 60));
  slope->set_local_euler_angles(Vec3(-10, 0, 0));
  for (bool braked : {true, false}) {
    build(Vec3(braked ? -8.0f : 8.0f, 1.2f, 0), Vec3(-10, 0, 0));
    brake(braked ? 2000.0f : 0.0f);
    steps(100);  // settle
    const Vec3 start = cart_->position();
    steps(150);
    const float moved = glm::length(cart_->position() - start);
    if (braked) {
      EXPECT_LT(moved, 0.01f);
      for (Wheel* w : wheels_) EXPECT_NEAR(w->rpm(), 0, 0.1f);
    } else {
      EXPECT_GT(moved, 3.0f);  // rolls down
      EXPECT_LT(cart_->position().z, start.z);
    }
  }
}

TEST_F(WheelTest, braking_from_speed_stops_the_cart) {
  ground();
  build(Vec3(0, 1, 0));
  steps(50);
  body_->set_velocity(Vec3(0, 0, 10));
  steps(1);
  brake(1500);  // 4 x 1500 / 0.4 = 15000 N, more than the grip: the wheels lock
  float last_z = 0;
  for (int i = 0; i < 200; ++i) {
    steps(1);
    last_z = cart_->position().z;
  }
  EXPECT_NEAR(glm::length(body_->velocity()), 0, 0.01f);
  EXPECT_GT(last_z, 4.0f);  // 10 m/s at most 9.81 m/s^2: at least 5 m
  EXPECT_LT(last_z, 7.0f);
}

TEST_F(WheelTest, the_world_pose_carries_travel_steer_and_spin) {
  ground();
  build(Vec3(0, 1, 0));
  steps(100);
  Wheel& w = *wheels_[1];  // front right, at x = +1, z = +1.5
  Vec3 p;
  Quat q;
  w.world_pose(p, q);
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(p.y, cart_->position().y - w.extension(), 1e-4f);
  EXPECT_NEAR(p.y, kRadius, 0.01f);  // the tyre touches the ground
  w.steer_angle = 30;
  w.world_pose(p, q);
  const Vec3 f = q * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, std::sin(30 * kDegToRad), 1e-4f);  // toward +X
  drive(300);
  steer(0);
  steps(20);
  w.world_pose(p, q);
  const Vec3 top = q * Vec3(0, 1, 0);
  EXPECT_GT(top.z, 0.05f);  // rolling forward turns the top of the wheel forward
}

TEST_F(WheelTest, sideways_slip_rises_in_a_skid) {
  ground();
  build(Vec3(0, 1, 0));
  steps(50);
  body_->set_velocity(Vec3(8, 0, 2));  // sliding sideways
  steps(1);
  WheelHit hit;
  ASSERT_TRUE(wheels_[0]->ground_hit(hit));
  EXPECT_GT(hit.sideways_slip, 1.0f);
  EXPECT_NEAR(hit.sideways_dir.x, 1, 1e-3f);
  steps(100);
  ASSERT_TRUE(wheels_[0]->ground_hit(hit));
  EXPECT_NEAR(hit.sideways_slip, 0, 0.01f);  // the tyres have stopped the slide
}

TEST_F(WheelTest, sideways_and_forward_grip_are_each_their_own_friction) {
  // A sideways slide is stopped by the sideways friction: without it the cart slides on.
  struct Case {
    float forward, sideways;
    bool slide_stopped;
  } cases[] = {{1, 1, true}, {1, 0, false}, {2, 0, false}};
  for (const Case& c : cases) {
    start_afresh();
    ground();
    build(Vec3(0, 1, 0));
    for (Wheel* w : wheels_) w->forward_friction = c.forward, w->sideways_friction = c.sideways;
    steps(50);
    body_->set_velocity(Vec3(4, 0, 0));
    steps(50);
    EXPECT_EQ(std::abs(body_->velocity().x) < 0.5f, c.slide_stopped)
        << c.forward << ", " << c.sideways << ": " << body_->velocity().x;
  }
}

TEST_F(WheelTest, locked_brakes_use_up_the_side_grip_of_a_skidding_cart) {
  // Skidding forward and sideways: rolling tyres stop the sideways slide; locked ones, their
  // friction spent on braking, let it go on while the cart still slides forward.
  struct Case {
    float brake;
    bool slides_on;
  } cases[] = {{0, false}, {1e5f, true}};
  for (const Case& c : cases) {
    start_afresh();
    ground();
    build(Vec3(0, 1, 0));
    steps(50);
    brake(c.brake);
    body_->set_velocity(Vec3(3, 0, 10));
    steps(25);
    EXPECT_GT(body_->velocity().z, 2.0f) << c.brake;  // still sliding forward either way
    EXPECT_EQ(body_->velocity().x > 2.0f, c.slides_on) << c.brake << ": " << body_->velocity().x;
  }
}

TEST_F(WheelTest, drive_and_brake_together_never_push_beyond_the_grip) {
  // The motor and the brakes both at full force: rolling backward the tyres slow the cart by at
  // most friction x weight; rolling forward the brakes cancel the drive.
  const float most = 9.81f * 0.2f;  // the speed the grip can change in 10 steps
  struct Case {
    float speed, least_gain, largest_gain;
  } cases[] = {{-5, 0.5f * most, 1.05f * most}, {5, -1.05f * most, 0.1f * most}};
  for (const Case& c : cases) {
    start_afresh();
    ground();
    build(Vec3(0, 1, 0));
    steps(50);
    drive(1e5f);
    brake(1e5f);
    body_->set_velocity(Vec3(0, 0, c.speed));
    steps(10);
    const float gained = body_->velocity().z - c.speed;
    EXPECT_GT(gained, c.least_gain) << c.speed;
    EXPECT_LT(gained, c.largest_gain) << c.speed;
  }
}

TEST_F(WheelTest, moving_the_suspension_centre_moves_the_body_on_its_wheels) {
  ground();
  build(Vec3(0, 1, 0));
  steps(100);
  const float before = cart_->position().y;
  for (Wheel* w : wheels_) w->center.y -= 0.2f;
  steps(100);
  EXPECT_NEAR(cart_->position().y, before + 0.2f, 0.005f);
}

TEST_F(WheelTest, each_wheel_stands_on_what_a_ray_from_its_suspension_centre_finds) {
  // Something different under each wheel: a bump; a plate on a layer the cart's layer passes
  // through, over a lower pad; a loose crate (a moving body); nothing. Decoys lie around.
  world_->set_layer_collision(0, 5, false);
  static_box("Bump", Vec3(-1, 0.15f, 1.5f), Vec3(0.6f, 0.3f, 0.6f));
  static_box("Ghost", Vec3(1, 0.45f, 1.5f), Vec3(0.6f, 0.1f, 0.6f))->set_layer(5);
  static_box("Pad", Vec3(1, 0.1f, 1.5f), Vec3(0.6f, 0.1f, 0.6f));
  body_box("Crate", Vec3(-1, 0.125f, -1.5f), Vec3(0.6f, 0.25f, 0.6f), 50);
  static_box("Wall", Vec3(6, 1, 0), Vec3(1, 2, 8));
  body_box("Barrel", Vec3(-6, 0.5f, 0));
  build(Vec3(0, 0.9f, 0));
  struct Case {
    const char* ground;                                   // nullptr: in the air
  } cases[] = {{"Bump"}, {"Pad"}, {"Crate"}, {nullptr}};  // FL, FR, RL, RR
  RayHit expected[4];
  bool found[4];
  for (int i = 0; i < 4; ++i) {
    const Node& n = wheels_[i]->node();
    const Vec3 down = n.rotation() * Vec3(0, -1, 0);
    found[i] = world_->raycast(n.transform_point(wheels_[i]->center), down, kTravel + kRadius,
                               expected[i], ~(1u << 5), body_);
  }
  steps(1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(wheels_[i]->node().name());
    WheelHit hit;
    ASSERT_EQ(wheels_[i]->ground_hit(hit), cases[i].ground != nullptr);
    ASSERT_EQ(found[i], cases[i].ground != nullptr);
    if (!found[i]) continue;
    EXPECT_EQ(hit.collider->node().name(), cases[i].ground);
    EXPECT_EQ(hit.collider.get(), expected[i].collider.get());
    EXPECT_EQ(hit.point, expected[i].point);  // the same ray, to the bit
    EXPECT_EQ(hit.normal, expected[i].normal);
  }
}

TEST_F(WheelTest, a_wheel_in_the_air_spins_up_and_a_brake_slows_it) {
  build(Vec3(0, 50, 0));
  body_->set_kinematic(true);
  drive(100);
  steps(10);
  EXPECT_FALSE(wheels_[0]->is_grounded());
  EXPECT_NEAR(wheels_[0]->extension(), kTravel, 1e-6f);
  const float spun = wheels_[0]->rpm();
  EXPECT_GT(spun, 100.0f);
  drive(0);
  brake(50);
  steps(50);
  EXPECT_EQ(wheels_[0]->rpm(), 0.0f);
}

}  // namespace
}  // namespace gw::test
