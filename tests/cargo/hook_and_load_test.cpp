// A load on the real hook of a small crane: found by the hook's probe, connected, lifted by the
// cable, released; and a stowed hook that forgets what it probed.
#include "engine/physics/steady_force.h"
#include "game/crane_site/cargo.h"
#include "tests/hook/hook_rig.h"

namespace gw::test {
namespace {

class HookAndLoadTest : public HookTest {
 protected:
  // A 1 m crate whose top is `below` under the line point, its origin on that top face.
  Cargo* crate_below(const std::string& name, float below) {
    const Vec3 p = line_point_->position();
    Node* n = node(name, nullptr, Vec3(p.x, p.y - below, p.z));
    n->set_layer(12);
    n->set_tag("Cargo");
    n->add<BoxCollider>()->center = Vec3(0, -0.5f, 0);
    auto* c = n->add<Cargo>();
    c->scriptM2 = hook_;
    c->scriptM3 = switcher_;
    c->connectedKey = keys::named("G");
    return c;
  }
  void tap(const char* k) {
    press(k);
    frames(2);
  }
};

TEST_F(HookAndLoadTest, a_load_found_by_the_probe_hangs_from_the_hook_and_rises_with_the_cable) {
  crane_on();
  hook_->OnHook();
  set_field(*hook_, "limitHookG", 1.0f);  // the cable wound 1 m down
  frames(60);
  Cargo* c = crate_below("Crate", 2.0f);
  // The ground under the crate: it rests on a block so that it stays put while free.
  Node* block = node("Block", nullptr, c->node().position() - Vec3(0, 1.5f, 0));
  block->add<BoxCollider>();
  frames(2);
  ASSERT_EQ(hook_->nameSupportPaltform, "Crate");
  EXPECT_TRUE(connected_im_->enabled());
  tap("G");
  ASSERT_FALSE(c->connectedS_Bool);
  EXPECT_EQ(c->node().get<HingeJoint>()->connected_body(), hook_node_->get<RigidBody>());
  EXPECT_FALSE(connected_im_->enabled());
  EXPECT_NE(line_point_->get<LineStrip>(), nullptr);
  // Stowing is refused while it hangs there.
  hook_->OnHook();
  frames(1);
  EXPECT_TRUE(hook_->released());
  // Winding up lifts it: the load follows the hook.
  frames(30);
  const float y0 = c->node().position().y;
  set_field(*hook_, "limitHookG", 0.0f);
  frames(120);
  EXPECT_NEAR(c->node().position().y, y0 + 1.0f, 0.1f);
  // Released, it falls back onto the block and is found by the probe again.
  tap("G");
  EXPECT_TRUE(c->connectedS_Bool);
  EXPECT_EQ(line_point_->get<LineStrip>(), nullptr);
  frames(120);
  EXPECT_NEAR(c->node().position().y, block->position().y + 0.5f + 1.0f, 0.05f);
}

TEST_F(HookAndLoadTest, a_stowed_hook_forgets_the_load_it_probed_and_connects_nothing) {
  crane_on();
  hook_->OnHook();
  frames(30);
  Cargo* c = crate_below("Crate", 2.0f);
  frames(2);
  ASSERT_EQ(hook_->nameSupportPaltform, "Crate");
  hook_->OnHook();  // at home: stowed
  frames(1);
  ASSERT_FALSE(hook_->released());
  EXPECT_EQ(hook_->nameSupportPaltform, "");
  EXPECT_FALSE(static_cast<bool>(hook_->hitSupportPlatform));
  tap("G");
  c->bagla();
  frames(2);
  EXPECT_TRUE(c->connectedS_Bool);
  EXPECT_EQ(c->node().get<HingeJoint>(), nullptr);
  EXPECT_EQ(c->node().get<RigidBody>(), nullptr);
}

}  // namespace
}  // namespace gw::test
