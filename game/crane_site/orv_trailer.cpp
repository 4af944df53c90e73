/*
 * Hitches a trailer to its truck by adding a joint to the trailer's node, and unhitches it by
 * destroying that joint. A key or button press reaches on_frame, which picks the action by
 * `connected_Bool`: true means free and ready to hitch. After an unhitch the flag turns true only
 * when a short routine ends, so for that time the joint, not the flag, tells the real state.
 * on_after_frame then brings the wheel models, lamps, leg and the body's kinematic state in line
 * with the result.
 */
#include "game/crane_site/orv_trailer.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/joints.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_truck_controller.h"
#include "game/crane_site/vehicle_common.h"

namespace gw {

using namespace vehicle;

namespace {
constexpr float kWheelTorque = 0.02f;    // N m on every wheel, every frame
constexpr float kHitchTurnLimit = 100;   // degrees either way about the trailer's up axis
constexpr float kUnhitchSeconds = 0.7f;  // until the trailer can be hitched again
// Starting the routine and asking whether it runs both go by this name, so the two uses must stay
// the same or the guard in unhitch stops working.
constexpr const char* kUnhitchRoutine = "DisconectedTruck";

void play(const Ref<SoundSource>& sound) {
  if (sound) sound->play();
}
}  // namespace

// Null when there is no truck or it carries no controller; callers then skip the truck's side of
// the work.
OrvTruckController* OrvTrailer::truck_controller() const {
  return truck ? truck->get<OrvTruckController>() : nullptr;
}

bool OrvTrailer::truck_active() const {
  // With a switcher present its canvas alone decides: a missing or disabled canvas means not
  // active, even if the truck's controller is enabled.
  if (mScript) return mScript->canvasTruck && mScript->canvasTruck->enabled();
  // No switcher (the yard): the truck is active while its controller is.
  const OrvTruckController* c = truck_controller();
  return c && c->enabled();
}

// The centre of mass is multiplied axis by axis: a marker at (0, -0.5, 1) on an object of scale 2
// gives (0, -1, 2).
void OrvTrailer::on_start() {
  // 1. The centre of mass, scaled by the object's own scale.
  if (rigTrailer && centerOfMass)
    rigTrailer->set_center_of_mass(centerOfMass->local_position() * node().local_scale());
  // 2. The leg's two places.
  if (supoortTransform) {
    // Only the height differs between the two places; x and z stay as the scene has them, so the
    // leg moves straight up and down in its parent's space.
    const Vec3 p = supoortTransform->local_position();
    m_For = Vec3(p.x, supoortFor, p.z);
    m_Back = Vec3(p.x, supoortBack, p.z);
  }
}

void OrvTrailer::on_frame() {
  // 1. The wheels roll freely.
  Motor();
  // While a pause panel is open the hitch key does nothing.
  const bool pressed =
      (!engine().paused() && engine().input().key_down(connected)) || button_pressed_;
  // Cleared before the test below, so a press made while the truck is not active is dropped
  // instead of taking effect later. The pause test covers the key only; a button press counts
  // during a pause too.
  button_pressed_ = false;
  if (!pressed || !truck_active()) return;
  // 2. Hitch (nothing else happens in this frame), 3. or unhitch.
  if (connected_Bool)
    hitch();
  else
    unhitch();
}

// A press on a disabled trailer is not stored, or it would hitch or unhitch as soon as the trailer
// was enabled again.
void OrvTrailer::hitch_button() {
  if (active_and_enabled()) button_pressed_ = true;
}

void OrvTrailer::hitch() {
  play(soundTrailer);
  auto* joint = node().add<LinearJoint>();
  // Locking all three positions holds the trailer at the truck while it may still turn. Only the
  // limit about y is set here; those about x and z keep the joint's own values.
  joint->x_motion = JointMotion::Locked;
  joint->y_motion = JointMotion::Locked;
  joint->z_motion = JointMotion::Locked;
  joint->angular_x_motion = JointMotion::Limited;
  joint->angular_y_motion = JointMotion::Limited;
  joint->angular_z_motion = JointMotion::Limited;
  joint->angular_y_limit = kHitchTurnLimit;
  joint->set_connected_body(truck ? truck->get<RigidBody>() : nullptr);
  if (OrvTruckController* c = truck_controller()) show(c->connectedImGreen, false);
  show(connectedImWhite, true);
  supoort_Bool = true;
  // Must come before `connected_Bool` changes, because DET picks the places by the flag's old
  // value.
  DET();
  connected_Bool = false;
}

void OrvTrailer::unhitch() {
  // While the release runs the trailer has no joint left to remove: a second press does nothing.
  if (routine_running(kUnhitchRoutine)) return;
  // Here the flag is still false, so DET picks the other pair of places than it does on hitching.
  DET();
  if (auto* joint = node().get<LinearJoint>()) engine().destroy(*joint);
  if (OrvTruckController* c = truck_controller()) show(c->connectedImGreen, true);
  start_routine(kUnhitchRoutine, DisconectedTruck());
  show(connectedImWhite, false);
}

// The leg is sent to its `m_For` place without waiting, but the trailer can be hitched again only
// after the wait. The sound marks that moment, whereas hitching plays it at once.
StagedRoutine OrvTrailer::DisconectedTruck() {
  supoort_Bool = false;
  co_await wait_seconds(kUnhitchSeconds);
  connected_Bool = true;
  play(soundTrailer);
}

// on_frame calls this before its pause and press tests, so the torque is set whether the trailer
// is hitched or free.
void OrvTrailer::Motor() {
  set_motor(wColL1, kWheelTorque);
  set_motor(wColL2, kWheelTorque);
  set_motor(wColL3, kWheelTorque);
  set_motor(wColR1, kWheelTorque);
  set_motor(wColR2, kWheelTorque);
  set_motor(wColR3, kWheelTorque);
}

void OrvTrailer::DET() {
  // This is the state before the change: hitching calls in with true and uses the `…Trailer`
  // places, unhitching with false and uses the `…Wheel` places.
  const bool free = connected_Bool;
  const Ref<Node>& place2 = free ? pointDet2Trailer : pointDet2Wheel;
  const Ref<Node>& place4 = free ? pointDet4Trailer : pointDet4Wheel;
  if (det2 && place2) det2->set_position_and_rotation(place2->position(), place2->rotation());
  if (det4 && place4) det4->set_position_and_rotation(place4->position(), place4->rotation());
}

void OrvTrailer::UpdateWheelPoses() {
  UpdateWheel(wColL1, wTransformL1);
  UpdateWheel(wColL2, wTransformL2);
  UpdateWheel(wColL3, wTransformL3);
  UpdateWheel(wColR1, wTransformR1);
  UpdateWheel(wColR2, wTransformR2);
  UpdateWheel(wColR3, wTransformR3);
}

void OrvTrailer::UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model) {
  follow_wheel(wheel, model);
}

// Speed is turned into km/h and cut to a whole number, so the wheel models start to follow at 1
// km/h: 0.27 m/s gives 0.97, cut to 0, and 0.28 m/s gives 1.008, cut to 1. The leg is moved here
// every frame, so hitch and unhitch need only set `supoort_Bool`. The last step asks for the joint
// and not for `connected_Bool`, which is still false for 0.7 s after the joint is removed.
void OrvTrailer::on_after_frame() {
  // 1. A standing trailer leaves its wheel models alone.
  if (rigTrailer && truncate_to_int(glm::length(rigTrailer->velocity()) * 3.6f) != 0)
    UpdateWheelPoses();
  // 2. The lamps mirror the truck's.
  if (const OrvTruckController* c = truck_controller()) {
    // Each pair of lamps gets one state for left and right. Without a controller the lamps stay as
    // they were.
    set_lamps(trunSignalL, trunSignalR, first_lamp_on(c->trunSignal));
    set_lamps(braceL, braceR, light_on(c->braceBL));
    set_lamps(reversL, reversR, light_on(c->reversBR));
  }
  // 3. The leg.
  if (supoortTransform)
    supoortTransform->set_local_position(move_towards(supoortTransform->local_position(),
                                                      supoort_Bool ? m_Back : m_For,
                                                      speedSupoort * engine().time().delta_time));
  // 4. A hitched trailer is frozen while the player is not in the truck; a free one keeps its
  // state.
  if (rigTrailer && node().get<LinearJoint>()) rigTrailer->set_kinematic(!truck_active());
}

// The `hitched` state is read from the joint, so it does not lag behind an unhitch as
// `connected_Bool` does. Of the hitching methods only hitch_button is offered, which keeps such
// calls on the path through on_frame and its tests.
void OrvTrailer::describe(TypeBuilder<OrvTrailer>& t) {
  using C = OrvTrailer;
  t.field("mScript", &C::mScript)
      .field("wColL1", &C::wColL1)
      .field("wColL2", &C::wColL2)
      .field("wColL3", &C::wColL3)
      .field("wColR1", &C::wColR1)
      .field("wColR2", &C::wColR2)
      .field("wColR3", &C::wColR3)
      .field("wTransformL1", &C::wTransformL1)
      .field("wTransformL2", &C::wTransformL2)
      .field("wTransformL3", &C::wTransformL3)
      .field("wTransformR1", &C::wTransformR1)
      .field("wTransformR2", &C::wTransformR2)
      .field("wTransformR3", &C::wTransformR3)
      .field("rigTrailer", &C::rigTrailer)
      .field("centerOfMass", &C::centerOfMass)
      .field("motorTrailer", &C::motorTrailer)
      .field("reversL", &C::reversL)
      .field("reversR", &C::reversR)
      .field("braceL", &C::braceL)
      .field("braceR", &C::braceR)
      .field("trunSignalL", &C::trunSignalL)
      .field("trunSignalR", &C::trunSignalR)
      .field("supoortTransform", &C::supoortTransform)
      .field("supoortFor", &C::supoortFor)
      .field("supoortBack", &C::supoortBack)
      .field("m_For", &C::m_For)
      .field("m_Back", &C::m_Back)
      .field("speedSupoort", &C::speedSupoort)
      .field("supoort_Bool", &C::supoort_Bool)
      .field("connected", &C::connected)
      .field("connected_Bool", &C::connected_Bool)
      .field("truck", &C::truck)
      .field("soundTrailer", &C::soundTrailer)
      .field("pointDet2Trailer", &C::pointDet2Trailer)
      .field("pointDet4Trailer", &C::pointDet4Trailer)
      .field("pointDet2Wheel", &C::pointDet2Wheel)
      .field("pointDet4Wheel", &C::pointDet4Wheel)
      .field("det2", &C::det2)
      .field("det4", &C::det4)
      .field("connectedImWhite", &C::connectedImWhite)
      .state("hitched", [](const C& c) { return c.node().get<LinearJoint>() != nullptr; })
      .op("Motor", &C::Motor)
      .op("DET", &C::DET)
      .op("UpdateWheelPoses", &C::UpdateWheelPoses)
      .op("hitch_button", &C::hitch_button);
}

}  // namespace gw
