#pragma once
// Loads built in code: the switcher with the crane's canvas, a hook body held where the test puts
// it (the hook component itself stays stowed: it only offers the probe result and its line point),
// crates whose origin is their top face, a platform and the test trailer.
#include <string>

#include "engine/physics/joints.h"
#include "engine/physics/steady_force.h"
#include "game/crane_site/cargo.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_hook.h"
#include "tests/cargo/trailer_fixture.h"

namespace gw::test {

struct CrateRig {
  Node* root = nullptr;
  Cargo* cargo = nullptr;
  Node* corners[4] = {};
  Node* visual = nullptr;  // a direct child (layer changes)
};

class CargoTest : public TrailerTest {
 protected:
  void build_site() {
    ground();
    Node* canvas = node("CanvasCompact", nullptr);
    crane_canvas_ = canvas->add<UiCanvas>();
    switcher_ = node("Menu", nullptr)->add<MenuSceneSym>();
    switcher_->canvasCompact = crane_canvas_;
    hook_node_ = node("Hook", nullptr, Vec3(0, 6, 0));
    hook_ = hook_node_->add<OrvCompactHook>();
    line_point_ = node("LinePoint", hook_node_, Vec3(0, -0.3f, 0));
    hook_->pointLineHook = line_point_;
    connected_im_ = image("Connected", canvas);
    hook_->connectedIm = connected_im_;
  }
  // The released hook's body: kinematic, so that it stays where the test moves it.
  RigidBody* hook_body() {
    if (auto* b = hook_node_->get<RigidBody>()) return b;
    auto* b = hook_node_->add<RigidBody>();
    b->set_mass(20);
    b->set_kinematic(true);
    Node* ball = node("Ball", hook_node_);
    ball->set_local_scale(Vec3(0.3f));
    ball->add<SphereCollider>();
    return b;
  }
  // A 1 m crate whose origin is its top face, on layer 12, tagged "Cargo".
  CrateRig crate(const std::string& name, Vec3 top) {
    CrateRig r;
    r.root = node(name, nullptr, top);
    r.root->set_tag("Cargo");
    r.root->set_layer(12);
    auto* box = r.root->add<BoxCollider>();
    box->center = Vec3(0, -0.5f, 0);
    r.visual = node("Visual", r.root, Vec3(0, -0.5f, 0));
    const Vec3 at[4] = {
        {-0.45f, 0, 0.45f}, {0.45f, 0, 0.45f}, {0.45f, 0, -0.45f}, {-0.45f, 0, -0.45f}};
    for (int i = 0; i < 4; ++i)
      r.corners[i] = node("Corner" + std::to_string(i + 1), r.root, at[i]);
    Cargo* c = r.root->add<Cargo>();
    r.cargo = c;
    c->scriptM2 = hook_;
    c->scriptM3 = switcher_;
    c->connectedKey = keys::named("G");
    c->m_StartWidth = 0.04f;
    c->m_EndWidth = 0.02f;
    c->matLine.set_main_color(Color{0.1f, 0.1f, 0.1f, 1});
    c->pointLine1 = r.corners[0];
    c->pointLine2 = r.corners[1];
    c->pointLine3 = r.corners[2];
    c->pointLine4 = r.corners[3];
    return r;
  }
  // A static platform: top at `top_y`, tagged "Platform", surface on layer 11.
  Node* platform(const std::string& name, Vec3 at, float top_y, int layer = 11) {
    Node* p = node(name, nullptr, Vec3(at.x, top_y - 0.25f, at.z));
    p->set_local_scale(Vec3(3, 0.5f, 3));
    p->add<BoxCollider>();
    p->set_tag("Platform");
    p->set_layer(layer);
    return p;
  }
  // What the hook's probe would leave: the load's name and the distance down to it.
  void probe_finds(const CrateRig& c) {
    hook_->nameSupportPaltform = c.root->name();
    hook_->hitSupportPlatform.distance = line_point_->position().y - c.root->position().y;
  }

  UiCanvas* crane_canvas_ = nullptr;
  MenuSceneSym* switcher_ = nullptr;
  Node* hook_node_ = nullptr;
  OrvCompactHook* hook_ = nullptr;
  Node* line_point_ = nullptr;
  UiImage* connected_im_ = nullptr;
};

}  // namespace gw::test
