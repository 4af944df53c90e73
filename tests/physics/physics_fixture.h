#pragma once
// A plain engine with the physics world installed and an entered empty scene, plus builders for
// the bodies, colliders and recorders the physics tests use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/steady_force.h"
#include "engine/physics/wheel.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw::test {

// Writes every physics event it receives as one line: "collision enter Ground", ...
class EventLog : public Component {
 public:
  std::vector<std::string> lines;
  Collision last;
  void on_collision_enter(const Collision& c) override {
    lines.push_back("collision enter " + c.node->name());
    last = c;
  }
  void on_collision_exit(const Collision& c) override {
    lines.push_back("collision exit " + c.node->name());
  }
  void on_trigger_enter(Collider& other) override {
    lines.push_back("trigger enter " + other.node().name());
  }
  void on_trigger_exit(Collider& other) override {
    lines.push_back("trigger exit " + other.node().name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { start_afresh(); }

  // A new engine with an empty scene and its own physics world (for a table of cases that each
  // start from nothing).
  void start_afresh() {
    engine_ = std::make_unique<Engine>();
    engine_->set_physics(make_physics_world());
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("physics"));
    world_ = PhysicsWorld::of(*engine_);
  }

  // A static box, `size` metres, centred at `position`.
  Node* static_box(const std::string& name, Vec3 position, Vec3 size, Node* parent = nullptr) {
    Node* n = scene_->create_node(name, parent);
    n->set_local_position(position);
    n->set_local_scale(size);
    n->add<BoxCollider>();
    return n;
  }
  // Flat ground whose top is at y = 0.
  Node* ground(int layer = 0) {
    Node* g = static_box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    g->set_layer(layer);
    return g;
  }
  // A dynamic box body of `mass` kg.
  RigidBody* body_box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), float mass = 1) {
    Node* n = scene_->create_node(name);
    n->set_local_position(position);
    auto* rb = n->add<RigidBody>();
    rb->set_mass(mass);
    auto* c = n->add<BoxCollider>();
    c->size = size;
    return rb;
  }
  // Fixed steps: one per frame of 0.02 s.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(0.02f);
  }

  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace gw::test
