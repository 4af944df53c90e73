/*
 * Turns throttle, steering and hand brake input into wheel torque, steering angles, brakes and
 * lamps, once per frame. The engine step runs first and works with the speed and direction
 * measured at the end of the previous frame, which are then refreshed for the next one. Beside it
 * a routine moves the current gear up or down by speed; that gear selects the power factor and,
 * through the gear factor, sets the revolutions that the engine sound follows.
 */
#include "game/missions/drive_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/vehicle_common.h"
#include "game/missions/drive_audio.h"

namespace gw {

using namespace vehicle;

namespace {
// For example, 10 metres per second become about 22.4 mph, the unit in which currentSpeed is
// compared with maxSpeed, nextGearSpeed and steerLimitSpeed.
constexpr float kMilesPerHour = 2.23694f;  // per metre per second
constexpr float kGearboxTick = 0.01f;      // seconds between gearbox checks
}  // namespace

void DriveController::on_start() {
  // 1. The gearbox.
  start_routine("GearChanging", GearChanging());
  // 2. The body the front-left wheel acts on.
  if (Wheel* w = wheel(0))
    if (RigidBody* b = w->attached_body()) b->set_center_of_mass(centerOfMass);
  // 3. The own body.
  rigid = node().get<RigidBody>();
  if (rigid) {
    rigid->interpolate = true;
    rigid->set_center_of_mass(centerOfMass);
  }
  // 4. The sound.
  audioTruck = node().get<DriveAudio>();
}

void DriveController::on_frame() {
  // 1. Engine, then the beeper.
  VehicleEngine();
  BackingUpSound();
  // 2. The speed that the next frame's engine step uses.
  RigidBody* body = rigid.get();
  currentSpeed = body ? glm::length(body->velocity()) * kMilesPerHour : 0.0f;
  // 3. Velocity in the world and in the own frame.
  velocity = body ? body->velocity() : Vec3(0);
  // In the node's own frame z is the forward axis, so the sign of localVel.z tells rolling forward
  // from rolling backward whatever way the truck faces.
  localVel = node().inverse_transform_direction(velocity);
  reversing = localVel.z < 0;
  // 4. The wheel models.
  for (std::size_t i = 0; i < Wheel_Colliders.size() && i < Wheel_Transforms.size(); ++i)
    follow_wheel(Wheel_Colliders[i], Wheel_Transforms[i]);
  // 5. The cab's steering wheel turns with the front-left wheel.
  if (steeringWheel) {
    const float steer = wheel(0) ? wheel(0)->steer_angle : 0.0f;
    // The turn is six times the wheel's angle with the opposite sign: a steer angle of 10 gives
    // -60 about z. Multiplying by the node's rotation makes the steering wheel follow the truck's
    // attitude.
    steeringWheel->set_rotation(node().rotation() * euler(Vec3(34, 0, -6 * steer)));
  }
}

float DriveController::gear_power() const {
  // A gear outside the table yields no torque instead of a read past its end.
  if (currentGear < 0 || static_cast<std::size_t>(currentGear) >= gearsPower.size()) return 0;
  return gearsPower[static_cast<std::size_t>(currentGear)];
}

void DriveController::VehicleEngine() {
  // 1. Revolutions, always.
  CalculateRevs();
  // 2. The rest only while the player has control.
  if (!canControll) return;
  // 3. Drag above the top speed.
  if (rigid) rigid->drag = currentSpeed < maxSpeed ? 0.1f : 0.3f;
  // 4. Rear-wheel drive, each wheel clamped to [-0.5, 1] x enginePower.
  const float torque = enginePower * throttleInput * gear_power();
  // std::clamp needs its lower bound not above the upper one, so the pair is sorted in case
  // enginePower is negative. With enginePower 1000 the range is -500 to 1000, and a gear power of
  // 3 at full throttle is cut from 3000 to 1000.
  const float lo = std::min(-0.5f * enginePower, enginePower);
  const float hi = std::max(-0.5f * enginePower, enginePower);
  for (std::size_t i : {std::size_t{2}, std::size_t{3}})
    if (Wheel* w = wheel(i)) w->motor_torque = std::clamp(torque, lo, hi);
  // 5. Steering, the usable angle shrinking above steerLimitSpeed. A speed of 0 leaves it
  // unbounded and a zero maxSteer bounds it to 0, so neither puts NaN into the wheels.
  const float angle = steerInput * maxSteer;
  float limit = std::numeric_limits<float>::infinity();
  // With maxSteer 30 and steerLimitSpeed 20, the limit is 30 / (40 / 20) = 15 at 40 mph. At 10 mph
  // it is 60, wider than maxSteer, so input within -1 to 1 is not cut.
  if (currentSpeed > 0) limit = std::abs(maxSteer) / (currentSpeed / steerLimitSpeed);
  for (std::size_t i : {std::size_t{0}, std::size_t{1}})
    if (Wheel* w = wheel(i)) w->steer_angle = std::clamp(angle, -limit, limit);
  // 6. Brakes: the first case that holds (a scene file cannot have fewer than four wheels; a
  // list shortened by code brakes nothing).
  if (Wheel_Colliders.size() < 4) return;
  float lamp = 0;
  if (handBrake) {
    set_brake(Wheel_Colliders[2], brakePower);
    set_brake(Wheel_Colliders[3], brakePower);
    lamp = 1;
  } else if (throttleInput >= -0.07f && throttleInput <= 0.07f) {
    // Near-zero throttle slows the truck with a fifth of brakePower on each of the four wheels,
    // without lighting the brake lamps.
    for (std::size_t i : {std::size_t{2}, std::size_t{3}, std::size_t{0}, std::size_t{1}})
      set_brake(Wheel_Colliders[i], brakePower / 5);
    lamp = 0;
  } else if ((throttleInput < 0 && !reversing) || (throttleInput > 0 && reversing)) {
    // Throttle against the direction of travel brakes in proportion to the input, the rear pair at
    // half strength: -0.6 with brakePower 1000 gives 600 in front and 300 behind. Once the truck
    // rolls backward, the same input falls through to the last case and drives it.
    set_brake(Wheel_Colliders[0], std::abs(throttleInput) * brakePower);
    set_brake(Wheel_Colliders[1], std::abs(throttleInput) * brakePower);
    set_brake(Wheel_Colliders[2], std::abs(throttleInput * 0.5f) * brakePower);
    set_brake(Wheel_Colliders[3], std::abs(throttleInput * 0.5f) * brakePower);
    lamp = 1;
  } else {
    // Driving with the motion has to write zero, or the brake values set by an earlier frame's
    // case would remain.
    for (std::size_t i = 0; i < 4; ++i) set_brake(Wheel_Colliders[i], 0);
    lamp = 0;
  }
  // 7. Lamps; reversing under back input lights the reversing lamps instead.
  LightIntensity(lamp, false);
  LightIntensity(0, true);
  if (reversing && throttleInput < 0) {
    LightIntensity(0, false);
    LightIntensity(1, true);
  }
}

void DriveController::LightIntensity(float value, bool reverse) {
  for (const auto& lamp : reverse ? reverseLights : brakeLights)
    if (lamp) lamp->intensity = value;
}

// Finds how far the speed has climbed through the current gear's band, from 0 to 1, and eases
// GearFactor toward it. With 5 gears, nextGearSpeed 50 and gear 1, the band is 0.2 to 0.4, so 15
// mph (0.3) gives a target of 0.5.
void DriveController::CalculateGearFactor() {
  const float f = 1.0f / static_cast<float>(std::max(numberOfGears, 1));
  const float lo = f * static_cast<float>(currentGear);
  const float hi = f * static_cast<float>(currentGear + 1);
  float target = 0;
  if (lo != hi)
    target = std::clamp((std::abs(currentSpeed / nextGearSpeed) - lo) / (hi - lo), 0.0f, 1.0f);
  // At a standstill 0 / 0 is NaN, which std::clamp passes through; since each step builds on the
  // last, GearFactor would then stay NaN.
  if (!std::isfinite(target)) target = 0;  // a nextGearSpeed of 0
  const float dt = static_cast<float>(engine().time().delta_time);
  // A 0.02 s frame closes a tenth of the gap; the clamp stops frames longer than 0.2 s from
  // overshooting the target.
  GearFactor = GearFactor + std::clamp(5 * dt, 0.0f, 1.0f) * (target - GearFactor);
}

void DriveController::CalculateRevs() {
  // GearFactor must be updated before it is used below. Each call also advances its smoothing by
  // one frame's time, so an extra call in a frame makes it settle faster.
  CalculateGearFactor();
  const float g = static_cast<float>(currentGear) / static_cast<float>(std::max(numberOfGears, 1));
  Revs = ULerp(CurveFactor(g), 1, GearFactor);
}

void DriveController::BackingUpSound() {
  SoundSource* beeper = audioTruck ? audioTruck->vehicleBackingUp.get() : nullptr;
  if (!beeper) return;
  if (reversing && throttleInput < 0) {
    // This runs every frame, so the beeper is started only when silent; otherwise it would restart
    // constantly.
    if (!beeper->playing()) beeper->play();
  } else if (beeper->playing()) {
    beeper->stop();
  }
}

void DriveController::set_engine_volume(float v) {
  if (audioTruck && audioTruck->audioSource) audioTruck->audioSource->volume = v;
}

StagedRoutine DriveController::GearChanging() {
  for (;;) {
    // 1. Rolling backward holds the first gear.
    if (reversing) {
      currentGear = 0;
      co_await wait_seconds(kGearboxTick);
      continue;
    }
    // 2. The band the speed is in, computed before any shift.
    const float s = std::abs(currentSpeed / nextGearSpeed);
    // The range up to nextGearSpeed is split evenly among the gears. With 5 gears and
    // nextGearSpeed 50, gear 2 covers 20 to 30 mph: below 20 it shifts down, above 30 up.
    const float f = 1.0f / static_cast<float>(std::max(numberOfGears, 1));
    const float up = f * static_cast<float>(currentGear + 1);
    if (currentGear >= 1 && s < f * static_cast<float>(currentGear)) {
      set_engine_volume(0.7f);
      co_await next_frame();
      set_engine_volume(1);
      currentGear = currentGear - 1;
    }
    // A speed under the band's lower edge cannot also be over its upper edge, and both s and up
    // date from before the downshift, so one pass shifts by at most one gear.
    if (s > up && currentGear < numberOfGears - 1) {
      set_engine_volume(0.3f);
      // The gear changes only after the delay, so the old gear's power applies while the engine is
      // quiet.
      co_await wait_seconds(GearShiftDelay);
      set_engine_volume(1);
      currentGear = currentGear + 1;
    }
    co_await wait_seconds(kGearboxTick);
  }
}

void DriveController::describe(TypeBuilder<DriveController>& t) {
  using C = DriveController;
  t.field("canControll", &C::canControll)
      .field("Wheel_Colliders", &C::Wheel_Colliders)
      .field("Wheel_Transforms", &C::Wheel_Transforms)
      .field("steeringWheel", &C::steeringWheel)
      .field("currentSpeed", &C::currentSpeed)
      .field("enginePower", &C::enginePower)
      .field("brakePower", &C::brakePower)
      .field("gearsPower", &C::gearsPower)
      .field("maxSteer", &C::maxSteer)
      .field("maxSpeed", &C::maxSpeed)
      .field("throttleInput", &C::throttleInput)
      .field("steerInput", &C::steerInput)
      .field("handBrake", &C::handBrake)
      .field("velocity", &C::velocity)
      .field("localVel", &C::localVel)
      .field("reversing", &C::reversing)
      .field("rigid", &C::rigid)
      .field("numberOfGears", &C::numberOfGears)
      .field("currentGear", &C::currentGear)
      .field("GearFactor", &C::GearFactor)
      .field("Revs", &C::Revs)
      .field("GearShiftDelay", &C::GearShiftDelay)
      .field("audioTruck", &C::audioTruck)
      .field("brakeLights", &C::brakeLights)
      .field("reverseLights", &C::reverseLights)
      .field("isMobile", &C::isMobile)
      .field("nextGearSpeed", &C::nextGearSpeed)
      .field("steerLimitSpeed", &C::steerLimitSpeed)
      .field("centerOfMass", &C::centerOfMass)
      .op("VehicleEngine", &C::VehicleEngine)
      .op("CalculateRevs", &C::CalculateRevs)
      .op("CalculateGearFactor", &C::CalculateGearFactor)
      .op("BackingUpSound", &C::BackingUpSound)
      .check([](const C& c) {
        auto n = [](std::size_t v) { return std::to_string(v); };
        if (c.Wheel_Colliders.size() < 4)
          throw FieldError(
              "field \"Wheel_Colliders\": needs at least four wheels (front left, "
              "front right, two rear), got " +
              n(c.Wheel_Colliders.size()));
        // The size test above has to come first, as this loop indexes four entries.
        for (std::size_t i = 0; i < 4; ++i)
          if (!c.Wheel_Colliders[i])
            throw FieldError("field \"Wheel_Colliders\": wheel " + n(i) + " is missing");
        if (c.Wheel_Transforms.size() != c.Wheel_Colliders.size())
          throw FieldError(
              "field \"Wheel_Transforms\": one model per wheel: " + n(c.Wheel_Transforms.size()) +
              " models for " + n(c.Wheel_Colliders.size()) + " wheels");
        if (c.numberOfGears < 1)
          throw FieldError("field \"numberOfGears\": at least 1, got " +
                           std::to_string(c.numberOfGears));
        // The test above has already ruled out a negative count, which this cast would turn into a
        // huge one.
        if (static_cast<std::size_t>(c.numberOfGears) > c.gearsPower.size())
          throw FieldError("field \"gearsPower\": " + n(c.gearsPower.size()) + " entries for " +
                           std::to_string(c.numberOfGears) + " gears (the gearbox reaches gear " +
                           std::to_string(c.numberOfGears - 1) + ")");
        // Written as a negated comparison so that NaN is rejected too; a test for <= 0 would let
        // it through.
        if (!(c.steerLimitSpeed > 0))
          throw FieldError("field \"steerLimitSpeed\": must be above 0 mph, got " +
                           std::to_string(c.steerLimitSpeed));
        if (c.currentGear < 0 || c.currentGear >= c.numberOfGears)
          throw FieldError("field \"currentGear\": " + std::to_string(c.currentGear) +
                           " is outside gears 0.." + std::to_string(c.numberOfGears - 1));
      });
}

}  // namespace gw
