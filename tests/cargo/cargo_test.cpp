// Loads on the hook: which load a command reaches, connecting (hinge, layers, sling strip),
// releasing (fall force, layers), where a released load comes to rest, and the hinge following
// the hook's line point.
#include <cmath>

#include "tests/cargo/cargo_fixture.h"

namespace gw::test {
namespace {

class LoadTest : public CargoTest {
 protected:
  void SetUp() override {
    build_site();
    a_ = crate("CrateA", Vec3(0, 1, 0));
    b_ = crate("CrateB", Vec3(4, 1, 0));
    frames(20);  // the crates stand on the ground (static: no body until connected)
    hook_body();
    probe_finds(a_);
  }
  void press(const char* key_name) {
    input().press_key_for_one_frame(keys::named(key_name));
    frames(1);
    frames(1);  // the key goes up
  }
  static bool hanging(const CrateRig& c) { return !c.cargo->connectedS_Bool; }
  CrateRig a_, b_;
};

TEST_F(LoadTest, connecting_hangs_the_named_load_from_the_hook_body_on_a_hinge_about_up) {
  const Vec3 top = a_.root->position();
  const float d = hook_->hitSupportPlatform.distance;
  press("G");
  ASSERT_TRUE(hanging(a_));
  HingeJoint* hinge = a_.root->get<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->connected_body(), hook_node_->get<RigidBody>());
  EXPECT_EQ(hinge->axis, Vec3(0, 1, 0));
  EXPECT_EQ(hinge->anchor(), Vec3(0, d, 0));
  EXPECT_FALSE(hinge->auto_configure_connected_anchor());
  // Its own body, 50 kg with drag 2.
  RigidBody* body = a_.root->get<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass(), 50);
  EXPECT_EQ(body->drag, 2);
  // The load and its children on layer 8; the hook keeps the name; the indicator goes.
  EXPECT_EQ(a_.root->layer(), 8);
  for (Node* child : a_.root->children()) EXPECT_EQ(child->layer(), 8) << child->name();
  EXPECT_FALSE(hook_->nameSupportPaltform_Bool);
  EXPECT_FALSE(a_.cargo->blockKey);
  EXPECT_FALSE(connected_im_->enabled());
  // The other load ignored the key.
  EXPECT_FALSE(hanging(b_));
  EXPECT_EQ(b_.root->get<HingeJoint>(), nullptr);
  EXPECT_EQ(b_.root->layer(), 12);
  // It hangs where the hook holds it: the anchor is at the line point, so the hook lifts it.
  hook_node_->set_position(hook_node_->position() + Vec3(0, 1.5f, 0));
  frames(60);
  EXPECT_LT(glm::distance(a_.root->position() + Vec3(0, d, 0), line_point_->position()), 0.05f);
  EXPECT_NEAR(a_.root->position().y, top.y + 1.5f, 0.05f);
}

TEST_F(LoadTest, the_sling_strip_runs_from_the_hook_to_each_corner_and_back) {
  press("G");
  frames(5);
  auto* strip = line_point_->get<LineStrip>();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->points.size(), 8u);
  // The frame step drew it before physics moved anything further: compare with this frame's
  // poses by drawing once more.
  a_.cargo->LineRen();
  const Vec3 h = line_point_->position();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(strip->points[2 * i], h) << i;
    EXPECT_EQ(strip->points[2 * i + 1], a_.corners[i]->position()) << i;
  }
  EXPECT_EQ(strip->start_width, 0.04f);
  EXPECT_EQ(strip->end_width, 0.02f);
  EXPECT_EQ(strip->material().main_color(), (Color{0.1f, 0.1f, 0.1f, 1}));
}

TEST_F(LoadTest, a_command_reaches_only_the_named_load_while_the_crane_is_active_and_released) {
  // A stowed hook has no body: connecting would pin the load to the world in mid-air.
  const char* cases[] = {"a name no load has", "no name", "the truck is active", "no switcher",
                         "stowed hook"};
  for (int i = 0; i < 5; ++i) {
    const char* what = cases[i];
    if (i == 0) hook_->nameSupportPaltform = "Pallet9";
    if (i == 1) hook_->nameSupportPaltform.clear();
    if (i == 2) crane_canvas_->set_enabled(false);
    if (i == 3) a_.cargo->scriptM3 = nullptr;
    if (i == 4) engine_->destroy(*hook_node_->get<RigidBody>());
    frames(1);
    press("G");
    a_.cargo->bagla();
    frames(1);
    EXPECT_FALSE(hanging(a_)) << what;
    EXPECT_EQ(a_.root->get<HingeJoint>(), nullptr) << what;
    EXPECT_EQ(a_.root->layer(), 12) << what;
    EXPECT_EQ(line_point_->get<LineStrip>(), nullptr) << what;
    EXPECT_TRUE(a_.cargo->blockKey) << what;
    // Put things back.
    crane_canvas_->set_enabled(true);
    a_.cargo->scriptM3 = switcher_;
    hook_body();
    probe_finds(a_);
  }
  // The button works like the key.
  a_.cargo->bagla();
  frames(1);
  EXPECT_TRUE(hanging(a_));
}

TEST_F(LoadTest, connecting_with_no_hook_body_captured_does_nothing) {
  a_.cargo->ConnectedS();
  frames(1);
  EXPECT_FALSE(hanging(a_));
  EXPECT_EQ(a_.root->get<HingeJoint>(), nullptr);
  EXPECT_EQ(a_.root->get<RigidBody>(), nullptr);
}

TEST_F(LoadTest, releasing_drops_the_load_with_its_fall_force_back_on_the_free_layer) {
  press("G");
  frames(30);
  // The release needs the crane active and the name, like the connect.
  crane_canvas_->set_enabled(false);
  press("G");
  EXPECT_TRUE(hanging(a_));
  crane_canvas_->set_enabled(true);
  press("G");
  ASSERT_FALSE(hanging(a_));
  EXPECT_EQ(a_.root->get<HingeJoint>(), nullptr);
  EXPECT_EQ(line_point_->get<LineStrip>(), nullptr);
  auto* force = a_.root->get<SteadyForce>();
  ASSERT_NE(force, nullptr);
  EXPECT_EQ(force->force, Vec3(0, -0.02f, 0));
  EXPECT_NE(a_.root->get<RigidBody>(), nullptr);  // it keeps its body
  EXPECT_EQ(a_.root->layer(), 12);
  for (Node* child : a_.root->children()) EXPECT_EQ(child->layer(), 0) << child->name();
  EXPECT_TRUE(hook_->nameSupportPaltform_Bool);
  EXPECT_TRUE(a_.cargo->blockKey);
  // It falls back to the ground.
  frames(90);
  EXPECT_NEAR(a_.root->position().y, 1.0f, 0.05f);
  // Connecting again takes the fall force away and uses the body it has.
  RigidBody* body = a_.root->get<RigidBody>();
  press("G");
  EXPECT_TRUE(hanging(a_));
  EXPECT_EQ(a_.root->get<SteadyForce>(), nullptr);
  EXPECT_EQ(a_.root->get<RigidBody>(), body);
}

TEST_F(LoadTest, the_hinge_hangs_from_the_line_point_wherever_the_hook_carries_it) {
  press("G");
  frames(30);
  HingeJoint* hinge = a_.root->get<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_LT(glm::distance(hinge->connected_anchor(), Vec3(0, -0.3f, 0)), 1e-5f);
  // The line point moves on the hook: the connected anchor follows it in the hook body's frame.
  line_point_->set_local_position(Vec3(0.2f, -0.5f, 0.1f));
  hook_node_->set_position(Vec3(3, 7, 2));
  frames(60);
  EXPECT_LT(glm::distance(hinge->connected_anchor(), Vec3(0.2f, -0.5f, 0.1f)), 1e-5f);
  const Vec3 anchor_world = a_.root->transform_point(hinge->anchor());
  EXPECT_LT(glm::distance(anchor_world, line_point_->position()), 0.05f);
}

// Where a released load ends up, from a release 1.5 m above what is below it.
class RestTest : public LoadTest {
 protected:
  // Carries crate A over `at`, its bottom 1.5 m above `surface_y`, and releases it.
  void carry_and_release(Vec3 at, float surface_y) {
    press("G");
    frames(20);
    const float d = hook_->hitSupportPlatform.distance;
    hook_node_->set_position(Vec3(at.x, surface_y + 2.5f + d + 0.3f, at.z));
    frames(60);
    press("G");
  }
};

TEST_F(RestTest, a_load_released_over_a_platform_comes_to_rest_as_its_child_without_physics) {
  Node* p = platform("Platform", Vec3(0, 0, 8), 1.0f);
  frames(1);
  carry_and_release(Vec3(0, 0, 8), 1.0f);
  EXPECT_NE(a_.root->get<RigidBody>(), nullptr);  // falling
  frames(120);
  EXPECT_EQ(a_.root->parent(), p);  // a static surface: its own node
  EXPECT_EQ(a_.root->get<RigidBody>(), nullptr);
  EXPECT_EQ(a_.root->get<SteadyForce>(), nullptr);
  EXPECT_NEAR(a_.root->position().y, 2.0f, 0.05f);  // its top 1 m above the platform's
  // Connecting takes it off again with a new body, where it was.
  const Vec3 resting = a_.root->position();
  probe_finds(a_);
  input().press_key_for_one_frame(keys::named("G"));
  frames(1);
  EXPECT_TRUE(hanging(a_));
  EXPECT_EQ(a_.root->parent(), nullptr);
  EXPECT_LT(glm::distance(a_.root->position(), resting), 0.02f);
  ASSERT_NE(a_.root->get<RigidBody>(), nullptr);
  EXPECT_EQ(a_.root->get<RigidBody>()->mass(), 50);
}

TEST_F(RestTest, a_platform_without_a_rest_surface_below_leaves_the_load_falling) {
  // Tagged "Platform" but not on layer 11: the probe finds nothing, the load keeps its physics.
  platform("Block", Vec3(0, 0, 8), 1.0f, 0);
  frames(1);
  carry_and_release(Vec3(0, 0, 8), 1.0f);
  frames(120);
  EXPECT_TRUE(a_.cargo->onColTrailer_Bool);
  EXPECT_EQ(a_.root->parent(), nullptr);
  EXPECT_NE(a_.root->get<RigidBody>(), nullptr);
  EXPECT_NE(a_.root->get<SteadyForce>(), nullptr);
}

TEST_F(RestTest, a_hanging_load_over_a_rest_surface_is_never_fixed) {
  Node* p = platform("Platform", Vec3(0, 0, 8), 1.0f);
  frames(1);
  press("G");
  frames(20);
  // Lowered onto the platform while still on the hook.
  const float d = hook_->hitSupportPlatform.distance;
  hook_node_->set_position(Vec3(0, 2.0f + d + 0.3f - 0.05f, 8));
  frames(90);
  EXPECT_TRUE(a_.cargo->onColTrailer_Bool);
  EXPECT_TRUE(hanging(a_));
  EXPECT_NE(a_.root->parent(), p);
  EXPECT_NE(a_.root->get<RigidBody>(), nullptr);
  // Lifted off, the contact ends; released 1.5 m up it falls first and is fixed on landing.
  hook_node_->set_position(hook_node_->position() + Vec3(0, 1.5f, 0));
  frames(60);
  EXPECT_FALSE(a_.cargo->onColTrailer_Bool);
  press("G");
  ASSERT_FALSE(hanging(a_));
  EXPECT_EQ(a_.root->parent(), nullptr);
  EXPECT_GT(a_.root->position().y, 3.0f);
  frames(120);
  EXPECT_EQ(a_.root->parent(), p);
  EXPECT_NEAR(a_.root->position().y, 2.0f, 0.1f);  // fixed in the step it lands
}

TEST_F(RestTest, a_load_set_down_on_the_trailer_rides_with_it_and_stays_still_there) {
  TruckRig truck = make_truck(Vec3(0, 0.15f, -20));
  TrailerRig trailer = make_trailer(truck);
  frames(30);
  const Vec3 bed = trailer.bed->position();
  const float bed_top = bed.y + 0.15f;
  carry_and_release(Vec3(bed.x, 0, bed.z), bed_top);
  frames(120);
  ASSERT_EQ(a_.root->parent(), trailer.root);  // the body's node, not the bed's
  EXPECT_EQ(a_.root->get<RigidBody>(), nullptr);
  EXPECT_NEAR(a_.root->position().y, bed_top + 1.0f, 0.08f);
  // Still and finite for ten seconds.
  const Vec3 rest = a_.root->local_position();
  for (int s = 0; s < 10; ++s) {
    frames(60);
    const Vec3 p = a_.root->local_position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(glm::distance(p, rest), 1e-3f) << s;
  }
  // Towed: it moves with the trailer.
  input().press_key_for_one_frame(keys::named("C"));
  frames(60);
  ASSERT_NE(trailer.joint(), nullptr);
  const Vec3 before = a_.root->position();
  hold("Vertical", 1);
  frames(180);
  hold("Vertical", 0);
  EXPECT_GT(a_.root->position().z - before.z, 3.0f);
  EXPECT_LT(glm::distance(a_.root->local_position(), rest), 1e-3f);
}

}  // namespace
}  // namespace gw::test
