#pragma once
// A load the crane can lift: a pallet or crate of the site, tagged "Cargo" for the delivery goal.
//
// Free, the load lies on the ground, a platform or a trailer on physics layer 12, where the hook's
// probe looks. When the hook hangs within reach above it and has stored this load's name, the
// connect key or button hangs the load from the hook's body on a hinge about the vertical axis,
// draws one sling strip from the hook's line point to the load's four corners and back, and moves
// the load and its children to layer 8, which the hook's rays skip. Released, the load falls
// under a small extra downward force; once it touches a collider tagged "OnCargoTrailer" or
// "Platform" with a layer-11 surface within 4 m below its origin, it becomes a child of that
// surface's body (keeping its world pose) and loses its own body: it rides along without physics.
//
// The load's origin is the top of the load: the hinge's anchor is the probe's distance above it,
// which puts it at the hook's line point.
#include <string>

#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class OrvCompactHook;
class MenuSceneSym;

class Cargo : public Component {
 public:
  Ref<OrvCompactHook> scriptM2;    // the crane's hook
  Ref<MenuSceneSym> scriptM3;      // the vehicle switcher: its canvasCompact means the crane is on
  Key connectedKey;                // connect / release key
  bool connectedS_Bool = true;     // true while free; false while hanging on the hook
  bool blockKey = true;            // true: the next command connects; false: it releases
  bool onColTrailer_Bool = false;  // touching a collider tagged "OnCargoTrailer" or "Platform"
  Ref<Node> m_PointLineHook;       // the hook's line point, captured at connection
  RenderMaterial matLine;          // material of the sling lines
  float m_StartWidth = 0.05f;      // sling width at the hook, metres
  float m_EndWidth = 0.05f;        // sling width at the corners, metres
  Ref<Node> pointLine1;            // the four sling attachment points on the load
  Ref<Node> pointLine2;
  Ref<Node> pointLine3;
  Ref<Node> pointLine4;

  void on_frame() override;
  void on_fixed_step() override;
  void on_collision_enter(const Collision& collision) override;
  void on_collision_exit(const Collision& collision) override;

  void bagla();       // button: connect
  void cikar();       // button: release
  void ConnectedS();  // connect if free, else release; no name or canvas check of its own
  void LineRen();     // draws the sling strip once

  static void describe(TypeBuilder<Cargo>& t);

 private:
  void connect_command();
  void release_command();
  bool addressed() const;  // the hook names this load and the crane is the active vehicle
  void trailer_probe();
  void set_layers(int own, int children);

  Ref<RigidBody> m_rigidbody;  // the hook's body, captured at connection
  float m_distanceHook = 0;    // the hook probe's distance to the load at connection, metres
  bool OnTrailer = false;      // free and a layer-11 surface within reach below
};

}  // namespace gw
