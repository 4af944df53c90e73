// Contact and trigger events: each pair once when it begins and once when it ends, on the
// components of both objects (and of a collider's body); removal at run time, also from inside
// a callback.
#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

using Lines = std::vector<std::string>;

class EventsTest : public PhysicsTest {
 protected:
  // The base constructor has already built the engine and entered the scene, so the ground can be
  // added here. Its log gives each test the other side's view of the same contacts.
  void SetUp() override {
    ground_ = ground();
    ground_log_ = ground_->add<EventLog>();
  }
  Node* ground_ = nullptr;
  EventLog* ground_log_ = nullptr;
};

TEST_F(EventsTest, a_landing_reports_one_enter_to_both_sides_and_lifting_off_one_exit) {
  RigidBody* box = body_box("Box", Vec3(0, 1.5f, 0), Vec3(1), 3);
  auto* log = box->node().add<EventLog>();
  steps(60);  // falls 1 m, lands, rests
  // The whole list is compared, so the many steps of resting contact after the landing must add no
  // further line.
  EXPECT_EQ(log->lines, Lines{"collision enter Ground"});
  EXPECT_EQ(ground_log_->lines, Lines{"collision enter Box"});
  // The collision names the other side's body: null for the box, since the ground has no
  // RigidBody, and the box for the ground.
  EXPECT_EQ(log->last.rigidbody, nullptr);
  EXPECT_EQ(ground_log_->last.rigidbody, box);
  EXPECT_EQ(ground_log_->last.this_collider, ground_->get<BoxCollider>());
  // A fall of 1 m ends at sqrt(2 * 9.81 * 1) = 4.43 m/s, and the sign is downward as the box sees
  // it.
  EXPECT_LT(log->last.relative_velocity.y, -3.0f);  // hit at about 4.4 m/s
  ASSERT_GT(log->last.contact_count, 0);
  EXPECT_NEAR(log->last.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_GT(log->last.contacts[0].normal.y, 0.9f);  // toward the receiver
  EXPECT_LT(ground_log_->last.contacts[0].normal.y, -0.9f);
  // Lifting the box by its node separates the pair without a bounce, and two steps are too few for
  // it to fall back and enter again.
  box->node().set_position(Vec3(0, 3, 0));
  steps(2);
  EXPECT_EQ(log->lines, (Lines{"collision enter Ground", "collision exit Ground"}));
  EXPECT_EQ(ground_log_->lines, (Lines{"collision enter Box", "collision exit Box"}));
}

TEST_F(EventsTest, a_collider_below_a_body_reports_to_its_own_node_and_to_the_body) {
  Node* cart = scene_->create_node("Cart");
  cart->set_local_position(Vec3(0, 1, 0));
  cart->add<RigidBody>();
  auto* body_log = cart->add<EventLog>();
  // The cart has no collider of its own, so its only contact comes through this child, whose lower
  // face starts 0.5 m above the ground.
  Node* wheel = static_box("Bumper", Vec3(0, -0.4f, 0), Vec3(1, 0.2f, 1), cart);
  auto* part_log = wheel->add<EventLog>();
  steps(60);
  EXPECT_EQ(body_log->lines, Lines{"collision enter Ground"});
  EXPECT_EQ(part_log->lines, Lines{"collision enter Ground"});
  // The ground is told the node that carries the collider, not the body's node, so it hears
  // "Bumper" and not "Cart", and only once although two logs on the other side heard the contact.
  EXPECT_EQ(ground_log_->lines, Lines{"collision enter Bumper"});
}

TEST_F(EventsTest, a_body_passing_through_a_trigger_enters_and_leaves_it_once) {
  Node* gate = static_box("Gate", Vec3(0, 5, 0), Vec3(3, 1, 3));
  gate->get<BoxCollider>()->is_trigger = true;
  auto* gate_log = gate->add<EventLog>();
  RigidBody* ball = body_box("Ball", Vec3(0, 8, 0), Vec3(0.5f));
  auto* ball_log = ball->node().add<EventLog>();
  // The ball drops through the gate between y = 5.5 and 4.5 and needs about 1.3 s to reach the
  // ground, so 2.4 s cover the whole passage and the landing.
  steps(120);
  EXPECT_EQ(gate_log->lines, (Lines{"trigger enter Ball", "trigger exit Ball"}));
  EXPECT_EQ(ball_log->lines,
            (Lines{"trigger enter Gate", "trigger exit Gate", "collision enter Ground"}));
  EXPECT_NEAR(ball->node().position().y, 0.25f, 0.03f);  // a trigger holds nothing up
}

TEST_F(EventsTest, a_trigger_on_a_body_reports_static_scenery_it_touches) {
  RigidBody* probe = body_box("Probe", Vec3(0, 1, 0), Vec3(1));
  // The sensor spans y = -0.15 to 0.35 and so overlaps the ground from the start, while the
  // probe's own box still has 0.5 m to fall. That fixes the order of the two lines. The log sits
  // on the probe, so the trigger's event has to reach the body's node.
  Node* sensor = static_box("Sensor", Vec3(0, -0.9f, 0), Vec3(0.5f, 0.5f, 0.5f), &probe->node());
  sensor->get<BoxCollider>()->is_trigger = true;
  auto* log = probe->node().add<EventLog>();
  steps(60);
  EXPECT_EQ(log->lines, (Lines{"trigger enter Ground", "collision enter Ground"}));
}

TEST_F(EventsTest, a_disabled_hook_owner_and_components_without_hooks_hear_nothing) {
  RigidBody* box = body_box("Box", Vec3(0, 1.5f, 0));
  auto* log = box->node().add<EventLog>();
  // Disabling the log silences only this receiver; the ground's log still gets its line for the
  // same landing.
  log->set_enabled(false);
  steps(60);
  EXPECT_TRUE(log->lines.empty());
  EXPECT_EQ(ground_log_->lines, Lines{"collision enter Box"});
}

// Removes a collider of the other side from inside the enter callback.
class Breaker : public Component {
 public:
  void on_collision_enter(const Collision& c) override {
    ++enters;
    // This runs while the step's events are still being delivered, so the pairs of that collider
    // must be dropped without upsetting the delivery.
    c.collider->set_enabled(false);
  }
  void on_collision_exit(const Collision&) override { ++exits; }
  int enters = 0, exits = 0;
};

TEST_F(EventsTest, a_collider_taken_away_ends_its_pairs_without_an_event) {
  // Both boxes start on the ground and touch it in the same step. The test relies on A's enter
  // being delivered before B's, so that the ground is already disabled when B's turn comes.
  RigidBody* a = body_box("A", Vec3(-2, 0.5f, 0));
  RigidBody* b = body_box("B", Vec3(2, 0.5f, 0));
  auto* breaker = a->node().add<Breaker>();
  auto* log_b = b->node().add<EventLog>();
  steps(30);
  EXPECT_EQ(breaker->enters, 1);
  EXPECT_FALSE(ground_->get<BoxCollider>()->enabled());
  // B's enter of the same step was still to come when the ground went: it is dropped too.
  steps(30);
  // A pair ended by disabling its collider gives no exit, unlike one ended by moving apart.
  EXPECT_EQ(breaker->exits, 0);
  EXPECT_TRUE(log_b->lines.empty());
  EXPECT_LT(a->node().position().y, 0.0f);  // nothing holds them up any more
  EXPECT_LT(b->node().position().y, 0.0f);
}

TEST_F(EventsTest, attaching_and_removing_at_run_time_leaves_nothing_behind) {
  // One step first, so that the ground is already counted in the baseline.
  steps(1);
  const PhysicsWorld::Counts base = world_->counts();
  ASSERT_EQ(base.colliders, 1);  // the ground
  // Three rounds, so that anything left behind adds up in the final counts.
  for (int round = 0; round < 3; ++round) {
    RigidBody* a = body_box("A", Vec3(0, 2, 0));
    RigidBody* b = body_box("B", Vec3(0, 4, 0));
    // Kept because `a` is destroyed below while its node lives on.
    Node* a_node = &a->node();
    static_box("Part", Vec3(0, 0.6f, 0), Vec3(0.3f), &a->node());
    auto* hinge = b->node().add<HingeJoint>();
    hinge->set_connected_body(a);
    b->node().add<SteadyForce>()->force = Vec3(1, 0, 0);
    auto* wheel_node = scene_->create_node("Wheel", &a->node());
    wheel_node->add<Wheel>();
    steps(20);
    EXPECT_TRUE(hinge->formed());
    EXPECT_EQ(world_->counts().bodies, base.bodies + 2);
    EXPECT_EQ(world_->counts().constraints, base.constraints + 1);
    // The connected body goes first: the joint breaks and its handle reads empty.
    Ref<RigidBody> gone(a);
    // Only the RigidBody goes; its node, colliders and children stay until a_node is destroyed.
    engine_->destroy(*a);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(hinge->formed());
    // The broken hinge forms again within these steps, now against the world, because its
    // connected body reads null.
    steps(2);
    EXPECT_EQ(hinge->connected_body(), nullptr);
    EXPECT_TRUE(hinge->formed());  // an empty connected body is the world
    // Takes the child nodes along, and with them the part's collider and the wheel.
    engine_->destroy(*a_node);
    engine_->destroy(b->node());
    steps(2);
  }
  const PhysicsWorld::Counts end = world_->counts();
  EXPECT_EQ(end.bodies, base.bodies);
  EXPECT_EQ(end.colliders, base.colliders);
  EXPECT_EQ(end.objects, base.objects);
  EXPECT_EQ(end.constraints, base.constraints);
  EXPECT_EQ(end.wheels, base.wheels);
  EXPECT_EQ(end.forces, base.forces);
}

TEST_F(EventsTest, a_collider_removed_from_a_body_is_gone_from_its_shape_at_once) {
  RigidBody* cart = body_box("Cart", Vec3(0, 0.5f, 0), Vec3(1), 10);
  Node* mast = static_box("Mast", Vec3(0, 1.5f, 0), Vec3(0.2f, 2, 0.2f), &cart->node());
  steps(20);
  RayHit hit;
  // The mast reaches from y = 1 to 3, so the ray from y = 5 meets it first. The hit names the
  // collider's node although the shape belongs to the cart's body.
  ASSERT_TRUE(world_->raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.node(), mast);
  engine_->destroy(*mast->get<BoxCollider>());
  // No step runs between the removal and this ray, so the body's shape must already be without the
  // mast. The ray now reaches the cart's top at y = 1, 4 m down.
  ASSERT_TRUE(world_->raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.node(), &cart->node());
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
  steps(20);
  EXPECT_NEAR(cart->node().position().y, 0.5f, 0.03f);
}

TEST_F(EventsTest, destroys_requested_in_a_frame_happen_at_its_end) {
  RigidBody* box = body_box("Box", Vec3(0, 0.5f, 0));
  Node* box_node = &box->node();
  steps(5);
  // Inside a frame the removal waits for step 10; until then the body is still simulated.
  struct Destroyer : Component {
    // A handle instead of a pointer: once the body is gone it reads empty, and on_frame returns
    // early in later frames.
    Ref<RigidBody> target;
    bool seen_alive = false;
    void on_frame() override {
      if (!target) return;
      engine().destroy(*target);
      // Read right after the request, to show that destroy() only queues the removal while a frame
      // is running.
      seen_alive = target->simulated();
    }
  };
  auto* d = scene_->create_node("D")->add<Destroyer>();
  d->target = box;
  steps(1);
  EXPECT_TRUE(d->seen_alive);
  // Looked up through the saved node, since `box` itself no longer points to a live component.
  EXPECT_EQ(box_node->get<RigidBody>(), nullptr);
  EXPECT_EQ(world_->counts().bodies, 0);
  steps(3);  // its collider is static scenery now
  // The ground and the box's collider: destroying the RigidBody left the collider on its node.
  EXPECT_EQ(world_->counts().colliders, 2);
}

}  // namespace
}  // namespace gw::test
