#include "game/crane_site/orv_compact_car.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/crane_site/vehicle_common.h"

namespace gw {

using namespace vehicle;

void OrvCompactCar::on_start() {
  if (rigCrane && centerOfMassObj) rigCrane->set_center_of_mass(centerOfMassObj->local_position());
  if (matLight) matLight->material().disable_keyword("_EMISSION");
}

void OrvCompactCar::on_frame() {
  // While a pause panel is open the carrier takes no input (nor would it move).
  if (engine().paused()) return;
  // 1. Input and drive, unless the crane is powered.
  if (powerCarBool) {
    Input& in = engine().input();
    m_Horizontal = in.axis("Horizontal");
    m_Vertical = in.axis("Vertical");
    Motor();
    Steer();
    Brace();
  } else {
    // Nobody drives while the crane is on: no torque, and the brakes hold the carrier.
    hold_still();
  }
  // 2. The engine sound goes on either way; 3. the readout.
  SoundEngine();
  show_speed(speedCraneText.get(), rigCrane ? glm::length(rigCrane->velocity()) : 0.0f);
}

void OrvCompactCar::Motor() {
  // 1. All six wheels drive.
  const float torque = (spotrMotor_Bool ? motor : spotrMotor) * m_Vertical;
  set_motor(wColL1, torque);
  set_motor(wColL2, torque);
  set_motor(wColL3, torque);
  set_motor(wColR1, torque);
  set_motor(wColR2, torque);
  set_motor(wColR3, torque);
  // 2. Top speed.
  if (rigCrane) {
    const Vec3 v = rigCrane->velocity();
    const float speed = glm::length(v);
    if (speed > maxMotor) rigCrane->set_velocity(maxMotor > 0 ? v * (maxMotor / speed) : Vec3(0));
  }
  // 3. The wheel models.
  UpdateWheelPoses();
  // 4. Sport mode while the key is held.
  Input& in = engine().input();
  if (in.key_down(sportKey))
    spotrMotor_Bool = false;
  else if (in.key_up(sportKey))
    spotrMotor_Bool = true;
}

void OrvCompactCar::UpdateWheelPoses() {
  UpdateWheel(wColL1, wTransL1);
  UpdateWheel(wColL2, wTransL2);
  UpdateWheel(wColL3, wTransL3);
  UpdateWheel(wColR1, wTransR1);
  UpdateWheel(wColR2, wTransR2);
  UpdateWheel(wColR3, wTransR3);
}

void OrvCompactCar::UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model) {
  follow_wheel(wheel, model);
}

void OrvCompactCar::Steer() {
  const float front = steerFor * m_Horizontal;
  set_steer(wColL1, front);
  set_steer(wColL2, front);
  set_steer(wColR1, front);
  set_steer(wColR2, front);
  // The third axle steers the other way.
  set_steer(wColL3, -steerBack * m_Horizontal);
  set_steer(wColR3, -steerBack * m_Horizontal);
}

void OrvCompactCar::set_all_brakes(float torque) {
  set_brake(wColL1, torque);
  set_brake(wColL2, torque);
  set_brake(wColL3, torque);
  set_brake(wColR1, torque);
  set_brake(wColR2, torque);
  set_brake(wColR3, torque);
}

void OrvCompactCar::hold_still() {
  set_motor(wColL1, 0);
  set_motor(wColL2, 0);
  set_motor(wColL3, 0);
  set_motor(wColR1, 0);
  set_motor(wColR2, 0);
  set_motor(wColR3, 0);
  set_all_brakes(maxBrace);
  UpdateWheelPoses();
}

void OrvCompactCar::Brace() {
  // 1. Back input brakes unless the last frame allowed reversing.
  if (m_Vertical < 0 && !revers_Bool) {
    const float b = brace * std::abs(m_Vertical);
    set_brake(wColL1, b);
    set_brake(wColL2, b);
    set_brake(wColR1, b);
    set_brake(wColR2, b);
    set_brake(wColL3, b / 1.8f);
    set_brake(wColR3, b / 1.8f);
  } else if (bracKey_Bool) {
    set_all_brakes(0);
  }
  // 2. Without input: hold at a standstill, drag while rolling (not while the brake lamps burn).
  if (!light_on(brakeLightL) && m_Vertical == 0) {
    const float rpm = rpm_of(wColL1);
    if (rpm < 0.5f)
      set_all_brakes(T);
    else if (rpm > 6)
      set_all_brakes(M);
  }
  // 3. Reversing is allowed from the next frame on once axle 1 has (almost) stopped.
  revers_Bool = m_Vertical <= 0 && rpm_of(wColL1) < 5;
  // 4. The handbrake key.
  Input& in = engine().input();
  if (in.key_down(braceKeye)) {
    set_all_brakes(maxBrace);
    handbrake_lamps(true, brakeLightL, brakeLightR, brakeIm);
    bracKey_Bool = false;
  } else if (in.key_up(braceKeye)) {
    set_all_brakes(0);
    handbrake_lamps(false, brakeLightL, brakeLightR, brakeIm);
    bracKey_Bool = true;
  }
}

void OrvCompactCar::SoundEngine() {
  // 1. The left wheel of axle 1 is read twice: the engine follows twice its rpm.
  const float r = rpm_of(wColL1);
  engineRPM = std::clamp(
      (minEngineRPM + gearShiftRate * std::abs(r + r)) / static_cast<float>(currentGear + 1),
      minEngineRPM, maxEngineRPM);
  // 2. Target pitch from the crane's base pitch, 3. eased toward it.
  const float load =
      std::clamp((engineRPM - minEngineRPM / 1.82f) / (minEngineRPM + maxEngineRPM), 0.0f, 1.0f);
  const float target = pitchSoundCrane + (2 - pitchSoundCrane) * load;
  ease_pitch(motorSound.get(), target, engine().time().delta_time);
}

void OrvCompactCar::describe(TypeBuilder<OrvCompactCar>& t) {
  using C = OrvCompactCar;
  t.field("rigCrane", &C::rigCrane)
      .field("centerOfMassObj", &C::centerOfMassObj)
      .field("trunSignalKey", &C::trunSignalKey)
      .field("headlightsKey", &C::headlightsKey)
      .field("headlightsKey_Bool", &C::headlightsKey_Bool)
      .field("trunSignalKey_Bool", &C::trunSignalKey_Bool)
      .field("matLight", &C::matLight)
      .field("powerCarBool", &C::powerCarBool)
      .field("wColL1", &C::wColL1)
      .field("wColL2", &C::wColL2)
      .field("wColL3", &C::wColL3)
      .field("wColR1", &C::wColR1)
      .field("wColR2", &C::wColR2)
      .field("wColR3", &C::wColR3)
      .field("wTransL1", &C::wTransL1)
      .field("wTransL2", &C::wTransL2)
      .field("wTransL3", &C::wTransL3)
      .field("wTransR1", &C::wTransR1)
      .field("wTransR2", &C::wTransR2)
      .field("wTransR3", &C::wTransR3)
      .field("sportKey", &C::sportKey)
      .field("motor", &C::motor)
      .field("maxMotor", &C::maxMotor)
      .field("spotrMotor", &C::spotrMotor)
      .field("m_Vertical", &C::m_Vertical)
      .field("spotrMotor_Bool", &C::spotrMotor_Bool)
      .field("revers_Bool", &C::revers_Bool)
      .field("checkRevers_int", &C::checkRevers_int)
      .field("m_Horizontal", &C::m_Horizontal)
      .field("steerFor", &C::steerFor)
      .field("steerBack", &C::steerBack)
      .field("braceKeye", &C::braceKeye)
      .field("brace", &C::brace)
      .field("maxBrace", &C::maxBrace)
      .field("bracKey_Bool", &C::bracKey_Bool)
      .field("T", &C::T)
      .field("M", &C::M)
      .field("brakeIm", &C::brakeIm)
      .field("trunSignalIm", &C::trunSignalIm)
      .field("lightIm", &C::lightIm)
      .field("speedCraneText", &C::speedCraneText)
      .field("brakeLightL", &C::brakeLightL)
      .field("brakeLightR", &C::brakeLightR)
      .field("reversLightL", &C::reversLightL)
      .field("reversLightR", &C::reversLightR)
      .field("headlightsFL", &C::headlightsFL)
      .field("headlightsFR", &C::headlightsFR)
      .field("trunSignal", &C::trunSignal)
      .field("headlightsSound", &C::headlightsSound)
      .field("trunSignalSound", &C::trunSignalSound)
      .field("motorSound", &C::motorSound)
      .field("maxEngineRPM", &C::maxEngineRPM)
      .field("minEngineRPM", &C::minEngineRPM)
      .field("engineRPM", &C::engineRPM)
      .field("currentGear", &C::currentGear)
      .field("gearShiftRate", &C::gearShiftRate)
      .field("pitchSoundCrane", &C::pitchSoundCrane)
      .op("Steer", &C::Steer)
      .op("Brace", &C::Brace)
      .op("SoundEngine", &C::SoundEngine)
      .op("UpdateWheelPoses", &C::UpdateWheelPoses);
}

}  // namespace gw
