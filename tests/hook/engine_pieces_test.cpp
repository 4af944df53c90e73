// What the hook relies on in the engine: contacts between two bodies end when a joint forms
// between them, a kinematic body moved by script below a dynamic parent holds a joint made at run
// time, a component whose destroy was asked for is gone for get<>() at once, the layer matrix
// comes from scene files, and the cursor requests are recorded.
#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/physics/layer_matrix.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "game/register_all.h"
#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

using Lines = std::vector<std::string>;
using HookEngineTest = PhysicsTest;

TEST_F(HookEngineTest, a_contact_ends_with_an_exit_when_a_joint_forms_between_the_two_bodies) {
  ground();
  RigidBody* load = body_box("Load", Vec3(0, 0.5f, 0), Vec3(1), 50);
  RigidBody* hook = body_box("Hook", Vec3(0, 1.5f, 0), Vec3(0.5f), 20);
  auto* log = hook->node().add<EventLog>();
  steps(40);  // the hook rests on the load
  ASSERT_EQ(log->lines, Lines{"collision enter Load"});
  // The load is hung from the hook: linked bodies never touch, so the pair must end.
  auto* hinge = load->node().add<HingeJoint>();
  hinge->axis = Vec3(0, 1, 0);
  hinge->set_connected_body(hook);
  steps(3);
  ASSERT_TRUE(hinge->formed());
  EXPECT_EQ(log->lines, (Lines{"collision enter Load", "collision exit Load"}));
  // Taking the joint away lets them touch again.
  engine_->destroy(*hinge);
  steps(3);
  EXPECT_EQ(log->lines.size(), 3u);
  EXPECT_EQ(log->lines.back(), "collision enter Load");
}

TEST_F(HookEngineTest, a_kinematic_tip_moved_by_script_below_a_dynamic_carrier_holds_a_new_joint) {
  ground();
  // A heavy carrier resting on the ground, a boom tip below it moved by script.
  RigidBody* carrier = body_box("Carrier", Vec3(0, 0.5f, 0), Vec3(3, 1, 6), 12000);
  Node* tip = scene_->create_node("Tip", &carrier->node());
  tip->set_local_position(Vec3(0, 5, 0));
  auto* tip_body = tip->add<RigidBody>();
  tip_body->set_kinematic(true);
  tip->add<SphereCollider>()->radius = 0.2f;
  steps(10);
  // The hook, a dynamic body below the carrier too, joined to the tip at run time.
  Node* hook_node = scene_->create_node("Hook", &carrier->node());
  hook_node->set_local_position(Vec3(0, 3, 0));  // its anchor 1 m below the tip: at the limit
  auto* hook = hook_node->add<RigidBody>();
  hook->set_mass(20);
  hook->drag = 1.1f;
  hook_node->add<BoxCollider>()->size = Vec3(0.4f);
  auto* joint = hook_node->add<LinearJoint>();
  joint->x_motion = JointMotion::Locked;
  joint->y_motion = JointMotion::Limited;
  joint->z_motion = JointMotion::Locked;
  joint->set_connected_body(tip_body);
  joint->set_auto_configure_connected_anchor(false);
  joint->set_anchor(Vec3(0, 1, 0));
  joint->set_connected_anchor(Vec3(0, 0, 0));
  joint->linear_limit.limit = 1;
  steps(50);
  ASSERT_TRUE(joint->formed());
  // The hook hangs from the tip: its anchor 1 m below the tip, the hook 2 m below.
  EXPECT_NEAR(hook_node->position().y, tip->position().y - 2, 0.05f);
  // The script swings the tip 3 m sideways over 1 s; the hook follows it.
  for (int i = 0; i < 50; ++i) {
    tip->set_local_position(tip->local_position() + Vec3(0.06f, 0, 0));
    steps(1);
  }
  steps(150);  // the swing dies down (drag)
  EXPECT_NEAR(tip->position().x, 3, 0.01f);
  EXPECT_NEAR(tip_body->node().position().x, 3, 0.01f);
  EXPECT_NEAR(hook_node->position().x, 3, 0.3f);
  EXPECT_LT(glm::length(hook_node->transform_point(Vec3(0, 1, 0)) - tip->position()), 1.05f);
  EXPECT_NEAR(carrier->node().position().y, 0.5f, 0.05f);  // the carrier stayed put
}

TEST_F(HookEngineTest, a_component_whose_destroy_was_asked_for_is_gone_for_get_at_once) {
  RigidBody* box = body_box("Box", Vec3(0, 3, 0));
  Node* box_node = &box->node();
  struct Remover : Component {
    Ref<Node> target;
    bool found_after = true;
    bool handle_after = false;
    void on_frame() override {
      if (!target || !target->get<RigidBody>()) return;
      RigidBody* b = target->get<RigidBody>();
      Ref<RigidBody> handle = b;
      engine().destroy(*b);
      found_after = target->get<RigidBody>() != nullptr;
      handle_after = static_cast<bool>(handle);  // the object lives until the frame ends
    }
  };
  auto* r = scene_->create_node("Remover")->add<Remover>();
  r->target = box_node;
  steps(1);
  EXPECT_FALSE(r->found_after);
  EXPECT_TRUE(r->handle_after);
  EXPECT_EQ(box_node->get<RigidBody>(), nullptr);
  EXPECT_EQ(world_->counts().bodies, 0);
}

TEST(HookEngine, the_layer_matrix_comes_from_the_scene_file_and_ends_with_the_scene) {
  register_game_types();
  Engine engine;
  engine.set_physics(make_physics_world());
  const std::string text = R"({"nodes": [
      {"name": "Physics", "components": [{"type": "LayerCollisionMatrix",
                                          "ignore": [[8, 9], [12, 12]]}]}]})";
  engine.enter_scene(load_scene_json(engine, "m", text, "m.json"));
  PhysicsWorld* world = PhysicsWorld::of(engine);
  EXPECT_FALSE(world->layers_collide(8, 9));
  EXPECT_FALSE(world->layers_collide(9, 8));
  EXPECT_FALSE(world->layers_collide(12, 12));
  EXPECT_TRUE(world->layers_collide(8, 12));
  EXPECT_TRUE(world->layers_collide(0, 9));
  EXPECT_EQ(dump_path(engine, "Physics#LayerCollisionMatrix")["ignore"],
            nlohmann::json::parse("[[8, 9], [12, 12]]"));
  engine.destroy(*engine.find_path("Physics"));
  EXPECT_TRUE(world->layers_collide(8, 9));

  struct Bad {
    const char* ignore;
    const char* says;
  };
  const Bad bad[] = {{"[[8, 32]]", "a layer is 0 to 31"},
                     {"[[8]]", "expected a pair of layers"},
                     {"[8, 9]", "expected a pair of layers"},
                     {"{}", "expected a list of layer pairs"}};
  for (const Bad& b : bad) {
    const std::string file = std::string(R"({"nodes": [{"name": "P", "components": [)") +
                             R"({"type": "LayerCollisionMatrix", "ignore": )" + b.ignore + "}]}]}";
    try {
      load_scene_json(engine, "bad", file, "bad.json");
      ADD_FAILURE() << b.ignore << " was accepted";
    } catch (const SceneError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("/nodes/0/components/0/ignore"), std::string::npos) << msg;
      EXPECT_NE(msg.find(b.says), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    }
  }
}

TEST(HookEngine, cursor_requests_are_recorded_as_the_window_applies_them) {
  Services s;
  EXPECT_FALSE(s.cursor().locked);
  EXPECT_TRUE(s.cursor().visible);
  s.set_cursor_locked(true);
  s.set_cursor_visible(false);
  s.set_cursor_image("hand", Vec2(4, 2), CursorMode::ForceSoftware);
  EXPECT_TRUE(s.cursor().locked);
  EXPECT_FALSE(s.cursor().visible);
  EXPECT_EQ(s.cursor().image, "hand");
  EXPECT_EQ(s.cursor().hotspot, Vec2(4, 2));
  EXPECT_EQ(s.cursor().mode, CursorMode::ForceSoftware);
  EXPECT_EQ(s.cursor().changes, 3);
}

}  // namespace
}  // namespace gw::test
