#include "game/crane_site/camera_orv.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "game/crane_site/menu_scene_sym.h"

namespace gw {

template <>
struct EnumNames<CursorMode> {
  static constexpr const char* names[] = {"Auto", "ForceSoftware"};
};

namespace {
constexpr float kMouseScale = 0.02f;  // a fixed scale of the mouse axes (not the frame time)
constexpr float kYawSpeed = 250;
constexpr float kPitchSpeed = 120;

bool canvas_on(const Ref<UiCanvas>& canvas) {
  return canvas && canvas->enabled();
}
}  // namespace

float CameraOrv::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraOrv::on_start() {
  targetCam = startPositionCam;
}

void CameraOrv::on_after_frame() {
  Input& in = engine().input();
  // 1. The target: the active vehicle; with none active it stays.
  if (menuScript && canvas_on(menuScript->canvasCompact))
    targetCam = orvCraneCompact;
  else if (menuScript && canvas_on(menuScript->canvasTruck))
    targetCam = OrvTruck;
  // 2., 3. Yaw and pitch from the mouse.
  x += in.axis("Mouse X") * xSpeed * kMouseScale;
  y -= in.axis("Mouse Y") * ySpeed * kMouseScale;
  y = ClampAngle(y, yMinLi, yMaxLi);
  // 4. The pose about the target.
  const Quat r = euler(Vec3(y, x, 0));
  node().set_rotation(r);
  if (targetCam) node().set_position(targetCam->position() + r * Vec3(0, 0, -distance));
  // 5. The zoom shows in the next frame; it stops short of the target and of the far range.
  const float scroll = in.axis("Mouse ScrollWheel");
  if (scroll > 0)
    distance -= 1;
  else if (scroll < 0)
    distance += 1;
  distance = std::clamp(distance, kMinDistance, kMaxDistance);
  // 6., 7. The cursor key and the menu key free the cursor while held.
  if (menuScript) {
    cursor_key(in.key_down(menuScript->onMouse), in.key_up(menuScript->onMouse));
    cursor_key(in.key_down(menuScript->onMenu), in.key_up(menuScript->onMenu));
  }
}

void CameraOrv::cursor_key(bool pressed, bool released) {
  Services& s = engine().services();
  if (pressed) {
    xSpeed = 0;
    ySpeed = 0;
    s.set_cursor_locked(false);
    s.set_cursor_visible(true);
    s.set_cursor_image(cursorT, hotSpot, cursorM);
    ifDownKey_Bool = false;
  } else if (released) {
    // The speeds come back; the cursor stays unlocked and shown.
    xSpeed = kYawSpeed;
    ySpeed = kPitchSpeed;
    s.set_cursor_image("", Vec2(0, 0), cursorM);
    ifDownKey_Bool = true;
  }
}

void CameraOrv::describe(TypeBuilder<CameraOrv>& t) {
  using C = CameraOrv;
  t.field("orvCraneCompact", &C::orvCraneCompact)
      .field("OrvTruck", &C::OrvTruck)
      .field("startPositionCam", &C::startPositionCam)
      .field("targetCam", &C::targetCam)
      .field("distance", &C::distance)
      .field("x", &C::x)
      .field("y", &C::y)
      .field("xSpeed", &C::xSpeed)
      .field("ySpeed", &C::ySpeed)
      .field("yMinLi", &C::yMinLi)
      .field("yMaxLi", &C::yMaxLi)
      .field("ifDownKey_Bool", &C::ifDownKey_Bool)
      .field("menuScript", &C::menuScript)
      .field("cursorT", &C::cursorT)
      .field("cursorM", &C::cursorM)
      .field("hotSpot", &C::hotSpot);
}

}  // namespace gw
