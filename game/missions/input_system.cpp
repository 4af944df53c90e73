#include "game/missions/input_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/missions/drive_controller.h"
#include "game/missions/driving_controls.h"

namespace gw {

namespace {
const Key kSpace = keys::named("Space");
const Key kReverse = keys::named("R");
const Key kHorn = keys::named("H");
const Key kCamera = keys::named("C");
constexpr int kOn = 3;

// The keys of the keyboard mode: the axes' keys, then Space, R, H and C.
const Key kDrivingKeys[] = {keys::named("W"),
                            keys::named("A"),
                            keys::named("S"),
                            keys::named("D"),
                            keys::named("UpArrow"),
                            keys::named("DownArrow"),
                            keys::named("LeftArrow"),
                            keys::named("RightArrow"),
                            kSpace,
                            kReverse,
                            kHorn,
                            kCamera};

// A key of the keyboard mode went down this frame.
bool driving_key_down(const Input& in) {
  for (Key k : kDrivingKeys)
    if (in.key_down(k)) return true;
  return false;
}

float dt_of(const Engine& e) {
  return static_cast<float>(e.time().delta_time);
}
}  // namespace

void InputSystem::on_start() {
  start_routine("StartRoutine", StartRoutine());
}

StagedRoutine InputSystem::StartRoutine() {
  // 1. Horn and cameras on the same node.
  hornComponent = node().get<HornComponent>();
  camManager = node().get<CameraSwitcher>();
  // 2. The control groups by the stored control type.
  switch (engine().store().get("ControlType")) {
    case 0:
      if (sWheel) sWheel->set_active(true);
      if (arrowKeys) arrowKeys->set_active(false);
      sWheelControl = true;
      break;
    case 1:
      if (sWheel) sWheel->set_active(false);
      if (arrowKeys) arrowKeys->set_active(true);
      break;
    case 3:
      if (sWheel) sWheel->set_active(false);
      if (arrowKeys) arrowKeys->set_active(false);
      accelInput = true;
      break;
    default:  // 2 and anything else: neither group changes
      break;
  }
  // 3. Wait until the end of the frame.
  co_await end_of_frame();
  // 4. The vehicle; the mode the store remembers (Mobile on a fresh store).
  controller = engine().find_component<DriveController>();
  controllType =
      engine().store().get(kDrivingKeyboardKey) == kOn ? InputType::Keyboard : InputType::Mobile;
  if (reverseImage) show_reverse_state();
}

void InputSystem::set_mode(InputType mode) {
  if (controllType == mode) return;
  if (controllType == InputType::Keyboard) {
    // The keys owned these values: they would stay held with no key read in the screen's mode.
    motorInput = 0;
    steerInput = 0;
    handBrake = false;
    if (engine().input().key(kHorn) && hornComponent) hornComponent->HornOff();
  }
  controllType = mode;
  engine().store().set(kDrivingKeyboardKey, mode == InputType::Keyboard ? kOn : 0);
}

void InputSystem::on_frame() {
  // 1. Nothing before the start routine has found a controller.
  DriveController* c = controller.get();
  if (!c) return;
  Input& in = engine().input();
  const float dt = dt_of(engine());
  // The device used last: a driving key, or a finger on the wheel.
  const bool wheel_held = steeringWheel && steeringWheel->dragged();
  if (wheel_held && !wheel_held_) set_mode(InputType::Mobile);
  wheel_held_ = wheel_held;
  if (driving_key_down(in)) set_mode(InputType::Keyboard);
  // 2. Tilt.
  if (accelInput) {
    const float t = accelSmooth > 0 ? std::clamp(dt / accelSmooth, 0.0f, 1.0f) : 1.0f;
    curAc = curAc + (in.acceleration() - curAc) * t;
    steerInput = std::clamp(accelSensibility * curAc.x, -1.0f, 1.0f);
    GetAxisH = steerInput;
  }
  // 3. The on-screen wheel (a wheel without travel steers straight).
  if (sWheelControl && steeringWheel) {
    const float most = steeringWheel->maximumSteeringAngle();
    steerInput = most != 0 ? steeringWheel->wheelAngle() / most : 0.0f;
  }
  // 4. Keys.
  if (controllType == InputType::Keyboard) {
    const float vertical = in.axis("Vertical");
    motorInput = vertical > 0 ? (reversing ? -1.0f : 1.0f) : 0.0f;
    steerInput = in.axis("Horizontal");
    handBrake = in.key(kSpace) || vertical < 0;
    if (in.key_down(kReverse)) {
      reversing = !reversing;
      if (reverseImage) show_reverse_state();
    }
    if (in.key(kHorn) && hornComponent) hornComponent->HornOn();
    if ((in.key_up(kHorn) || in.key_up(kSpace)) && hornComponent) hornComponent->HornOff();
    if (in.key_down(kCamera) && camManager) camManager->NextCam();
  }
  // 5. Hand the values over.
  c->throttleInput = motorInput;
  c->steerInput = steerInput;
  c->handBrake = handBrake;
}

void InputSystem::Throttle() {
  set_mode(InputType::Mobile);
  motorInput = reversing ? -1.0f : 1.0f;
}

void InputSystem::ThrottleRelease() {
  if (controllType == InputType::Mobile) motorInput = 0;
}

void InputSystem::Steer(bool state) {
  set_mode(InputType::Mobile);
  const float target = state ? 1.0f : -1.0f;
  steerInput = steerInput + std::clamp(10 * dt_of(engine()), 0.0f, 1.0f) * (target - steerInput);
}

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0;
}

void InputSystem::Brake(bool state) {
  if (state) set_mode(InputType::Mobile);
  handBrake = state;
}

void InputSystem::ToggleReversing() {
  set_mode(InputType::Mobile);
  reversing = !reversing;
  show_reverse_state();
}

void InputSystem::show_reverse_state() {
  // The Part expects the image to be set here; a scene without one only loses the picture.
  if (!reverseImage) return;
  reverseImage->sprite = reversing ? reverseOnSprite : reverseOffSprite;
  reverseImage->color = reversing ? reverseOnColor : reverseOffColor;
}

void InputSystem::describe(TypeBuilder<InputSystem>& t) {
  using C = InputSystem;
  t.field("controllType", &C::controllType)
      .field("controller", &C::controller)
      .field("motorInput", &C::motorInput)
      .field("steerInput", &C::steerInput)
      .field("handBrake", &C::handBrake)
      .field("reversing", &C::reversing)
      .field("reverseImage", &C::reverseImage)
      .field("reverseOffSprite", &C::reverseOffSprite)
      .field("reverseOnSprite", &C::reverseOnSprite)
      .field("steeringWheel", &C::steeringWheel)
      .field("sWheelControl", &C::sWheelControl)
      .field("sWheel", &C::sWheel)
      .field("arrowKeys", &C::arrowKeys)
      .field("accelSensibility", &C::accelSensibility)
      .field("accelSmooth", &C::accelSmooth)
      .field("reverseOnColor", &C::reverseOnColor)
      .field("reverseOffColor", &C::reverseOffColor)
      .field("curAc", &C::curAc)
      .field("GetAxisH", &C::GetAxisH)
      .field("accelInput", &C::accelInput)
      .field("hornComponent", &C::hornComponent)
      .field("camManager", &C::camManager)
      .op("Throttle", &C::Throttle)
      .op("ThrottleRelease", &C::ThrottleRelease)
      .op("Steer", &C::Steer)
      .op("SteerRelease", &C::SteerRelease)
      .op("Brake", &C::Brake)
      .op("ToggleReversing", &C::ToggleReversing);
}

}  // namespace gw
