#pragma once
// The orbit camera of the garage (and of scenes that orbit the player's vehicle): it circles
// `target` at `distance`, turned by one-finger drags, zoomed by the mouse wheel and by two-finger
// pinches, its pitch held between limits. It moves only while `canDrag` is on; `DragCamera`
// switches that from user-interface events (pointer down and up on an invisible drag area), so
// that drags on buttons do not turn the camera.
//
// Units: yaw `x` and pitch `y` in degrees; a one-finger drag turns by pixels x speed x 0.02
// (10 pixels at xSpeed 175 is 35 degrees). The wheel reads the "Mouse ScrollWheel" axis, 0.1 per
// notch, and zooms in proportion to the distance. With no touches, the mouse held down (button
// 0) drags as one finger does, so that the camera also turns on a desktop.
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class CameraMove : public Component {
 public:
  Ref<Node> target;       // orbited; replaced by the "Player" object at start unless isGarage
  float distance = 1.5f;  // metres from the target
  int cameraSpeed = 5;    // position blend, clamped to 0..1 (0: never moves, 1+: jumps)
  float xSpeed = 175;     // yaw factor
  float ySpeed = 75;      // pitch factor
  float pinchSpeed = 0;   // pinch zoom factor
  int yMinLimit = 10;     // lowest pitch, degrees
  int yMaxLimit = 80;     // highest pitch, degrees
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  bool canDrag = false;   // the camera moves only while this is on
  bool isGarage = false;  // keep the scene's target
  float newXValue = -15;  // yaw set after the start delay, degrees
  float yOffset = 0;      // height added to the target's position, metres

  static constexpr float kStartDelay = 0.3f;  // seconds

  void on_start() override;
  void on_frame() override;

  // Wraps once by 360 (below -360 up, above 360 down), then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  static void describe(TypeBuilder<CameraMove>& t);

 private:
  float lastDist = 0;      // finger spacing of the previous pinch frame, pixels
  float curDist = 0;       // finger spacing of this pinch frame
  float x = 0;             // yaw, degrees
  float y = 0;             // pitch, degrees
  Touch touch;             // the last one-finger drag
  bool pinching_ = false;  // two fingers were down last frame
};

class DragCamera : public Component {
 public:
  Ref<CameraMove> cm;  // the camera to switch; found on "Camera-4-Orbit" when empty

  void on_start() override;
  void EnableDrag(bool state);

  static void describe(TypeBuilder<DragCamera>& t);
};

void register_camera_move_types(Registry& r);

}  // namespace gw
