/*
 * Runs the truck's whole frame: one sample of the axes feeds torque, steering, brakes, lamps and
 * engine pitch, then come the lift, the speed readout and the trailer probe. The steps share state
 * through members, and several decisions carry over to the next frame: the sport torque, the
 * permission to reverse and the release of the front brakes. Brakes and lamps depend on each other
 * too, because a burning brake lamp suppresses the coasting brake. Toggles keep a flag that tells
 * what the next key press will do.
 */
#include "game/crane_site/orv_truck_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/vehicle_common.h"

namespace gw {

using namespace vehicle;

namespace {
// A bit mask, not a layer number: with bit 10 alone set, the upward ray ignores colliders of other
// layers.
constexpr std::uint32_t kCouplingMask = 1u << 10;  // trailer coupling colliders
constexpr float kCouplingReach = 1;                // metres above the coupling point
}  // namespace

void OrvTruckController::on_start() {
  if (trucRig && centerOfMass) trucRig->set_center_of_mass(centerOfMass->local_position());
  // Agrees with headlightsKey_Bool, which starts true: the material begins dark and the first
  // press lights it.
  if (matLight) matLight->material().disable_keyword("_EMISSION");
}

void OrvTruckController::on_frame() {
  // While a pause panel is open the truck takes no input (nor would it move).
  if (engine().paused()) return;
  // The axes are stored in members once per frame so that Motor, Steer, Brace and Light all act on
  // the same input.
  Input& in = engine().input();
  // 1. The axes.
  m_Vertical = in.axis("Vertical");
  m_Horizontal = in.axis("Horizontal");
  // 2. The drive.
  UpdateWheelPoses();
  Motor();
  Steer();
  // Runs before Light, so its test of braceBL sees the lamp as earlier frames left it, not as
  // Light sets it in this one.
  Brace();
  Light();
  SoundEngine();
  // 3. The lift.
  lift_keys();
  // 4. The readout.
  show_speed(speedTruck.get(), trucRig ? glm::length(trucRig->velocity()) : 0.0f);
  // 5. The trailer above the coupling point.
  coupling_probe();
}

void OrvTruckController::UpdateWheelPoses() {
  UpdateWheel(wheelColFL, wheelFL);
  UpdateWheel(wheelColFR, wheelFR);
  UpdateWheel(wheelColBL1, wheelBL1);
  UpdateWheel(wheelColBL2, wheelBL2);
  UpdateWheel(wheelColBR1, wheelBR1);
  UpdateWheel(wheelColBR2, wheelBR2);
}

void OrvTruckController::UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model) {
  follow_wheel(wheel, model);
}

void OrvTruckController::Motor() {
  // 1. Rear-wheel drive; the front wheels get no torque.
  const float torque = (spotrMotor_Bool ? motor : spotrMotor) * m_Vertical;
  // With motor 400 and the axis at 0.5, the four rear wheels get 200 each; a negative axis gives
  // the reversing torque.
  set_motor(wheelColBL1, torque);
  set_motor(wheelColBL2, torque);
  set_motor(wheelColBR1, torque);
  set_motor(wheelColBR2, torque);
  // 2. Top speed.
  if (trucRig) {
    const Vec3 v = trucRig->velocity();
    const float speed = glm::length(v);
    // Scaling the whole vector keeps its direction: at 25 m/s with maxMotor 20 the factor is 0.8.
    // Vertical motion counts toward the speed as well. A limit of zero or less stops the body,
    // since a negative factor would turn its velocity round.
    if (speed > maxMotor) trucRig->set_velocity(maxMotor > 0 ? v * (maxMotor / speed) : Vec3(0));
  }
  // 3. Sport mode while the key is held.
  Input& in = engine().input();
  // The flag changes after the torque was applied, so pressing or releasing the key takes effect
  // in the next frame.
  if (in.key_down(sportMotor))
    spotrMotor_Bool = false;
  else if (in.key_up(sportMotor))
    spotrMotor_Bool = true;
}

void OrvTruckController::Steer() {
  set_steer(wheelColFL, steer * m_Horizontal);
  set_steer(wheelColFR, steer * m_Horizontal);
}

void OrvTruckController::set_rear_brakes(float torque) {
  set_brake(wheelColBL1, torque);
  set_brake(wheelColBL2, torque);
  set_brake(wheelColBR1, torque);
  set_brake(wheelColBR2, torque);
}

void OrvTruckController::set_all_brakes(float torque) {
  set_brake(wheelColFL, torque);
  set_brake(wheelColFR, torque);
  set_rear_brakes(torque);
}

// The steps run from weakest to strongest claim, later ones overwriting the torque of earlier
// ones. Step 3 accepts a zero axis, so a truck that has stopped without input reverses at once on
// back input, while one rolling forward brakes first. Turning backward gives a negative rpm, which
// keeps the permission while back input lasts.
void OrvTruckController::Brace() {
  // 1. Back input brakes unless the last frame allowed reversing.
  if (m_Vertical < 0 && !revers_Bool) {
    // The front wheels brake harder than the rear: with brace 900 and the axis at -0.5, the front
    // gets 450 and the rear 450 / 1.8 = 250.
    const float b = brace * std::abs(m_Vertical);
    set_brake(wheelColFL, b);
    set_brake(wheelColFR, b);
    set_rear_brakes(b / 1.8f);
  } else if (bracKeye_Bool) {
    // Skipped while the handbrake is held: its torque is written once, on the key press, and
    // clearing it here would release it in the next frame.
    set_all_brakes(0);
  }
  // 2. Without input: hold at a standstill, drag while rolling (not while the brake lamps burn).
  if (!light_on(braceBL) && m_Vertical == 0) {
    // From 0.5 to 6 rpm neither torque is written, so the rear wheels keep what step 1 left. That
    // gap separates holding from dragging.
    const float rpm = rpm_of(wheelColFL);
    if (rpm < 0.5f)
      set_rear_brakes(T);
    else if (rpm > 6)
      set_rear_brakes(M);
  }
  // 3. Reversing is allowed from the next frame on once the rear axle has (almost) stopped.
  revers_Bool = m_Vertical <= 0 && rpm_of(wheelColBR2) < 5;
  // 4. The handbrake key.
  Input& in = engine().input();
  // Comes last so that the full torque wins over steps 1 and 2 in the frame of the press.
  if (in.key_down(braceKeye)) {
    set_all_brakes(maxBrace);
    handbrake_lamps(true, braceBL, braceBR, brakeIm);
    bracKeye_Bool = false;
  } else if (in.key_up(braceKeye)) {
    set_rear_brakes(0);  // the front wheels are released by step 1 of the next frame
    handbrake_lamps(false, braceBL, braceBR, brakeIm);
    bracKeye_Bool = true;
  }
}

void OrvTruckController::Light() {
  // 1. Which way the front-left wheel turns.
  checkRevers_int = truncate_to_int(rpm_of(wheelColFL));
  // 2. Reversing lamps; forward input while rolling backward leaves them as they are.
  reversing_lamps(m_Vertical, checkRevers_int, reversBL, reversBR);
  // 3. Brake lamps, only under back input.
  brake_lamps_under_back_input(m_Vertical, checkRevers_int, braceBL, braceBR);
  Input& in = engine().input();
  // 4. Headlights.
  if (in.key_down(headlightsKey)) {
    // The flag says what this press does, so it is the new lamp state; it is inverted once lamps,
    // indicator and material have all been set from it.
    const bool on = headlightsKey_Bool;
    for (const auto& lamp : headlights) set_light(lamp, on);
    set_color(lightIm, on ? kIndicatorGreen : kIndicatorWhite);
    if (matLight) {
      if (on)
        matLight->material().enable_keyword("_EMISSION");
      else
        matLight->material().disable_keyword("_EMISSION");
    }
    if (headlightsSound) headlightsSound->play();
    headlightsKey_Bool = !on;
  }
  // 5. Turn signal.
  if (in.key_down(trunSignalKey)) {
    if (trunSignal_Bool) {
      // The name is the handle for stopping: stop_routine below must use the same string, or the
      // blinking would go on.
      start_routine("TrunSignalIE", TrunSignalIE());
      if (trunSignalSound) trunSignalSound->play();
      trunSignal_Bool = false;
    } else {
      stop_routine("TrunSignalIE");
      if (trunSignalSound) trunSignalSound->stop();
      // The routine can be stopped in the lit half of a blink, so the lamps and the indicator are
      // switched off here.
      signal_lamps(trunSignal, turnSignalIm, false);
      trunSignal_Bool = true;
    }
  }
}

// Blinks with a period of 0.6 s, beginning with 0.3 s of dark after the key press. The loop has no
// end of its own; Light stops it by name.
StagedRoutine OrvTruckController::TrunSignalIE() {
  for (;;) {
    co_await wait_seconds(0.3f);
    signal_lamps(trunSignal, turnSignalIm, true);
    co_await wait_seconds(0.3f);
    signal_lamps(trunSignal, turnSignalIm, false);
  }
}

void OrvTruckController::SoundEngine() {
  // 1. Engine speed from the front-left and rear-right axle-1 wheels.
  const float wheels = std::abs(rpm_of(wheelColFL) + rpm_of(wheelColBR1));
  // Adding 1 to the gear keeps gear 0 from dividing by zero. With the default values, two wheels
  // at 50 rpm give 1000 + 12 * 100 = 2200 engine rpm. The absolute value makes reversing sound
  // like driving forward.
  engineRPM =
      std::clamp((minEngineRPM + gearShiftRate * wheels) / static_cast<float>(currentGear + 1),
                 minEngineRPM, maxEngineRPM);
  // 2. Target pitch, 3. eased toward it.
  const float target =
      1 +
      std::clamp((engineRPM - minEngineRPM / 1.82f) / (minEngineRPM + maxEngineRPM), 0.0f, 1.0f);
  // At the default limits the target runs from about 1.06 at 1000 rpm to about 1.78 at 6000; 2200
  // rpm gives about 1.24. The frame time is passed on for the easing.
  ease_pitch(motorSound.get(), target, engine().time().delta_time);
}

// Moves the wheel centres, not the body: pushing them down lifts the truck on its suspension. At
// speedWheelUp 0.2 and a 0.02 s frame the step is 0.004. All wheels get the same step, so height
// differences between them remain.
void OrvTruckController::WheelUpTruck() {
  const float step = speedWheelUp * engine().time().delta_time * (wheelUpTruck_Bool ? -1.0f : 1.0f);
  const Ref<Wheel>* order[] = {&wheelColFL,  &wheelColFR,  &wheelColBL1,
                               &wheelColBL2, &wheelColBR1, &wheelColBR2};
  for (const Ref<Wheel>* w : order) {
    if (!*w) continue;
    (*w)->center.y += step;
    // The last wheel present in the list supplies the tracked height that lift_keys compares with
    // the limits; with no wheels it stays unchanged.
    maxminWheelUp = (*w)->center.y;
  }
}

// Raising is tested first, so it wins when both keys are held, until the lower limit blocks it and
// lowering gets its turn. The release sound needs a frame in which neither direction moves.
void OrvTruckController::lift_keys() {
  Input& in = engine().input();
  // 1.-3. Raise, lower, or the release sound.
  if (in.key(wheelUpKey) && maxminWheelUp > minWheelUp) {
    WheelUpTruck();  // in the direction the flag holds now
    wheelUpTruck_Bool = true;
  } else if (in.key(wheelDownKey) && maxminWheelUp < maxWheelUp) {
    WheelUpTruck();
    wheelUpTruck_Bool = false;
  } else if (in.key_up(wheelUpKey) || in.key_up(wheelDownKey)) {
    if (wheelUpSound) {
      wheelUpSound->stop();
      wheelUpSound->play_one_shot(clip2, 1);
    }
  }
  // 4. A lift key pressed starts the lift sound.
  if ((in.key_down(wheelUpKey) || in.key_down(wheelDownKey)) && wheelUpSound) {
    // The clip is chosen after the release branch and before step 5, so a press that leaves the
    // height exactly at a limit has its sound stopped in the same frame.
    wheelUpSound->clip = clip1;
    wheelUpSound->play();
  }
  // 5. At a limit the sound stops; 6. the tracked height stays within the limits.
  if ((maxminWheelUp == minWheelUp || maxminWheelUp == maxWheelUp) && wheelUpSound)
    wheelUpSound->stop();
  // Clamping lands exactly on the limit, which is what makes the equality test above work: a
  // height of -0.304 with limit -0.3 becomes -0.3, and the next frame stops the sound. The inner
  // min keeps the lower bound from exceeding the upper, which std::clamp does not allow.
  maxminWheelUp = std::clamp(maxminWheelUp, std::min(minWheelUp, maxWheelUp), maxWheelUp);
}

// Wakes the trailer found above the coupling point and puts free ones back to sleep when nothing
// is there. A missing physics world counts as nothing found; without rayTruck the trailers and the
// indicator are left alone.
void OrvTruckController::coupling_probe() {
  if (!rayTruck) return;
  RayHit hit;
  PhysicsWorld* world = PhysicsWorld::of(engine());
  if (world &&
      world->raycast(rayTruck->position(), Vec3(0, 1, 0), kCouplingReach, hit, kCouplingMask)) {
    // The trailer's controller sits on the parent of its coupling collider.
    if (Node* parent = hit.node()->parent())
      if (auto* trailer = parent->get<TrailerLink>()) trailer->set_enabled(true);
    for (const auto& trailer : trailerScript) {
      if (!trailer) continue;
      if (trailer->connected_Bool) show(connectedImGreen, true);
      // Tested after the ready flag, so a joint that already holds a body hides the indicator
      // again.
      if (auto* joint = trailer->node().get<LinearJoint>(); joint && joint->connected_body())
        show(connectedImGreen, false);
    }
  } else {
    // A trailer whose connected_Bool is false stays enabled even when the ray misses, because a
    // hitched trailer still has to mirror the lamps and take the unhitching key.
    for (const auto& trailer : trailerScript)
      if (trailer && trailer->connected_Bool) trailer->set_enabled(false);
    show(connectedImGreen, false);
  }
}

void OrvTruckController::describe(TypeBuilder<OrvTruckController>& t) {
  using C = OrvTruckController;
  // Registers private state such as revers_Bool and the engine values along with the public
  // fields. The names are strings, so renaming a member does not rename its entry here.
  t.field("trucRig", &C::trucRig)
      .field("centerOfMass", &C::centerOfMass)
      .field("wheelColFL", &C::wheelColFL)
      .field("wheelColFR", &C::wheelColFR)
      .field("wheelColBL1", &C::wheelColBL1)
      .field("wheelColBL2", &C::wheelColBL2)
      .field("wheelColBR1", &C::wheelColBR1)
      .field("wheelColBR2", &C::wheelColBR2)
      .field("wheelFL", &C::wheelFL)
      .field("wheelFR", &C::wheelFR)
      .field("wheelBL1", &C::wheelBL1)
      .field("wheelBL2", &C::wheelBL2)
      .field("wheelBR1", &C::wheelBR1)
      .field("wheelBR2", &C::wheelBR2)
      .field("motor", &C::motor)
      .field("maxMotor", &C::maxMotor)
      .field("spotrMotor", &C::spotrMotor)
      .field("steer", &C::steer)
      .field("brace", &C::brace)
      .field("maxBrace", &C::maxBrace)
      .field("m_Vertical", &C::m_Vertical)
      .field("m_Horizontal", &C::m_Horizontal)
      .field("spotrMotor_Bool", &C::spotrMotor_Bool)
      .field("revers_Bool", &C::revers_Bool)
      .field("checkRevers_int", &C::checkRevers_int)
      .field("wheelUpKey", &C::wheelUpKey)
      .field("wheelDownKey", &C::wheelDownKey)
      .field("wheelUpTruck_Bool", &C::wheelUpTruck_Bool)
      .field("speedWheelUp", &C::speedWheelUp)
      .field("maxminWheelUp", &C::maxminWheelUp)
      .field("minWheelUp", &C::minWheelUp)
      .field("maxWheelUp", &C::maxWheelUp)
      .field("wheelUpSound", &C::wheelUpSound)
      .field("clip1", &C::clip1)
      .field("clip2", &C::clip2)
      .field("sportMotor", &C::sportMotor)
      .field("braceKeye", &C::braceKeye)
      .field("headlightsKey", &C::headlightsKey)
      .field("trunSignalKey", &C::trunSignalKey)
      .field("trunSignal_Bool", &C::trunSignal_Bool)
      .field("headlightsKey_Bool", &C::headlightsKey_Bool)
      .field("bracKeye_Bool", &C::bracKeye_Bool)
      .field("T", &C::T)
      .field("M", &C::M)
      .field("reversBL", &C::reversBL)
      .field("reversBR", &C::reversBR)
      .field("braceBL", &C::braceBL)
      .field("braceBR", &C::braceBR)
      .field("headlights", &C::headlights)
      .field("trunSignal", &C::trunSignal)
      .field("matLight", &C::matLight)
      .field("headlightsSound", &C::headlightsSound)
      .field("trunSignalSound", &C::trunSignalSound)
      .field("motorSound", &C::motorSound)
      .field("maxEngineRPM", &C::maxEngineRPM)
      .field("minEngineRPM", &C::minEngineRPM)
      .field("engineRPM", &C::engineRPM)
      .field("currentGear", &C::currentGear)
      .field("gearShiftRate", &C::gearShiftRate)
      .field("turnSignalIm", &C::turnSignalIm)
      .field("lightIm", &C::lightIm)
      .field("brakeIm", &C::brakeIm)
      .field("connectedImGreen", &C::connectedImGreen)
      .field("speedTruck", &C::speedTruck)
      .field("rayTruck", &C::rayTruck)
      .field("trailerScript", &C::trailerScript)
      .op("UpdateWheelPoses", &C::UpdateWheelPoses)
      .op("Steer", &C::Steer)
      .op("Brace", &C::Brace)
      .op("Light", &C::Light)
      .op("WheelUpTruck", &C::WheelUpTruck)
      .op("SoundEngine", &C::SoundEngine);
}

}  // namespace gw
