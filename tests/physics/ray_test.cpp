// Ray casts: the closest collider on a layer of the mask within the distance; triggers are never
// hit; a stored hit reads an empty collider once the collider is gone.
#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

class RayTest : public PhysicsTest {
 protected:
  // Three thin plates below the origin: layer 1 at y = -1, layer 2 at y = -2, layer 3 at y = -3,
  // and a trigger plate at y = -0.5.
  void SetUp() override {
    for (int layer = 1; layer <= 3; ++layer) {
      Node* n = static_box("Plate" + std::to_string(layer), Vec3(0, -float(layer) - 0.05f, 0),
                           Vec3(4, 0.1f, 4));
      n->set_layer(layer);
    }
    Node* t = static_box("Trigger", Vec3(0, -0.5f, 0), Vec3(4, 0.1f, 4));
    t->get<BoxCollider>()->is_trigger = true;
  }
};

TEST_F(RayTest, the_closest_collider_on_the_mask_within_the_distance_is_hit) {
  struct Case {
    std::uint32_t mask;
    float max_distance;
    const char* hit;  // nullptr: a miss
    float distance;
  };
  const Case cases[] = {
      {kAllLayers, 10, "Plate1", 1.0f},
      {1u << 2, 10, "Plate2", 2.0f},
      {(1u << 2) | (1u << 3), 10, "Plate2", 2.0f},
      {1u << 3, 10, "Plate3", 3.0f},
      {1u << 0, 10, nullptr, 0},       // nothing on layer 0 (the trigger does not count)
      {1u << 3, 2.9f, nullptr, 0},     // Plate3 lies beyond the distance
      {kAllLayers, 0.9f, nullptr, 0},  // nothing within 0.9
  };
  for (const Case& c : cases) {
    RayHit hit;
    const bool got =
        world_->raycast(Vec3(0.5f, 0, 0.5f), Vec3(0, -2, 0), c.max_distance, hit, c.mask);
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " distance " << c.max_distance);
    if (!c.hit) {
      EXPECT_FALSE(got);
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.node()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.y, -c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
}

TEST_F(RayTest, a_static_collider_is_found_where_its_node_and_centre_put_it_after_a_step) {
  Node* slab = scene_->create_node("Slab");
  slab->set_local_position(Vec3(20, -1, 0));
  slab->add<BoxCollider>()->size = Vec3(2, 0.2f, 2);
  struct Case {
    Vec3 node_at;
    float center_y;
    float distance;  // from (20, 0, 0) down to the slab's top
  } cases[] = {
      {Vec3(20, -1, 0), 0, 0.9f},     // where it was made
      {Vec3(20, -2, 0), 0, 1.9f},     // the node moved down
      {Vec3(20, -2, 0), 0.5f, 1.4f},  // then the centre moved up
      {Vec3(20, -2, 0), 0.5f, 1.4f},  // nothing changed
      {Vec3(20, -1, 0), 0.5f, 0.4f},  // the node moved back, the centre kept
  };
  for (const Case& c : cases) {
    slab->set_local_position(c.node_at);
    slab->get<BoxCollider>()->center = Vec3(0, c.center_y, 0);
    steps(1);
    RayHit hit;
    ASSERT_TRUE(world_->raycast(Vec3(20, 0, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.node(), slab);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.node_at.y << ", " << c.center_y;
  }
}

TEST(PhysicsWorldOf, only_a_physics_world_is_the_engines_world) {
  // A stepper of another kind (a replay, a stub) is no physics world: probes find nothing.
  struct OtherStepper final : PhysicsStepper {
    void sync_from_nodes() override {}
    void step(float) override {}
    void sync_to_nodes_and_dispatch() override {}
  };
  Engine engine;
  EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
  engine.set_physics(std::make_unique<OtherStepper>());
  EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
  auto world = make_physics_world();
  PhysicsStepper* installed = world.get();
  engine.set_physics(std::move(world));
  EXPECT_EQ(PhysicsWorld::of(engine), installed);
}

TEST_F(RayTest, each_collider_of_a_body_is_tested_with_its_own_layer) {
  Node* root = scene_->create_node("Crate");
  root->set_local_position(Vec3(10, 0, 0));
  root->add<RigidBody>()->set_kinematic(true);
  Node* top = static_box("Lid", Vec3(0, 0.5f, 0), Vec3(1, 0.2f, 1), root);
  top->set_layer(8);
  static_box("Base", Vec3(0, -0.5f, 0), Vec3(1, 0.2f, 1), root);
  RayHit hit;
  ASSERT_TRUE(world_->raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), 10, hit, ~(1u << 8)));
  EXPECT_EQ(hit.node()->name(), "Base");
  EXPECT_EQ(hit.rigidbody(), root->get<RigidBody>());
  ASSERT_TRUE(world_->raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), 10, hit, 1u << 8));
  EXPECT_EQ(hit.node()->name(), "Lid");
  // A layer set at run time counts at once.
  top->set_layer(0);
  EXPECT_FALSE(world_->raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), 10, hit, 1u << 8));
}

TEST_F(RayTest, degenerate_rays_hit_nothing_and_a_kept_hit_outlives_its_collider) {
  RayHit hit;
  EXPECT_FALSE(world_->raycast(Vec3(0), Vec3(0), 10, hit));
  EXPECT_FALSE(world_->raycast(Vec3(0), Vec3(0, -1, 0), 0, hit));
  EXPECT_FALSE(world_->raycast(Vec3(0), Vec3(0, -1, 0), std::nanf(""), hit));
  // A negative distance does not turn the ray round (the plates lie above this origin).
  EXPECT_FALSE(world_->raycast(Vec3(0.5f, -5, 0.5f), Vec3(0, -1, 0), -10, hit));
  ASSERT_TRUE(raycast(Vec3(0.5f, 0, 0.5f), Vec3(0, -1, 0), hit));  // the running engine's world
  engine_->destroy(*hit.node());
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.node(), nullptr);
  RayHit next;
  ASSERT_TRUE(world_->raycast(Vec3(0.5f, 0, 0.5f), Vec3(0, -1, 0), 10, next));
  EXPECT_EQ(next.node()->name(), "Plate2");
}

TEST_F(RayTest, moving_bodies_are_found_where_the_last_step_left_them) {
  RigidBody* ball = body_box("Ball", Vec3(20, 5, 0));
  ball->set_use_gravity(false);
  ball->set_velocity(Vec3(0, 0, 10));
  steps(10);  // 2 m on
  RayHit hit;
  EXPECT_FALSE(world_->raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), 20, hit));
  ASSERT_TRUE(world_->raycast(Vec3(20, 10, 2), Vec3(0, -1, 0), 20, hit));
  EXPECT_EQ(hit.node()->name(), "Ball");
}

}  // namespace
}  // namespace gw::test
