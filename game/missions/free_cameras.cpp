/*
 * Moves the node that each camera component sits on. The two orbit cameras keep pitch and heading
 * in fields and rebuild the position from them each time, so the node's previous position does not
 * matter. The free camera keeps no pose of its own: it reads the node's current transform and adds
 * small steps to it, so its moves build on one another in the order they are written.
 */
#include "game/missions/free_cameras.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

namespace {
float dt_of(const Engine& e) {
  return static_cast<float>(e.time().delta_time);
}
}  // namespace

void CameraOrbit::on_frame() {
  Node* t = target.get();
  if (!t) return;
  // 1. Heading grows; 2. the orbit's rotation; 3. the point `distance` along its forward axis.
  yRot = yRot + speed * sensitivity * dt_of(engine());
  // With both angles 0, no offset and distance 5 the camera stands at the target's position plus
  // (0, 0, 5). The offset moves the camera but not the point it looks at.
  const Quat r = euler(Vec3(xRot, yRot, 0));
  node().set_position(t->position() + offset + r * Vec3(0, 0, distance));
  // 4. Face the target.
  node().look_at(t->position(), Vec3(0, 1, 0));
}

void CameraOrbit::describe(TypeBuilder<CameraOrbit>& t) {
  t.field("xRot", &CameraOrbit::xRot)
      .field("yRot", &CameraOrbit::yRot)
      .field("speed", &CameraOrbit::speed)
      .field("distance", &CameraOrbit::distance)
      .field("sensitivity", &CameraOrbit::sensitivity)
      .field("target", &CameraOrbit::target)
      .field("offset", &CameraOrbit::offset);
}

float CameraOrbitEx::ClampAngle(float angle, float min, float max) {
  // 370 becomes 10, which limits of -30 to 85 leave alone; -400 becomes -40 and is then clamped to
  // -30.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  // std::clamp is undefined when its low bound exceeds the high one, so the limits are sorted
  // first and may be given in either order.
  return std::clamp(angle, std::min(min, max), std::max(min, max));
}

void CameraOrbitEx::on_after_frame() {
  Input& in = engine().input();
  // 1. Orbit the vehicle.
  if (Node* car = target_Car.get()) {
    // At the default 250 one unit of mouse movement turns the heading by 5 degrees; the frame time
    // plays no part. Only the pitch is clamped, so the heading can go round freely.
    x = x + in.axis("Mouse X") * xSpeed * 0.02f;
    y = ClampAngle(y - in.axis("Mouse Y") * ySpeed * 0.02f, yMinLi, yMaxLi);
    const Quat r = euler(Vec3(y, x, 0));
    node().set_rotation(r);
    // Backing off along the rotation's own Z axis keeps the vehicle in the centre of view without
    // a look_at.
    node().set_position(car->position() + r * Vec3(0, 0, -distance));
  }
  // 2. Zoom, with or without a target; never to 0 or through the vehicle.
  const float scroll = in.axis("Mouse ScrollWheel");
  // Only the sign of the scroll counts. From 1.5 m a step in gives max(0.5, 1) = 1; from 0.6 m it
  // gives max(-0.4, 0.6), so the distance stays put rather than jumping out to 1.
  if (scroll > 0)
    distance = std::max(distance - 1, std::min(distance, 1.0f));
  else if (scroll < 0)
    distance = distance + 1;
  // 3. Right Shift freezes the orbit while pressed... and restores the default speeds on release.
  static const Key kRightShift = keys::named("RightShift");
  // Zero speeds stop the angles only: step 1 still runs, so the camera keeps following the vehicle
  // and zooming. The change shows from the next frame, as the orbit above is already done.
  if (in.key_down(kRightShift)) {
    xSpeed = 0;
    ySpeed = 0;
  } else if (in.key_up(kRightShift)) {
    xSpeed = 250;
    ySpeed = 120;
  }
}

void CameraOrbitEx::describe(TypeBuilder<CameraOrbitEx>& t) {
  t.field("target_Car", &CameraOrbitEx::target_Car)
      .field("distance", &CameraOrbitEx::distance)
      .field("x", &CameraOrbitEx::x)
      .field("y", &CameraOrbitEx::y)
      .field("xSpeed", &CameraOrbitEx::xSpeed)
      .field("ySpeed", &CameraOrbitEx::ySpeed)
      .field("yMinLi", &CameraOrbitEx::yMinLi)
      .field("yMaxLi", &CameraOrbitEx::yMaxLi);
}

void CameraControl::on_frame() {
  // The static keys are looked up once, on the first call, and shared by all instances.
  static const Key kMultiply = keys::named("KeypadMultiply");
  static const Key kDivide = keys::named("KeypadDivide");
  static const Key kPlus = keys::named("KeypadPlus");
  static const Key kMinusPad = keys::named("KeypadMinus");
  static const Key kMinus = keys::named("Minus");
  static const Key kEquals = keys::named("Equals");
  static const Key kUp = keys::named("UpArrow");
  static const Key kW = keys::named("W");
  static const Key kDown = keys::named("DownArrow");
  static const Key kS = keys::named("S");
  static const Key kRight = keys::named("RightArrow");
  static const Key kD = keys::named("D");
  static const Key kLeft = keys::named("LeftArrow");
  static const Key kA = keys::named("A");
  Input& in = engine().input();
  Node& n = node();
  const float dt = dt_of(engine());
  // At Speed 10 and a 0.02 s frame this is 0.2 m. A wheel change at the end of the method counts
  // from the next frame.
  const float d = Speed * dt;
  // The keypad turn pivots about the point 20 m ahead, taken before the turn.
  auto turn = [&](float degrees) {
    const Vec3 pivot = n.position() + n.forward() * 20.0f;
    n.rotate_around(pivot, Vec3(0, 1, 0), degrees);
    n.look_at(pivot, Vec3(0, 1, 0));
  };
  if (in.key(kMultiply)) turn(Speed * dt);
  if (in.key(kDivide)) turn(-Speed * dt);
  // up() is already a world direction, hence Space::World; taking it as local would apply the
  // node's rotation twice.
  if (in.key(kPlus)) n.translate(n.up() * d, Space::World);
  if (in.key(kMinusPad)) n.translate(-n.up() * d, Space::World);
  if (Camera* cam = n.get<Camera>()) {
    // The step is one degree per frame while held, whatever the frame time.
    if (in.key(kMinus)) cam->field_of_view = std::min(cam->field_of_view + 1, 179.0f);
    if (in.key(kEquals)) cam->field_of_view = std::max(cam->field_of_view - 1, 1.0f);
  }
  // Keys and button are joined by "or", so holding several does not add speed. Forward and
  // sideways moves are separate steps and do add up.
  if (in.key(kUp) || in.key(kW) || in.mouse_button(0)) n.translate(n.forward() * d, Space::World);
  if (in.key(kDown) || in.key(kS) || in.mouse_button(1))
    n.translate(-n.forward() * d, Space::World);
  if (in.key(kRight) || in.key(kD)) n.translate(n.right() * d, Space::World);
  if (in.key(kLeft) || in.key(kA)) n.translate(-n.right() * d, Space::World);
  // 1. Look with the mouse.
  const Vec3 e = n.local_euler_angles();
  const float look = static_cast<float>(MouseSensitivity) * dt;
  n.set_local_euler_angles(
      Vec3(e.x + in.axis("Mouse Y") * look, e.y + in.axis("Mouse X") * look, e.z));
  // 2. The wheel changes the speed, without bounds.
  Speed = Speed + in.axis("Mouse ScrollWheel") * 10;
}

void CameraControl::describe(TypeBuilder<CameraControl>& t) {
  t.field("Speed", &CameraControl::Speed)
      .field("MouseSensitivity", &CameraControl::MouseSensitivity);
}

}  // namespace gw
