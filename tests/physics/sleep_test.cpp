// Sleep: a body at rest falls asleep and its node is left alone; forces, velocities, wheel
// controls, joints, script moves, moving scenery and moving bodies wake it.
#include <functional>

#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

class SleepTest : public PhysicsTest {
 protected:
  // Steps until `body` sleeps; false if it has not within 10 s.
  bool settle(const RigidBody& body) {
    for (int i = 0; i < 500 && !body.sleeping(); ++i) steps(1);
    return body.sleeping();
  }
  // A 1 t cart on four wheels, 0.4 m radius and travel.
  RigidBody* cart(Vec3 at, Wheel* (&wheels)[4]) {
    Node* n = scene_->create_node("Cart");
    n->set_local_position(at);
    auto* rb = n->add<RigidBody>();
    rb->set_mass(1000);
    static_box("Chassis", Vec3(0, 0.5f, 0), Vec3(2, 0.5f, 4), n);
    int i = 0;
    for (float z : {1.5f, -1.5f})
      for (float x : {-1.0f, 1.0f}) {
        Node* wn = scene_->create_node("Wheel", n);
        wn->set_local_position(Vec3(x, 0, z));
        Wheel* w = wn->add<Wheel>();
        w->radius = 0.4f;
        w->suspension_distance = 0.4f;
        w->spring = 20000;
        w->damper = 3000;
        wheels[i++] = w;
      }
    return rb;
  }
};

TEST_F(SleepTest, a_body_at_rest_falls_asleep_and_its_node_is_no_longer_written) {
  ground();
  RigidBody* box = body_box("Box", Vec3(0, 2, 0));
  Wheel* wheels[4];
  RigidBody* car = cart(Vec3(10, 1, 0), wheels);
  steps(20);
  EXPECT_FALSE(box->sleeping());  // falling, then settling: not yet
  ASSERT_TRUE(settle(*box));
  ASSERT_TRUE(settle(*car));
  const Vec3 box_at = box->node().position();
  const std::uint32_t box_version = box->node().world_version();
  const std::uint32_t car_version = car->node().world_version();
  const float extension = wheels[0]->extension();
  steps(100);
  EXPECT_TRUE(box->sleeping());
  EXPECT_TRUE(car->sleeping());
  EXPECT_EQ(box->node().world_version(), box_version);
  EXPECT_EQ(car->node().world_version(), car_version);
  EXPECT_EQ(box->node().position(), box_at);
  EXPECT_NEAR(box_at.y, 0.5f, 0.03f);
  EXPECT_EQ(glm::length(box->velocity()), 0.0f);
  EXPECT_TRUE(wheels[0]->is_grounded());  // the wheels keep what they stood on
  EXPECT_EQ(wheels[0]->extension(), extension);
}

TEST_F(SleepTest, each_push_wakes_a_sleeping_box_and_one_of_nothing_leaves_it_asleep) {
  struct Case {
    const char* what;
    std::function<void(RigidBody&)> act;  // before each of the next frames
    bool wakes;
  };
  const Case cases[] = {
      {"force", [](RigidBody& b) { b.add_force(Vec3(0, 30, 0)); }, true},
      {"force at a point",
       [](RigidBody& b) { b.add_force_at_position(Vec3(0, 30, 0), b.node().position()); }, true},
      {"torque", [](RigidBody& b) { b.add_torque(Vec3(0, 20, 0)); }, true},
      {"impulse", [](RigidBody& b) { b.add_impulse(Vec3(0, 0.1f, 0)); }, true},
      {"velocity", [](RigidBody& b) { b.set_velocity(Vec3(0, 0.5f, 0)); }, true},
      {"angular velocity", [](RigidBody& b) { b.set_angular_velocity(Vec3(0, 1, 0)); }, true},
      {"node moved by a script",
       [](RigidBody& b) { b.node().set_position(b.node().position() + Vec3(0, 0.01f, 0)); }, true},
      {"steady force",
       [](RigidBody& b) {
         if (!b.node().get<SteadyForce>()) b.node().add<SteadyForce>()->force = Vec3(0, 30, 0);
       },
       true},
      {"joint formed toward a point above",
       [](RigidBody& b) {
         if (b.node().get<HingeJoint>()) return;
         auto* j = b.node().add<HingeJoint>();
         j->set_auto_configure_connected_anchor(false);
         j->set_connected_anchor(b.node().position() + Vec3(0, 0.5f, 0));
       },
       true},
      {"zero force", [](RigidBody& b) { b.add_force(Vec3(0)); }, false},
      {"zero torque", [](RigidBody& b) { b.add_torque(Vec3(0)); }, false},
      {"zero impulse", [](RigidBody& b) { b.add_impulse(Vec3(0)); }, false},
      {"the velocity it has", [](RigidBody& b) { b.set_velocity(Vec3(0)); }, false},
      {"the angular velocity it has", [](RigidBody& b) { b.set_angular_velocity(Vec3(0)); }, false},
      {"zero steady force",
       [](RigidBody& b) {
         if (!b.node().get<SteadyForce>()) b.node().add<SteadyForce>();
       },
       false},
  };
  ground();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RigidBody* box = body_box(c.what, Vec3(x += 3, 0.5f, 0));
    ASSERT_TRUE(settle(*box));
    const Vec3 at = box->node().position();
    const Quat turned = box->node().rotation();
    for (int i = 0; i < 5; ++i) {
      c.act(*box);
      steps(1);
    }
    EXPECT_NE(box->sleeping(), c.wakes);
    const bool moved = box->node().position() != at || box->node().rotation() != turned;
    EXPECT_EQ(moved, c.wakes);
    box->node().set_active(false);
  }
}

TEST_F(SleepTest, a_wheel_control_changed_on_a_sleeping_cart_wakes_it) {
  struct Case {
    const char* what;
    std::function<void(Wheel&)> act;
    bool wakes;
  };
  const Case cases[] = {
      {"motor torque", [](Wheel& w) { w.motor_torque = 400; }, true},
      {"brake torque", [](Wheel& w) { w.brake_torque = 100; }, true},
      {"steer", [](Wheel& w) { w.steer_angle = 10; }, true},
      {"suspension centre", [](Wheel& w) { w.center = Vec3(0, -0.1f, 0); }, true},
      {"suspension travel", [](Wheel& w) { w.suspension_distance = 0.3f; }, true},
      {"wheel taken away", [](Wheel& w) { w.set_enabled(false); }, true},
      {"the same controls", [](Wheel& w) { w.motor_torque = w.motor_torque; }, false},
  };
  ground();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wheel* wheels[4];
    RigidBody* car = cart(Vec3(x += 10, 1, 0), wheels);
    ASSERT_TRUE(settle(*car));
    c.act(*wheels[3]);  // one rear wheel
    steps(1);
    EXPECT_NE(car->sleeping(), c.wakes);
    car->node().set_active(false);
  }
}

TEST_F(SleepTest, a_motor_that_drove_while_the_cart_came_to_rest_lets_it_sleep) {
  // Braked harder than it drives: it rests with the motor on, and the motor alone does not wake
  // it; letting the brakes go does, and it drives off.
  ground();
  Wheel* wheels[4];
  RigidBody* car = cart(Vec3(0, 1, 0), wheels);
  for (Wheel* w : wheels) {
    w->motor_torque = 50;
    w->brake_torque = 5000;
  }
  ASSERT_TRUE(settle(*car));
  steps(20);
  EXPECT_TRUE(car->sleeping());
  const float z = car->node().position().z;
  for (Wheel* w : wheels) w->brake_torque = 0;
  steps(50);
  EXPECT_FALSE(car->sleeping());
  EXPECT_GT(car->node().position().z, z + 0.01f);
}

TEST_F(SleepTest, a_sleeping_body_hit_by_a_moving_one_moves) {
  ground();
  RigidBody* target = body_box("Target", Vec3(0, 0.5f, 0));
  RigidBody* ball = body_box("Ball", Vec3(-4, 0.5f, 0));
  ASSERT_TRUE(settle(*target));
  ASSERT_TRUE(settle(*ball));
  ball->set_velocity(Vec3(8, 0, 0));
  steps(40);
  EXPECT_FALSE(target->sleeping());
  EXPECT_GT(target->node().position().x, 0.3f);
}

TEST_F(SleepTest, a_kinematic_move_moving_scenery_a_layer_change_and_a_moving_ground_wake_bodies) {
  ground();
  // A kinematic pusher slides into a sleeping crate.
  RigidBody* pusher = body_box("Pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 3), 100);
  pusher->set_kinematic(true);
  RigidBody* crate = body_box("Crate", Vec3(0, 0.5f, 0));
  // A crate on a ledge that a script lowers.
  Node* ledge = static_box("Ledge", Vec3(10, 1.5f, 0), Vec3(2, 1, 2));
  RigidBody* perched = body_box("Perched", Vec3(10, 2.5f, 0));
  // A cart parked on a heavy dynamic platform that is then set moving.
  RigidBody* platform = body_box("Platform", Vec3(30, 0.5f, 0), Vec3(6, 1, 8), 50000);
  Wheel* wheels[4];
  RigidBody* car = cart(Vec3(30, 2, 0), wheels);
  for (Wheel* w : wheels) w->brake_torque = 5000;
  for (RigidBody* b : {crate, perched, platform, car}) ASSERT_TRUE(settle(*b)) << b->node().name();

  for (int i = 0; i < 60; ++i) {
    pusher->node().set_position(pusher->node().position() + Vec3(0.05f, 0, 0));
    steps(1);
  }
  EXPECT_GT(crate->node().position().x, 0.5f);

  const float perched_y = perched->node().position().y;
  ledge->set_local_position(Vec3(10, 0.5f, 0));
  steps(60);
  EXPECT_LT(perched->node().position().y, perched_y - 0.5f);

  // A layer matrix change that lets the crate through the ground.
  ASSERT_TRUE(settle(*crate));
  crate->node().set_layer(5);
  const float crate_y = crate->node().position().y;
  world_->set_layer_collision(5, 0, false);
  steps(10);
  EXPECT_LT(crate->node().position().y, crate_y - 0.1f);

  const float car_z = car->node().position().z;
  platform->set_velocity(Vec3(0, 0, 1));
  platform->set_use_gravity(false);
  platform->set_constraints(kFreezePositionY | kFreezeRotation);
  steps(25);
  EXPECT_FALSE(car->sleeping());
  EXPECT_GT(car->node().position().z, car_z + 0.2f);  // carried along on its braked wheels
}

TEST_F(SleepTest, a_hinge_motor_switched_on_or_off_or_a_joint_let_go_wakes_its_bodies) {
  // Without gravity a hinged bar rests, and sleeps, until its motor starts.
  Node* n = scene_->create_node("Bar");
  n->set_local_position(Vec3(0, 10, 0));
  auto* bar = n->add<RigidBody>();
  bar->set_use_gravity(false);
  n->add<BoxCollider>()->size = Vec3(2, 0.2f, 0.2f);
  auto* hinge = n->add<HingeJoint>();
  hinge->axis = Vec3(0, 1, 0);
  // A weight held up by a joint to the world, which is then switched off.
  Node* wn = scene_->create_node("Weight");
  wn->set_local_position(Vec3(10, 10, 0));
  auto* weight = wn->add<RigidBody>();
  wn->add<BoxCollider>();
  auto* holder = wn->add<HingeJoint>();
  holder->use_limits = true;
  // A lever held level by a motor at zero speed, which is then switched off.
  Node* ln = scene_->create_node("Lever");
  ln->set_local_position(Vec3(20, 10, 0));
  auto* lever = ln->add<RigidBody>();
  ln->add<BoxCollider>()->size = Vec3(2, 0.2f, 0.2f);
  auto* pivot = ln->add<HingeJoint>();
  pivot->axis = Vec3(0, 0, 1);
  pivot->set_anchor(Vec3(-1, 0, 0));
  pivot->use_motor = true;
  pivot->motor = JointMotor{0, 10000, false};
  ASSERT_TRUE(settle(*bar));
  ASSERT_TRUE(settle(*weight));
  ASSERT_TRUE(settle(*lever));

  hinge->use_motor = true;
  hinge->motor = JointMotor{90, 500, false};
  holder->set_enabled(false);
  pivot->use_motor = false;
  steps(25);
  EXPECT_FALSE(bar->sleeping());
  EXPECT_GT(std::abs(hinge->angle()), 5.0f);
  EXPECT_LT(wn->position().y, 9.0f);
  EXPECT_LT(ln->position().y, 9.8f);  // swung down about its pivot
}

}  // namespace
}  // namespace gw::test
