#pragma once
// Cameras that let the player look around: CameraOrbit circles a target by itself (a showcase),
// CameraOrbitEx orbits a vehicle under the mouse with a wheel zoom, CameraControl flies freely on
// keys, mouse buttons and mouse movement. Each moves the node it sits on.
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class CameraOrbit : public Component {
 public:
  float xRot = 0;            // pitch of the orbit, degrees
  float yRot = 0;            // heading, degrees; grows by speed x sensitivity per second
  float speed = 5;           // orbit speed factor
  float distance = 5;        // metres from the target
  float sensitivity = 1000;  // second orbit speed factor
  Ref<Node> target;          // circled and looked at
  Vec3 offset{0, 0, 0};      // world offset added to the camera position

  void on_frame() override;

  static void describe(TypeBuilder<CameraOrbit>& t);
};

// The mouse wheel zooms by 1 m a notch; zooming in stops at 1 m (or at the scene's distance if
// that is closer), so the camera never passes through the vehicle to the far side.
class CameraOrbitEx : public Component {
 public:
  Ref<Node> target_Car;  // the vehicle orbited
  float distance = 6;    // metres from the vehicle

  void on_after_frame() override;
  // Wraps once by 360 toward [-360, 360], then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  static void describe(TypeBuilder<CameraOrbitEx>& t);

 private:
  float x = 0;         // heading, degrees
  float y = 0;         // pitch, degrees
  float xSpeed = 250;  // heading degrees per unit of "Mouse X" (x 0.02)
  float ySpeed = 120;  // pitch degrees per unit of "Mouse Y" (x 0.02)
  float yMinLi = -30;
  float yMaxLi = 85;
};

// The field of view the Minus and Equals keys change stays within 1 to 179 degrees.
class CameraControl : public Component {
 public:
  float Speed = 10;            // metres per second, also degrees per second of the keypad turn
  int MouseSensitivity = 100;  // look degrees per second per unit of mouse movement

  void on_frame() override;

  static void describe(TypeBuilder<CameraControl>& t);
};

}  // namespace gw
