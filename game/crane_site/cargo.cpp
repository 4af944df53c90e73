#include "game/crane_site/cargo.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/steady_force.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_hook.h"

namespace gw {

namespace {
constexpr int kFreeLayer = 12;     // where the hook's probe finds loads
constexpr int kHangingLayer = 8;   // skipped by the hook's rays
constexpr int kRestingLayer = 11;  // surfaces a released load may rest on
constexpr float kRestReach = 4;    // metres below the load's origin
constexpr float kLoadMass = 50;    // kg, the body a connected load is given
constexpr float kLoadDrag = 2;
constexpr Vec3 kFallForce{0, -0.02f, 0};  // N, the released load's extra pull

bool rest_tag(const Node* n) {
  return n && (n->compare_tag("OnCargoTrailer") || n->compare_tag("Platform"));
}
}  // namespace

bool Cargo::addressed() const {
  if (!scriptM2 || !scriptM3) return false;
  const UiCanvas* crane_canvas = scriptM3->canvasCompact.get();
  return scriptM2->nameSupportPaltform == node().name() && crane_canvas && crane_canvas->enabled();
}

void Cargo::bagla() {
  if (blockKey) connect_command();
}

void Cargo::cikar() {
  if (!blockKey) release_command();
}

void Cargo::connect_command() {
  if (!addressed()) return;
  // Only a released hook has the body a load can hang from; without it the hinge would pin the
  // load to the world where it is.
  RigidBody* hook_body = scriptM2->node().get<RigidBody>();
  if (!hook_body) return;
  // 1. What the hook offers now.
  m_PointLineHook = scriptM2->pointLineHook;
  m_rigidbody = hook_body;
  m_distanceHook = scriptM2->hitSupportPlatform.distance;
  // 2. Hang the load; 3. the hook keeps this load's name from now on.
  ConnectedS();
  scriptM2->nameSupportPaltform_Bool = false;
  blockKey = false;
}

void Cargo::release_command() {
  if (!addressed() || connectedS_Bool) return;
  ConnectedS();
  scriptM2->nameSupportPaltform_Bool = true;
  blockKey = true;
}

void Cargo::set_layers(int own, int children) {
  for (Node* child : node().children()) child->set_layer(children);
  node().set_layer(own);
}

void Cargo::ConnectedS() {
  Node& self = node();
  if (connectedS_Bool) {
    // Connect. A load hangs only from a body: with none captured nothing happens.
    if (!m_rigidbody) return;
    // 1. Off whatever it rested on, 2. the sling strip on the hook's line point.
    self.set_parent(nullptr, true);
    if (m_PointLineHook && !m_PointLineHook->get<LineStrip>()) m_PointLineHook->add<LineStrip>();
    // 3. A body of its own, 4. the hinge about +Y to the hook's body.
    if (!self.get<RigidBody>()) {
      auto* body = self.add<RigidBody>();
      body->set_mass(kLoadMass);
      body->drag = kLoadDrag;
    }
    auto* hinge = self.add<HingeJoint>();
    hinge->set_connected_body(m_rigidbody.get());
    hinge->axis = Vec3(0, 1, 0);
    hinge->set_anchor(Vec3(0, m_distanceHook, 0));
    hinge->set_auto_configure_connected_anchor(false);
    // 5. Children first, then the load, on the layer the hook's rays skip.
    set_layers(kHangingLayer, kHangingLayer);
    // 6. The connect indicator goes, 7. so does the fall force of an earlier release.
    if (scriptM2 && scriptM2->connectedIm && scriptM2->connectedIm->enabled())
      scriptM2->connectedIm->set_enabled(false);
    if (auto* force = self.get<SteadyForce>()) engine().destroy(*force);
    connectedS_Bool = false;
    if (scriptM2) scriptM2->LoadSound(true);
    return;
  }
  // Release, unless a rest surface is below (only possible for a free load).
  if (OnTrailer) return;
  // 1. The hinge and 2. the sling strip go.
  if (auto* hinge = self.get<HingeJoint>()) engine().destroy(*hinge);
  if (m_PointLineHook)
    if (auto* strip = m_PointLineHook->get<LineStrip>()) engine().destroy(*strip);
  // 3. A small extra pull down (the body stays), 4. back on the free layer, children on 0.
  auto* force = self.get<SteadyForce>();
  if (!force) force = self.add<SteadyForce>();
  force->force = kFallForce;
  set_layers(kFreeLayer, 0);
  connectedS_Bool = true;
  if (scriptM2) scriptM2->LoadSound(false);
}

void Cargo::on_frame() {
  // 1. The key: connect or release, tested once (not while a pause panel is open).
  if (!engine().paused() && engine().input().key_down(connectedKey)) {
    if (blockKey)
      connect_command();
    else
      release_command();
  }
  // 2. The sling strip follows the hook and the corners.
  if (!connectedS_Bool) LineRen();
  // 3. Where a released load comes to rest.
  trailer_probe();
}

void Cargo::trailer_probe() {
  RayHit hit;
  PhysicsWorld* world = PhysicsWorld::of(engine());
  const bool found = world && world->raycast(node().position(), Vec3(0, -1, 0), kRestReach, hit,
                                             1u << kRestingLayer);
  if (!found || !connectedS_Bool) {
    OnTrailer = false;
    return;
  }
  OnTrailer = true;
  Node& self = node();
  if (!onColTrailer_Bool || self.get<LineStrip>()) return;
  // Fixed to the surface's body (the collider's own node when it has none).
  RigidBody* body = hit.rigidbody();
  Node* surface = body ? &body->node() : hit.node();
  if (surface && self.parent() != surface) self.set_parent(surface, true);
  if (auto* force = self.get<SteadyForce>()) engine().destroy(*force);
  if (auto* own = self.get<RigidBody>()) engine().destroy(*own);
}

void Cargo::on_fixed_step() {
  // While hanging: the hinge's connected anchor is the hook's line point in the hook body's frame.
  if (connectedS_Bool || !m_rigidbody || !m_PointLineHook) return;
  if (auto* hinge = node().get<HingeJoint>())
    hinge->set_connected_anchor(
        m_rigidbody->node().inverse_transform_point(m_PointLineHook->position()));
}

void Cargo::on_collision_enter(const Collision& collision) {
  if (rest_tag(collision.node)) onColTrailer_Bool = true;
}

void Cargo::on_collision_exit(const Collision& collision) {
  if (rest_tag(collision.node)) onColTrailer_Bool = false;
}

void Cargo::LineRen() {
  if (!m_PointLineHook) return;
  auto* strip = m_PointLineHook->get<LineStrip>();
  if (!strip) return;
  strip->start_width = m_StartWidth;
  strip->end_width = m_EndWidth;
  strip->set_point_count(8);
  strip->material() = matLine;
  // Hook, corner 1, hook, corner 2, ...: one strip from the hook to each corner and back.
  const Vec3 h = m_PointLineHook->position();
  const Ref<Node>* corners[4] = {&pointLine1, &pointLine2, &pointLine3, &pointLine4};
  for (std::size_t i = 0; i < 4; ++i) {
    strip->set_point(2 * i, h);
    strip->set_point(2 * i + 1, *corners[i] ? (*corners[i])->position() : h);
  }
}

void Cargo::describe(TypeBuilder<Cargo>& t) {
  using C = Cargo;
  t.field("scriptM2", &C::scriptM2)
      .field("scriptM3", &C::scriptM3)
      .field("connectedKey", &C::connectedKey)
      .field("connectedS_Bool", &C::connectedS_Bool)
      .field("m_rigidbody", &C::m_rigidbody)
      .field("m_distanceHook", &C::m_distanceHook)
      .field("blockKey", &C::blockKey)
      .field("OnTrailer", &C::OnTrailer)
      .field("onColTrailer_Bool", &C::onColTrailer_Bool)
      .field("m_PointLineHook", &C::m_PointLineHook)
      .field("matLine", &C::matLine)
      .field("m_StartWidth", &C::m_StartWidth)
      .field("m_EndWidth", &C::m_EndWidth)
      .field("pointLine1", &C::pointLine1)
      .field("pointLine2", &C::pointLine2)
      .field("pointLine3", &C::pointLine3)
      .field("pointLine4", &C::pointLine4)
      .op("bagla", &C::bagla)
      .op("cikar", &C::cikar)
      .op("ConnectedS", &C::ConnectedS)
      .op("LineRen", &C::LineRen);
}

}  // namespace gw
