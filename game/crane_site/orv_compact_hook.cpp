#include "game/crane_site/orv_compact_hook.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/vehicle_common.h"

namespace gw {

using vehicle::show;

namespace {
constexpr float kHookMass = 20;  // kg
constexpr float kHookDrag = 1.1f;
constexpr Vec3 kHookForce{0, -0.01f, 0};           // N, world
constexpr float kAnchorTop = 2.39f;                // anchor height on the hook at release
constexpr float kAnchorLow = 1.33f;                // where the anchor stops sliding down
constexpr float kAnchorSlide = 0.6f;               // units per second
constexpr Vec3 kTipAnchor{0, -0.5f, 0.06f};        // on the boom tip's body
constexpr float kMarkerReach = 1000;               // landing-marker ray, units
constexpr std::uint32_t kMarkerMask = ~(1u << 8);  // every layer but a connected load's
constexpr float kProbeReach = 3.6f;                // cargo probe, units
constexpr std::uint32_t kProbeMask = 1u << 12;     // free loads only
constexpr float kMarkerLift = 0.01f;               // the marker sits this far off the surface
constexpr float kJoystickDeadZone = 0.3f;          // "vincyan" horizontal, strict
constexpr const char* kWindJoystick = "vincyan";
}  // namespace

void OrvCompactHook::on_start() {
  crane_ = node().get_in_parent<OrvCompactCrane>();
}

bool OrvCompactHook::crane_powered() const {
  return crane_ && crane_->onCraneCom_Bool;
}

bool OrvCompactHook::crane_active() const {
  return g1 && g1->canvasCompact && g1->canvasCompact->enabled();
}

bool OrvCompactHook::crane_at_home() const {
  return crane_ && crane_->displayRot && crane_->displayRot->text == "CENTER" &&
         crane_->displayArrow == 0 && crane_->disArrowInt == 0;
}

bool OrvCompactHook::load_connected() const {
  return !nameSupportPaltform_Bool || (pointLineHook && sling_.of(*pointLineHook));
}

Node* OrvCompactHook::hanging_load() {
  if (!load_connected() || nameSupportPaltform.empty()) return nullptr;
  if (!load_ || load_->name() != nameSupportPaltform)
    load_ = engine().find_name(nameSupportPaltform);
  return load_.get();
}

// ---------------------------------------------------------------------------------------------
// Stow and release

void OrvCompactHook::OnHook() {
  if (!crane_powered()) return;
  if (!released())
    release();
  else if (crane_at_home() && !load_connected())
    stow();
  else
    stowRefusedAt_ = engine().time().time;  // the crane's info panel says why
}

void OrvCompactHook::sistemac() {
  OnHook();
}

void OrvCompactHook::release() {
  Node& n = node();
  body_ = n.add<RigidBody>();
  body_->set_mass(kHookMass);
  body_->drag = kHookDrag;
  force_ = n.add<SteadyForce>();
  force_->force = kHookForce;
  joint_ = n.add<LinearJoint>();
  joint_->x_motion = JointMotion::Locked;
  joint_->y_motion = JointMotion::Limited;
  joint_->z_motion = JointMotion::Locked;
  joint_->angular_y_motion = JointMotion::Locked;  // x and z stay free: it swings, never spins
  joint_->set_connected_body(rigArrow.get());
  joint_->set_auto_configure_connected_anchor(false);
  joint_->set_anchor(Vec3(0, kAnchorTop, 0));
  joint_->set_connected_anchor(kTipAnchor);
  joint_->linear_limit.limit = limitHookG;  // the cable keeps its last length
  anchorHook = kAnchorTop;
  if (decalPoint) decalPoint->set_active(true);
  onHook_Bool = false;
}

void OrvCompactHook::stow() {
  Engine& e = engine();
  if (force_) e.destroy(*force_);
  if (joint_) e.destroy(*joint_);
  if (body_) e.destroy(*body_);
  force_ = nullptr;
  joint_ = nullptr;
  body_ = nullptr;
  if (startPointHook) {
    node().set_position(startPointHook->position());
    node().set_local_rotation(startPointHook->local_rotation());
  }
  if (decalPoint) decalPoint->set_active(false);
  onHook_Bool = true;
  // A stowed hook has nothing under it: it forgets the last load it probed, so that no load
  // connects to it while it has no body to hang from.
  nameSupportPaltform.clear();
  hitSupportPlatform = RayHit{};
}

// ---------------------------------------------------------------------------------------------
// The frame

void OrvCompactHook::on_frame() {
  if (engine().paused()) return;  // a pause panel is open: no input, no winding
  Input& in = engine().input();
  // 1. The stow key, whenever the crane is powered (also while another vehicle is active).
  if (in.key_down(onHook) && crane_powered()) OnHook();
  // 2. Stowed: nothing more.
  if (!released()) return;
  // 3. Winding by key.
  UpDownHook();
  // 4. The first raising of the boom slides the anchor on the hook down once, to about 1.33.
  if (anchorHook > kAnchorLow && crane_ && crane_->arrowUp_Float != 0)
    anchorHook -= kAnchorSlide * engine().time().delta_time;
  // 5. Probes, buttons and the joystick, while the crane is the active vehicle.
  if (blockRay_Bool) {
    landing_marker();
    cargo_probe();
    if (ipuzat) kod_uzat();
    if (ipkisalt) kod_kisalt();
    // The joystick writes both flags only while it is pushed sideways or held (and once as it
    // is let go); otherwise a held button winds every frame until it is released.
    const float h = in.joystick_horizontal(kWindJoystick);
    if (windStickUse_.writes(in.joystick_held(kWindJoystick), h, kJoystickDeadZone)) {
      ipuzat = h > kJoystickDeadZone;
      ipkisalt = h < -kJoystickDeadZone;
    }
  }
  // 6. Turning a load.
  turn_keys();
}

void OrvCompactHook::landing_marker() {
  if (!pointLineHook || !decalPoint) return;
  PhysicsWorld* world = PhysicsWorld::of(engine());
  RayHit hit;
  if (!world ||
      !world->raycast(pointLineHook->position(), Vec3(0, -1, 0), kMarkerReach, hit, kMarkerMask))
    return;  // a miss leaves the marker where it was
  decalPoint->set_position(hit.point + kMarkerLift * hit.normal);
  // Forward along minus the normal; the up hint must not be parallel to it.
  const Vec3 forward = -hit.normal;
  const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  decalPoint->set_rotation(look_rotation(forward, up));
}

void OrvCompactHook::cargo_probe() {
  if (!pointLineHook) return;
  PhysicsWorld* world = PhysicsWorld::of(engine());
  const bool hit = world && world->raycast(pointLineHook->position(), Vec3(0, -1, 0), kProbeReach,
                                           hitSupportPlatform, kProbeMask);
  if (!world) hitSupportPlatform = RayHit{};
  if (hit) {
    if (nameSupportPaltform_Bool) nameSupportPaltform.assign(hitSupportPlatform.node()->name());
    if (!sling_.of(*pointLineHook)) {  // no load hangs on the hook
      show(connectedIm, true);
      if (butonbahla) butonbahla->set_active(true);
    }
  } else {
    if (nameSupportPaltform_Bool) nameSupportPaltform.clear();
    show(connectedIm, false);
    if (butonbahla) butonbahla->set_active(false);
  }
}

void OrvCompactHook::turn_keys() {
  Input& in = engine().input();
  const bool named = !nameSupportPaltform.empty();
  if (in.key(rotLeft) && in.key(abKey) && named) {
    rotPlatformBool = true;
    motorRot = targetVelosityPlatform;
  } else if (in.key(rotRight) && in.key(abKey) && named) {
    rotPlatformBool = true;
    motorRot = -targetVelosityPlatform;
  } else if (in.key_up(rotLeft) || in.key_up(rotRight) || (in.key_up(abKey) && named)) {
    rotPlatformBool = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Winding

void OrvCompactHook::wind_down() {
  const float dt = engine().time().delta_time;
  limitHookG += speedHook * dt;
  if (rotCable2) rotCable2->rotate(Vec3(speedRotCable * dt, 0, 0), Space::Self);
  if (crane_) {
    crane_->rotCable2_Bool = true;
    crane_->SoundPitchCrane();
  }
}

void OrvCompactHook::wind_up() {
  const float dt = engine().time().delta_time;
  limitHookG -= speedHook * dt;  // tested before the step: the last one may end just below 0
  if (rotCable2) rotCable2->rotate(Vec3(-speedRotCable * dt, 0, 0), Space::Self);
  if (crane_) {
    crane_->rotCable2_Bool = true;
    crane_->SoundPitchCrane();
  }
}

void OrvCompactHook::UpDownHook() {
  if (!crane_powered() || !crane_active()) return;  // rotCable2_Bool stays as it is
  Input& in = engine().input();
  if (in.key(downHookKey) && in.key(abHookKey) && hookOnCollision)
    wind_down();
  else if (in.key(upHookKey) && in.key(abHookKey) && limitHookG > 0)
    wind_up();
  else
    crane_->rotCable2_Bool = false;
}

void OrvCompactHook::kod_uzat() {
  if (hookOnCollision) wind_down();  // winding down stops while the hook touches anything
}

void OrvCompactHook::kod_kisalt() {
  if (limitHookG > 0) wind_up();
}

void OrvCompactHook::butonipuzat() {
  ipuzat = true;
}
void OrvCompactHook::butonipuzatdur() {
  ipuzat = false;
}
void OrvCompactHook::butonipksalt() {
  ipkisalt = true;
}
void OrvCompactHook::butonipksaltdur() {
  ipkisalt = false;
}
void OrvCompactHook::bagla() {
  onHook_Bool = true;
}
void OrvCompactHook::coz() {
  onHook_Bool = false;
}

// ---------------------------------------------------------------------------------------------
// Physics step and contacts

HingeJoint* OrvCompactHook::load_hinge() {
  if (nameSupportPaltform.empty()) return nullptr;
  // The name is looked up once and kept while it still names the same live node.
  if (!load_ || load_->name() != nameSupportPaltform)
    load_ = engine().find_name(nameSupportPaltform);
  return load_ ? load_hinge_.of(*load_) : nullptr;
}

void OrvCompactHook::LoadSound(bool connected) {
  if (SoundSource* s = loadSound.get()) s->play_one_shot(connected ? connectClip : releaseClip);
}

void OrvCompactHook::on_fixed_step() {
  // 1. The cable length and the anchor on the hook.
  if (joint_) {
    joint_->linear_limit.limit = limitHookG;
    joint_->linear_limit.bounciness = 0;
    joint_->linear_limit.contact_distance = 0;
    joint_->set_anchor(Vec3(0, anchorHook, 0));
  }
  if (rotPlatformBool) {
    // 2. A held turn key drives the connected load's hinge motor (not without a load).
    if (nameSupportPaltform_Bool) return;
    if (!crane_active()) return;
    if (HingeJoint* hinge = load_hinge()) {
      hinge->motor = JointMotor{motorRot, speedRot, false};
      hinge->use_motor = true;
    }
  } else if (!nameSupportPaltform_Bool) {
    // 3. Otherwise the connected load's motor is off.
    if (HingeJoint* hinge = load_hinge()) hinge->use_motor = false;
  }
}

void OrvCompactHook::on_collision_enter(const Collision&) {
  hookOnCollision = false;
}

void OrvCompactHook::on_collision_exit(const Collision&) {
  hookOnCollision = true;
}

void HookCable::on_after_frame() {
  auto* line = line_.of(node());
  if (!line) return;
  if (!hook || !hook->released() || !top || !bottom) {
    line->set_point_count(0);
    return;
  }
  line->set_point_count(2);
  line->set_point(0, top->position());
  line->set_point(1, bottom->position());
}

void HookCable::describe(TypeBuilder<HookCable>& t) {
  t.field("hook", &HookCable::hook)
      .field("top", &HookCable::top)
      .field("bottom", &HookCable::bottom);
}

void OrvCompactHook::describe(TypeBuilder<OrvCompactHook>& t) {
  using C = OrvCompactHook;
  t.field("rigArrow", &C::rigArrow)
      .field("onHook", &C::onHook)
      .field("onHook_Bool", &C::onHook_Bool)
      .field("blockRay_Bool", &C::blockRay_Bool)
      .field("upHookKey", &C::upHookKey)
      .field("downHookKey", &C::downHookKey)
      .field("abHookKey", &C::abHookKey)
      .field("limitHookG", &C::limitHookG)
      .field("speedHook", &C::speedHook)
      .field("hookOnCollision", &C::hookOnCollision)
      .field("anchorHook", &C::anchorHook)
      .field("startPointHook", &C::startPointHook)
      .field("pointLineHook", &C::pointLineHook)
      .field("rotLeft", &C::rotLeft)
      .field("rotRight", &C::rotRight)
      .field("abKey", &C::abKey)
      .field("motorRot", &C::motorRot)
      .field("speedRot", &C::speedRot)
      .field("targetVelosityPlatform", &C::targetVelosityPlatform)
      .field("rotPlatformBool", &C::rotPlatformBool)
      .field("rotCable2", &C::rotCable2)
      .field("speedRotCable", &C::speedRotCable)
      .field("decalPoint", &C::decalPoint)
      .field("connectedIm", &C::connectedIm)
      .field("g1", &C::g1)
      .field("hitSupportPlatform", &C::hitSupportPlatform)
      .field("nameSupportPaltform", &C::nameSupportPaltform)
      .field("nameSupportPaltform_Bool", &C::nameSupportPaltform_Bool)
      .field("ipuzat", &C::ipuzat)
      .field("ipkisalt", &C::ipkisalt)
      .field("butonbahla", &C::butonbahla)
      .field("butonkess", &C::butonkess)
      .field("loadSound", &C::loadSound)
      .field("connectClip", &C::connectClip)
      .field("releaseClip", &C::releaseClip)
      .state("released", [](const C& c) { return c.released(); })
      .op("OnHook", &C::OnHook)
      .op("sistemac", &C::sistemac)
      .op("UpDownHook", &C::UpDownHook)
      .op("kod_uzat", &C::kod_uzat)
      .op("kod_kisalt", &C::kod_kisalt)
      .op("butonipuzat", &C::butonipuzat)
      .op("butonipuzatdur", &C::butonipuzatdur)
      .op("butonipksalt", &C::butonipksalt)
      .op("butonipksaltdur", &C::butonipksaltdur)
      .op("bagla", &C::bagla)
      .op("coz", &C::coz);
}

}  // namespace gw
