#pragma once
// Small crane-site levels built in code: a target zone (a trigger box with the delivery goal and
// the marker colours), loads moved in and out as kinematic bodies, a trailer with its bed, level
// objects under a LevelLoader with a success screen, and scenes the engine reloads by name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/kits/analytics_kit.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/missions/kargosistem1.h"
#include "game/missions/target_change_color.h"
#include "game/services/analytics_control.h"

namespace gw::test {

using Lines = std::vector<std::string>;

class LevelsTest : public ::testing::Test {
 protected:
  LevelsTest() {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    log().clear();
  }

  SaveStore& store() { return engine_->store(); }

  // Enters an empty scene named `name` (the first scene of a test).
  Scene& enter(const std::string& name = "site") {
    scene_ = &engine_->enter_scene(std::make_unique<Scene>(name));
    return *scene_;
  }

  Node* node(const std::string& name, Node* parent = nullptr, Vec3 at = Vec3(0)) {
    Node* n = scene_->create_node(name, parent);
    n->set_local_position(at);
    return n;
  }

  // An analytics component on its own root node.
  analyticsControl* analytics(const std::string& name = "Analytics") {
    return node(name)->add<analyticsControl>();
  }

  struct Zone {
    Node* node = nullptr;
    kargosistem1* goal = nullptr;
    targetChangeColor* marker = nullptr;
    MeshRenderer* paint = nullptr;  // the marker mesh
    Node* finish = nullptr;
  };
  // A 4 x 2 x 4 m target zone centred at (0, 1, 0), requiring `required` loads; its finish
  // object starts hidden.
  Zone zone(int required) {
    Zone z;
    z.node = node("Zone", nullptr, Vec3(0, 1, 0));
    auto* box = z.node->add<BoxCollider>();
    box->size = Vec3(4, 2, 4);
    box->is_trigger = true;
    z.finish = node("Finish");
    z.finish->set_active(false);
    z.goal = z.node->add<kargosistem1>();
    z.goal->kargosayisi = required;
    z.goal->finish = z.finish;
    Node* m = node("Marker", z.node);
    z.paint = m->add<MeshRenderer>();
    z.paint->material().set_main_color(Color{0.5f, 0.5f, 0.5f, 1});
    z.marker = z.node->add<targetChangeColor>();
    z.marker->_rend = {z.paint};
    return z;
  }

  // A 1 m kinematic load tagged `tag`, outside the zone at x = 10.
  Node* load(const std::string& name, const std::string& tag, Vec3 at = Vec3(10, 1, 0)) {
    Node* n = node(name, nullptr, at);
    n->set_tag(tag);
    auto* body = n->add<RigidBody>();
    body->set_kinematic(true);
    n->add<BoxCollider>();
    return n;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60);
  }
  // Moves `n` to `at` and lets two physics steps report it.
  void move(Node* n, Vec3 at) {
    n->set_position(at);
    frames(3);
  }
  static Vec3 inside() { return Vec3(0, 1, 0); }
  static Vec3 outside() { return Vec3(10, 1, 0); }

  static Lines events() {
    Lines out;
    for (const ProgressionEvent& e : analytics_kit().events())
      out.push_back(std::string(progression_status_name(e.status)) + " " + e.name);
    return out;
  }
  static int log_count(const std::string& line) {
    int n = 0;
    for (const std::string& l : log().lines()) n += l == line;
    return n;
  }

  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

}  // namespace gw::test
