// Physics settings in scene files: what they set, what the dump shows, and what a bad value says.
#include <gtest/gtest.h>

#include "engine/serial/scene_file.h"
#include "game/register_all.h"
#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

// The nodes hang in a chain: Load is hinged to Hook, and Hook is joined to the kinematic Anchor. A
// connected_body is given as a node's name, and the test expects it to resolve to that node's
// RigidBody.
const char* kScene = R"({"nodes": [
  {"name": "Anchor", "position": [0, 5, 0],
   "components": [{"type": "RigidBody", "is_kinematic": true}, {"type": "SphereCollider", "radius": 0.3}]},
  {"name": "Hook", "position": [0, 3, 0], "layer": 8,
   "components": [
     {"type": "RigidBody", "mass": 20, "drag": 1.1, "constraints": ["FreezeRotationY", "FreezePositionX"]},
     {"type": "CapsuleCollider", "height": 2, "radius": 0.25, "direction": "Z"},
     {"type": "LinearJoint", "connected_body": "Anchor", "auto_configure_connected_anchor": false,
      "anchor": [0, 2.39, 0], "connected_anchor": [0, -0.5, 0.06],
      "x_motion": "Locked", "y_motion": "Limited", "z_motion": "Locked", "angular_y_motion": "Locked",
      "linear_limit": {"limit": 3, "bounciness": 0, "contact_distance": 0}},
     {"type": "SteadyForce", "force": [0, -0.01, 0]}]},
  {"name": "Load", "position": [0, 1, 0],
   "components": [
     {"type": "RigidBody"}, {"type": "CylinderCollider"},
     {"type": "HingeJoint", "connected_body": "Hook", "axis": [0, 1, 0], "use_motor": true,
      "motor": {"target_velocity": 30, "force": 50, "free_spin": false}}]}
]})";

// The settings are read straight after loading, before any frame runs, so they show what the file
// set and not what the simulation made of it. The joints and the dump are checked after the
// frames.
TEST(PhysicsSceneFields, scene_files_set_bodies_colliders_joints_and_forces) {
  register_game_types();
  Engine engine;
  engine.set_physics(make_physics_world());
  Scene& s = engine.enter_scene(load_scene_json(engine, "fields", kScene, "test"));
  Node* hook = s.find_path("Hook");
  auto* body = hook->get<RigidBody>();
  EXPECT_EQ(body->mass(), 20);
  EXPECT_FLOAT_EQ(body->drag, 1.1f);
  EXPECT_EQ(body->constraints(), kFreezeRotationY | kFreezePositionX);
  auto* joint = hook->get<LinearJoint>();
  EXPECT_EQ(joint->connected_body(), s.find_path("Anchor")->get<RigidBody>());
  EXPECT_EQ(joint->connected_anchor(), Vec3(0, -0.5f, 0.06f));
  EXPECT_EQ(joint->y_motion, JointMotion::Limited);
  EXPECT_EQ(joint->linear_limit.limit, 3);
  auto* hinge = s.find_path("Load")->get<HingeJoint>();
  EXPECT_TRUE(hinge->use_motor);
  EXPECT_EQ(hinge->motor.target_velocity, 30);
  EXPECT_EQ(s.find_path("Hook")->get<CapsuleCollider>()->direction, ShapeAxis::Z);
  // Five frames of 0.02 s give the physics world time to form both joints, which formed() reports
  // below.
  for (int i = 0; i < 5; ++i) engine.frame(0.02f);
  EXPECT_TRUE(joint->formed());
  EXPECT_TRUE(hinge->formed());
  const nlohmann::json dump = dump_component(*body);
  // The file lists FreezeRotationY first, yet the dump must give FreezePositionX first: JSON
  // arrays compare in order, so this also pins the order of the dump. The extra parentheses keep
  // the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(dump["constraints"], (nlohmann::json{"FreezePositionX", "FreezeRotationY"}));
  EXPECT_TRUE(dump["velocity"].is_array());
  EXPECT_EQ(dump_component(*joint)["formed"], true);
}

TEST(PhysicsSceneFields, bad_values_name_the_field_and_the_reason) {
  register_game_types();
  Engine engine;
  struct Case {
    const char* component;
    const char* message;
  };
  // Each message is only a part of the expected error text, so the wording around it may change
  // without breaking the test.
  const Case cases[] = {
      {R"({"type": "RigidBody", "constraints": ["FreezeEverything"]})", "unknown freeze"},
      {R"({"type": "LinearJoint", "x_motion": "Loose"})", "x_motion"},
      {R"({"type": "HingeJoint", "motor": {"speed": 3}})", "unknown setting \"speed\""},
      {R"({"type": "HingeJoint", "connected_body": "Nowhere"})", "no node at \"Nowhere\""},
      {R"({"type": "Wheel", "radius": "big"})", "expected a number"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"nodes": [{"name": "N", "components": [)") + c.component + "]}]}";
    // ADD_FAILURE does not end the test, so the remaining cases still run when one bad value is
    // accepted. An exception of another type than SceneError is not caught here and fails the
    // test.
    try {
      load_scene_json(engine, "bad", text, "bad.json");
      ADD_FAILURE() << "accepted " << c.component;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The last argument of load_scene_json, the source name, must appear in the error beside the
      // reason.
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gw::test
