#pragma once
// The driving levels' input: turns the player's input into throttle, steering and handbrake and
// hands them every frame to the DriveController. The stored "ControlType" (read once, by the start
// routine) picks the steering source: 0 the on-screen wheel, 1 the arrow buttons, 3 tilting the
// device. Throttle, brake and reverse come from on-screen buttons bound to the operations below;
// in Keyboard mode keys are read instead.
//
// The mode follows the device used last: a driving key (W/A/S/D, the arrows, Space, R, H, C; a
// pad button that holds one of them) switches to Keyboard on the frame it goes down, an on-screen
// control (a button operation below, or a finger on the steering wheel) switches back to Mobile,
// and drops what the keys were holding (throttle, steering, handbrake, horn): in Mobile no key is
// read, so a key let go there would leave its value on for good.
// The mode is kept in the store under "DrivingKeyboard" (3: the keyboard was used last), so the
// next level starts in it; a fresh store starts in Mobile.
#include <string>

#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class DriveController;
class SteeringWheelControl;
class HornComponent;
class CameraSwitcher;

enum class InputType { Keyboard = 0, Mobile = 1 };
template <>
struct EnumNames<InputType> {
  static constexpr const char* names[] = {"Keyboard", "Mobile"};
};

class InputSystem : public Component {
 public:
  InputType controllType = InputType::Keyboard;    // set to Mobile by the start routine
  Ref<UiImage> reverseImage;                       // shows the reverse state
  std::string reverseOffSprite;                    // shown when not reversing
  std::string reverseOnSprite;                     // shown when reversing
  Ref<SteeringWheelControl> steeringWheel;         // the on-screen steering wheel
  Ref<Node> sWheel;                                // the steering-wheel control group
  Ref<Node> arrowKeys;                             // the arrow-button control group
  float accelSensibility = 10;                     // steering per g of smoothed sideways tilt
  float accelSmooth = 0.5f;                        // tilt smoothing time, seconds
  Color reverseOnColor{1, 0.85f, 0.2f, 0.95f};     // reverseImage's colour while reversing
  Color reverseOffColor{0.3f, 0.3f, 0.32f, 0.9f};  // and otherwise

  void on_start() override;
  void on_frame() override;

  // Bound to on-screen buttons.
  void Throttle();
  void ThrottleRelease();
  void Steer(bool state);  // one smoothing step toward right (true) or left (false)
  void SteerRelease();
  void Brake(bool state);
  void ToggleReversing();

  float motor_input() const { return motorInput; }
  float steer_input() const { return steerInput; }
  bool hand_brake() const { return handBrake; }
  bool is_reversing() const { return reversing; }
  // Switches the mode (and stores it, when it changes).
  void set_mode(InputType mode);

  static void describe(TypeBuilder<InputSystem>& t);

 private:
  StagedRoutine StartRoutine();
  void show_reverse_state();

  Ref<DriveController> controller;  // found by the start routine
  float motorInput = 0;             // -1, 0 or 1
  float steerInput = 0;             // -1 (left) to 1 (right)
  bool handBrake = false;
  bool reversing = false;      // throttle drives backward
  bool sWheelControl = false;  // steering from the on-screen wheel
  Vec3 curAc{0, 0, 0};         // smoothed device acceleration, g
  float GetAxisH = 0;          // last tilt steering (written, not read)
  bool accelInput = false;     // steering from tilting the device
  Ref<HornComponent> hornComponent;
  Ref<CameraSwitcher> camManager;
  bool wheel_held_ = false;  // a finger was on the steering wheel last frame
};

// The store key of the driving input's mode.
inline constexpr const char* kDrivingKeyboardKey = "DrivingKeyboard";

}  // namespace gw
