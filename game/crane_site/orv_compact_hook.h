#pragma once
// The crane's hook. Stowed, it is a plain node parked at a fixed point on the crane. Released, it
// carries a body (20 kg) with a small steady downward force and hangs from the boom tip's body on
// a linear joint: x and z locked, y limited by the cable length, no spin about y (it swings about
// x and z). The player winds the cable down and up (keys with a modifier, buttons, the joystick
// "vincyan"), sees a landing marker projected on whatever lies below (every layer but 8, the layer
// of a connected load), and is told by an indicator and the connect button when a free load
// (layer 12) lies within 3.6 units below the line point. A connected load turns about the
// vertical axis by its hinge motor while a turn key and its modifier are held.
//
// Stowed or released is decided by whether the hook holds the body it attached on release
// (`onHook_Bool` only mirrors it; the buttons `bagla` and `coz` change the flag alone). The hook
// is not stowed while a load hangs on it: a load counts as connected while
// `nameSupportPaltform_Bool` is false (the load clears it on connecting and sets it on release)
// or while `pointLineHook` carries the load's sling lines. Stowing also needs the crane at home.
//
// The crane is the OrvCompactCrane found above the hook's node; without one nothing is powered,
// so the hook neither releases nor winds by key.
#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/physics/joints.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/steady_force.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class LineStrip;
class MenuSceneSym;
class OrvCompactCrane;

class OrvCompactHook : public Component {
 public:
  Ref<RigidBody> rigArrow;     // the boom tip's body; the hook's joint connects to it
  Key onHook;                  // stow / release key
  bool onHook_Bool = true;     // true while the hook is stowed
  bool blockRay_Bool = false;  // the crane is the active vehicle: probes, buttons and joystick on
  Key upHookKey;               // wind the cable up (shorter)
  Key downHookKey;             // wind the cable down (longer)
  Key abHookKey;               // modifier key of winding
  float speedHook = 0;         // winding speed, units per second
  Ref<Node> startPointHook;    // the stowed place: its world position and local rotation
  Ref<Node> pointLineHook;     // the cable's end on the hook: origin of both probes
  Key rotLeft;                 // turn the connected load one way (positive motor velocity)
  Key rotRight;                // or the other
  Key abKey;                   // modifier key of turning
  float speedRot = 0;          // force of the load's hinge motor, N m
  Ref<Node> rotCable2;         // the cable drum, turned about its local x while winding
  float speedRotCable = 0;     // drum speed, degrees per second (positive while winding down)
  Ref<Node> decalPoint;        // landing marker, active only while the hook is released
  Ref<UiImage> connectedIm;    // indicator: a load is within reach
  Ref<MenuSceneSym> g1;        // the vehicle switcher
  RayHit hitSupportPlatform;   // the last short probe; the load reads its distance
  std::string nameSupportPaltform;       // the load under the hook or the connected one; "" none
  bool nameSupportPaltform_Bool = true;  // the name follows the probe (false while connected)
  bool ipuzat = false;                   // request flags: wind down, wind up
  bool ipkisalt = false;
  Ref<Node> butonbahla;  // the connect button's object, active while a load is within reach
  Ref<Node> butonkess;   // a further button object; nothing changes it
  // The loads' cues: a load hooked on and let go play once on `loadSound` (none: silent).
  Ref<SoundSource> loadSound;
  ClipRef connectClip;
  ClipRef releaseClip;

  void on_start() override;
  void on_frame() override;
  void on_fixed_step() override;
  // Plays the connect cue (true) or the release cue (false) of a load on this hook.
  void LoadSound(bool connected);
  void on_collision_enter(const Collision& collision) override;
  void on_collision_exit(const Collision& collision) override;

  // Stow or release (the stow key, the button `sistemac`).
  void OnHook();
  void sistemac();
  // One frame of winding by key (power and the crane's canvas needed).
  void UpDownHook();
  // One frame of winding down / up, by flag.
  void kod_uzat();
  void kod_kisalt();
  // Button pairs of winding.
  void butonipuzat();
  void butonipuzatdur();
  void butonipksalt();
  void butonipksaltdur();
  // Buttons that change `onHook_Bool` only.
  void bagla();
  void coz();

  // The load hanging from the hook, or nullptr.
  Node* hanging_load();
  // A load counts as connected (see above).
  bool load_connected() const;
  // Game time of the last stowing that was refused (crane not at home, or a load on the hook);
  // negative before any.
  double stow_refused_at() const { return stowRefusedAt_; }
  // True while the hook hangs on its body and joint.
  bool released() const { return static_cast<bool>(body_); }
  float cable_length() const { return limitHookG; }
  static void describe(TypeBuilder<OrvCompactHook>& t);

 private:
  void release();
  void stow();
  bool crane_powered() const;
  bool crane_active() const;  // the switcher's crane canvas is enabled
  bool crane_at_home() const;
  void wind_down();
  void wind_up();
  void landing_marker();
  void cargo_probe();
  void turn_keys();
  HingeJoint* load_hinge();

  float limitHookG = 0;               // cable length: the joint's linear limit, units
  bool hookOnCollision = true;        // free of contact (the last contact event was an end)
  float anchorHook = 2.39f;           // height of the joint's anchor on the hook, units
  float motorRot = 0;                 // target velocity for the load's hinge motor, degrees/s
  float targetVelosityPlatform = 30;  // turning speed of the load, degrees per second
  bool rotPlatformBool = false;       // a turn key and its modifier are held

  Ref<OrvCompactCrane> crane_;  // found above the hook when it starts
  Ref<RigidBody> body_;         // what the release attached
  Ref<SteadyForce> force_;
  Ref<LinearJoint> joint_;
  Ref<Node> load_;  // the node last found under `nameSupportPaltform` (a cache of the lookup)
  FirstOnNode<HingeJoint> load_hinge_;    // on `load_`
  mutable FirstOnNode<LineStrip> sling_;  // a load's sling lines on `pointLineHook`
  JoystickAxisUse windStickUse_;          // "vincyan" horizontal
  double stowRefusedAt_ = -1;
};

// The hook's cable as a line: a LineStrip on this node drawn from `top` (the boom tip's cable
// point) to `bottom` (the hook's line point) while the hook is released, and empty while it is
// stowed. It sits on a node of its own because a LineStrip on the line point means a load hangs
// there.
class HookCable : public Component {
 public:
  Ref<OrvCompactHook> hook;
  Ref<Node> top;
  Ref<Node> bottom;

  void on_after_frame() override;
  static void describe(TypeBuilder<HookCable>& t);

 private:
  FirstOnNode<LineStrip> line_;
};

}  // namespace gw
