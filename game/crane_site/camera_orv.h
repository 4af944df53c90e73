#pragma once
// The crane site's camera: it orbits the active vehicle (the crane while the switcher's
// `canvasCompact` is enabled, the truck while `canvasTruck` is) at `distance`, turned by the mouse
// (yaw `x`, pitch `y` within -30..85 degrees) and zoomed one unit per scroll step. Before any
// vehicle has been active it orbits `startPositionCam`. Holding the switcher's cursor key or menu
// key frees the cursor (unlocked, shown, with the cursor image) and stops the orbit from
// following the mouse; letting go restores the speeds and the default cursor.
//
// The zoom is held within [kMinDistance, kMaxDistance], so the camera never passes through its
// target to the other side.
#include <string>

#include "engine/core/math.h"
#include "engine/core/services.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class MenuSceneSym;

class CameraOrv : public Component {
 public:
  static constexpr float kMinDistance = 2;   // units: closest zoom
  static constexpr float kMaxDistance = 40;  // units: farthest zoom

  Ref<Node> orvCraneCompact;     // orbit target while the crane is active
  Ref<Node> OrvTruck;            // orbit target while the truck is active
  Ref<Node> startPositionCam;    // orbit target before any vehicle has been active
  float distance = 6;            // orbit radius, units
  bool ifDownKey_Bool = true;    // the orbit follows the mouse (false while the cursor is freed)
  Ref<MenuSceneSym> menuScript;  // the switcher
  std::string cursorT;           // cursor image shown while the cursor is freed
  CursorMode cursorM = CursorMode::Auto;  // hardware or software cursor
  Vec2 hotSpot{0, 0};                     // hotspot of cursorT, pixels

  // targetCam <- startPositionCam.
  void on_start() override;
  // The orbit step.
  void on_after_frame() override;

  // Adds 360 below -360 and subtracts 360 above 360 (once each), then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  static void describe(TypeBuilder<CameraOrv>& t);

 private:
  void cursor_key(bool pressed, bool released);

  Ref<Node> targetCam;  // the current orbit target
  float x = 0;          // yaw, degrees
  float y = 0;          // pitch, degrees
  float xSpeed = 250;   // mouse sensitivity of yaw and pitch
  float ySpeed = 120;
  float yMinLi = -30;  // pitch limits, degrees
  float yMaxLi = 85;
};

}  // namespace gw
