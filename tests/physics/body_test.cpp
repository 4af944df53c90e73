// Bodies: gravity and resting contact, nodes and bodies following each other, kinematic bodies,
// drag, freezes, the centre of mass, steady forces and the layer matrix.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

using BodyTest = PhysicsTest;

// The box's lower face starts 2.5 m above the ground, about 0.7 s of fall, so the first ten steps
// end well before contact and their speed is pure gravity: 9.81 * 0.2 = 1.96 m/s downward. The 150
// steps after that leave time to land and settle with the centre half a box above y = 0.
TEST_F(BodyTest, a_box_falls_under_gravity_and_comes_to_rest_on_the_ground) {
  ground();
  RigidBody* box = body_box("Box", Vec3(0, 3, 0));
  steps(10);  // 0.2 s of free fall from rest: v = g t
  EXPECT_NEAR(box->velocity().y, -9.81f * 0.2f, 0.05f);
  steps(150);
  EXPECT_NEAR(box->node().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.02f);
}

TEST_F(BodyTest, moving_the_node_moves_the_body_and_keeps_its_velocity) {
  RigidBody* box = body_box("Box", Vec3(0, 10, 0));
  box->set_use_gravity(false);
  box->set_velocity(Vec3(1, 0, 0));
  steps(5);
  // Writing the node between steps teleports the body without touching its velocity. The next step
  // starts from x = 50 and adds 1 m/s * 0.02 s, hence 50.02; a body that ignored the node would
  // still be near x = 0.1.
  box->node().set_position(Vec3(50, 20, 0));
  steps(1);
  EXPECT_NEAR(box->node().position().x, 50.02f, 1e-3f);
  EXPECT_NEAR(box->node().position().y, 20.0f, 1e-4f);
  EXPECT_NEAR(box->velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, a_kinematic_body_follows_its_node_and_pushes_dynamic_bodies) {
  ground();
  RigidBody* pusher = body_box("Pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 3), 100);
  pusher->set_kinematic(true);
  RigidBody* crate = body_box("Crate", Vec3(0, 0.5f, 0), Vec3(1), 5);
  steps(10);
  for (int i = 0; i < 100; ++i) {
    // 100 moves of 0.03 m carry the pusher from -3 to 0. Its front face starts at -2.5 and meets
    // the crate's near face at -0.5 after 2 m, so about the last third of the loop pushes.
    pusher->node().set_position(pusher->node().position() + Vec3(0.03f, 0, 0));
    steps(1);
  }
  EXPECT_NEAR(pusher->node().position().x, 0.0f, 1e-4f);  // nothing moves it but its node
  EXPECT_NEAR(pusher->node().position().y, 0.5f, 1e-4f);
  // The pusher's face ends at x = 0.5 and the crate is half a metre deep on that side, so its
  // centre belongs near 1.0; 0.9 leaves room for slight overlap.
  EXPECT_GT(crate->node().position().x, 0.9f);  // pushed ahead of it
}

TEST_F(BodyTest, drag_scales_the_velocity_each_step) {
  struct Case {
    float drag, angular_drag;
  };
  for (Case c : {Case{0, 0}, Case{0.5f, 0.05f}, Case{2, 3}}) {
    RigidBody* box = body_box("Box", Vec3(0, 10, 0));
    box->set_use_gravity(false);
    box->drag = c.drag;
    box->angular_drag = c.angular_drag;
    box->set_velocity(Vec3(4, 0, 0));
    box->set_angular_velocity(Vec3(0, 2, 0));
    steps(10);
    // Each step multiplies the velocity by 1 / (1 + drag * dt), so ten steps give that factor to
    // the tenth power. With drag 2 it is (1 / 1.04)^10 = 0.676 and 4 m/s becomes 2.70; with drag 0
    // the factor is exactly 1. Angular drag follows the same rule on its own coefficient.
    const float k = std::pow(1.0f / (1.0f + c.drag * 0.02f), 10.0f);
    const float ka = std::pow(1.0f / (1.0f + c.angular_drag * 0.02f), 10.0f);
    EXPECT_NEAR(box->velocity().x, 4 * k, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(box->angular_velocity().y, 2 * ka, 1e-3f) << "angular drag " << c.angular_drag;
    // The next case builds its box at the same place, so this one has to go first or the two would
    // overlap and push each other.
    engine_->destroy(box->node());
  }
}

TEST_F(BodyTest, frozen_axes_do_not_move) {
  ground();
  RigidBody* box = body_box("Box", Vec3(0, 3, 0));
  // The velocity is set before the freeze so that set_constraints has moving components to clear.
  box->set_velocity(Vec3(2, 0, 1));
  box->set_constraints(kFreezePositionX | kFreezePositionY | kFreezeRotation);
  EXPECT_EQ(box->velocity(), Vec3(0, 0, 1));  // frozen components stop at once
  // At 1 kg this impulse would add 5 m/s on X and on Y. Both axes are frozen, so neither it nor
  // gravity may show, while the free Z axis still covers 1 m/s * 0.4 s = 0.4 m.
  box->add_impulse(Vec3(5, 5, 0));
  steps(20);
  EXPECT_NEAR(box->node().position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(box->node().position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(box->node().position().z, 0.4f, 1e-3f);
  box->set_constraints(kFreezeAll);
  EXPECT_EQ(box->velocity(), Vec3(0));
  steps(5);
  EXPECT_NEAR(box->node().position().z, 0.4f, 1e-3f);
  // Nothing pushes the box after the release: having stood still under a full freeze, it must
  // start falling on its own.
  box->set_constraints(kFreezeNone);
  steps(5);
  EXPECT_LT(box->node().position().y, 3.0f);  // gravity acts again
}

TEST_F(BodyTest, each_position_freeze_holds_its_own_axis) {
  struct Case {
    std::uint32_t freeze;
    int axis;
  } cases[] = {{kFreezePositionX, 0}, {kFreezePositionY, 1}, {kFreezePositionZ, 2}};
  for (const Case& c : cases) {
    // The boxes of all three cases stay in the scene, so each gets its own spot 10 m from the last
    // and cannot disturb the others.
    RigidBody* box =
        body_box("Box" + std::to_string(c.axis), Vec3(10.0f * static_cast<float>(c.axis), 20, 0));
    box->set_use_gravity(false);
    box->set_constraints(c.freeze);
    // Here the velocity comes after the freeze and includes the frozen axis, the opposite order to
    // the test above. Ten steps at 1 m/s move each free axis 0.2 m.
    box->set_velocity(Vec3(1, 1, 1));
    const Vec3 start = box->node().position();
    steps(10);
    const Vec3 moved = box->node().position() - start;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(moved[k], k == c.axis ? 0.0f : 0.2f, 1e-4f)
          << "freeze " << c.axis << ", axis " << k;
  }
}

TEST_F(BodyTest, the_centre_of_mass_is_the_volume_centre_until_set) {
  Node* root = scene_->create_node("Lever");
  root->set_local_position(Vec3(0, 10, 0));
  auto* rb = root->add<RigidBody>();
  rb->set_use_gravity(false);
  Node* big = static_box("Big", Vec3(2, 0, 0), Vec3(2, 2, 2), root);  // 8 m^3
  static_box("Small", Vec3(-2, 0, 0), Vec3(1, 1, 1), root);           // 1 m^3
  (void)big;
  steps(1);
  // Each collider weighs in by its volume at its own centre: (8 * 2 + 1 * -2) / 9 = 14 / 9, about
  // 1.56 along X.
  EXPECT_NEAR(rb->center_of_mass().x, (8 * 2.0f - 2.0f) / 9, 1e-4f);
  rb->set_center_of_mass(Vec3(0, -1, 0));
  steps(1);
  EXPECT_EQ(rb->center_of_mass(), Vec3(0, -1, 0));
  // The set centre is in the body's frame, so 1 m below a root at y = 10 is y = 9 in the world.
  EXPECT_NEAR(rb->world_center_of_mass().y, 9.0f, 1e-4f);
  // A push through the centre of mass does not turn the body.
  rb->add_force_at_position(Vec3(0, 0, 100), rb->world_center_of_mass());
  steps(5);
  EXPECT_NEAR(glm::length(rb->angular_velocity()), 0.0f, 1e-5f);
  EXPECT_NEAR(root->position().y, 10.0f, 1e-4f);
}

TEST_F(BodyTest, a_steady_force_accelerates_its_body_every_step_until_removed) {
  RigidBody* box = body_box("Box", Vec3(0, 10, 0), Vec3(1), 2);
  box->set_use_gravity(false);
  auto* f = box->node().add<SteadyForce>();
  f->force = Vec3(4, 0, 0);           // 2 m/s^2
  f->relative_force = Vec3(0, 0, 2);  // 1 m/s^2 along the body's own +Z
  // 50 steps make one second, so the speeds equal the accelerations. The box is not turned, which
  // is why its own +Z can be read on the world's Z.
  steps(50);
  EXPECT_NEAR(box->velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(box->velocity().z, 1.0f, 1e-3f);
  // Destroying the component ends the push but takes back no speed: with gravity off the box
  // coasts at 2 m/s, and the world no longer counts a force.
  engine_->destroy(*f);
  steps(10);
  EXPECT_NEAR(box->velocity().x, 2.0f, 1e-3f);
  EXPECT_EQ(world_->counts().forces, 0);
}

TEST_F(BodyTest, a_relative_force_turns_with_its_body) {
  // Turned 90 degrees to the right, the body's own +Z is the world's +X.
  RigidBody* box = body_box("Box", Vec3(0, 10, 0), Vec3(1), 2);
  box->set_use_gravity(false);
  box->node().set_local_euler_angles(Vec3(0, 90, 0));
  // With rotation frozen the box keeps its quarter turn, so the relative force points along world
  // +X for the whole second.
  box->set_constraints(kFreezeRotation);
  auto* f = box->node().add<SteadyForce>();
  f->relative_force = Vec3(0, 0, 2);  // 1 m/s^2
  steps(50);
  EXPECT_NEAR(box->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(box->velocity().z, 0.0f, 1e-3f);
  // A relative torque too: about the body's own +Y, which a quarter turn about Z lays along -X.
  RigidBody* wheel = body_box("Wheel", Vec3(5, 10, 0), Vec3(1), 2);
  wheel->set_use_gravity(false);
  wheel->node().set_local_euler_angles(Vec3(0, 0, 90));
  auto* t = wheel->node().add<SteadyForce>();
  t->relative_torque = Vec3(0, 1, 0);
  steps(5);
  const Vec3 w = wheel->angular_velocity();
  // Guards the division below, which would mean nothing for a wheel that had hardly begun to turn.
  // Only the direction is compared, so the wheel's inertia does not matter.
  ASSERT_GT(glm::length(w), 1e-3f);
  EXPECT_NEAR(w.x / glm::length(w), -1.0f, 1e-3f);
}

TEST_F(BodyTest, layers_that_the_matrix_keeps_apart_pass_through_each_other) {
  ground(9);
  RigidBody* ghost = body_box("Ghost", Vec3(0, 2, 0));
  ghost->node().set_layer(5);
  RigidBody* solid = body_box("Solid", Vec3(3, 2, 0));
  // Set as (5, 9) and read back as (9, 5): a pair has one setting whatever the order. Layer 5
  // against itself is a separate entry and stays on.
  world_->set_layer_collision(5, 9, false);
  EXPECT_FALSE(world_->layers_collide(9, 5));
  EXPECT_TRUE(world_->layers_collide(5, 5));
  steps(60);
  // 1.2 s of free fall is about 7 m, which takes the ghost from 2 to about -5, far past the
  // ground's 1 m thickness.
  EXPECT_LT(ghost->node().position().y, -3.0f);
  EXPECT_NEAR(solid->node().position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, an_interpolating_body_shows_a_pose_between_the_last_two_steps) {
  RigidBody* box = body_box("Box", Vec3(0, 10, 0));
  box->set_use_gravity(false);
  box->interpolate = true;
  box->set_velocity(Vec3(1, 0, 0));
  // Three steps at 1 m/s put the body at 0.06, while the node shows the step before, 0.04.
  steps(3);
  // At the end of a step the node shows the pose of the step before (a step behind the body).
  const float shown = box->node().position().x;
  EXPECT_NEAR(shown, 0.04f, 1e-4f);
  engine_->frame(0.01f);  // half a step: no step, the node moves half-way on
  EXPECT_NEAR(box->node().position().x, shown + 0.01f, 1e-4f);
  // The two half frames add up to one step: the body goes to 0.08 and the node shows 0.06. Were
  // the shown pose read back as a move of the node, the body would be thrown back.
  engine_->frame(0.01f);  // a step
  EXPECT_NEAR(box->node().position().x, shown + 0.02f, 1e-4f);
  EXPECT_NEAR(box->velocity().x, 1.0f, 1e-5f);  // writing the shown pose is no teleport
}

TEST_F(BodyTest, a_body_below_a_moving_body_moves_on_its_own) {
  for (bool interpolate : {false, true}) {
    // The first round's cart and ball stay in the scene, so the second round runs 20 m away.
    const float x = interpolate ? 20.0f : 0.0f;
    RigidBody* cart = body_box("Cart", Vec3(x, 10, 0));
    cart->set_use_gravity(false);
    cart->interpolate = interpolate;
    cart->set_velocity(Vec3(5, 0, 0));
    // The ball's node hangs under the cart's, but it has a RigidBody of its own, so the parent's
    // motion must not carry it along.
    Node* ball_node = scene_->create_node("Ball", &cart->node());
    ball_node->set_local_position(Vec3(0, 3, 0));
    auto* ball = ball_node->add<RigidBody>();
    ball->set_use_gravity(false);
    ball_node->add<SphereCollider>()->radius = 0.2f;
    // Frames of 1/60 s are shorter than the 0.02 s step, so some frames run no step at all. The
    // ball has to stay put in those too, when an interpolating cart still moves its node.
    for (int i = 0; i < 60; ++i) engine_->frame(1.0f / 60);
    SCOPED_TRACE(interpolate ? "interpolating parent" : "parent");
    EXPECT_GT(cart->node().position().x, x + 4);
    EXPECT_NEAR(ball_node->position().x, x, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 0, 1e-5f);
  }
}

}  // namespace
}  // namespace gw::test
