/*
 * Turns wheel, touch and mouse input into a yaw, a pitch and a distance, and places the camera on
 * that orbit round its target. on_start takes the first angles from the node's pose and starts a
 * routine that, after a delay, looks up the player as target outside the garage and replaces the
 * yaw. on_frame then applies input, limits the pitch and moves the node, easing the position but
 * setting the rotation outright. DragCamera is a switch for this: it finds a CameraMove at the end
 * of a frame and sets its canDrag.
 */
#include "game/garage/camera_move.h"

#include <algorithm>

#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

namespace {

// The references are held across the wait, so what they refer to must outlive the routine. yaw is
// the camera's own x, so turning done before the delay ends is dropped in favour of newXValue.
StagedRoutine start_delay(CameraMove& cam, Engine& engine, float& yaw) {
  co_await wait_seconds(CameraMove::kStartDelay);
  // 4.
  if (!cam.isGarage) cam.target = engine.find_tag("Player");
  // 5.
  yaw = cam.newXValue;
}

StagedRoutine find_orbit_camera(DragCamera& drag, Engine& engine) {
  co_await end_of_frame();
  if (!drag.cm)
    if (Node* n = engine.find_name("Camera-4-Orbit")) drag.cm = n->get<CameraMove>();
  // Reached with an empty cm when the named node is missing or has no CameraMove. A cm that was
  // already set skips the lookup.
  if (!drag.cm) drag.set_enabled(false);
}

}  // namespace

// At most one full turn is added or taken off before the limits apply: with limits 0 and 80, 370
// becomes 10 and stays 10, while -370 becomes -10 and ends at 0. min must not exceed max.
float CameraMove::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraMove::on_start() {
  // 1. The scene pose's yaw and pitch (pitch read as -180..180, so that looking up is negative).
  const Vec3 e = node().euler_angles();
  // x and y are named after the pointer's directions, not the axes: x is the yaw about the
  // vertical axis, y the pitch about the sideways one.
  x = e.y;
  y = e.x > 180 ? e.x - 360 : e.x;
  // 2.
  if (auto* body = node().get<RigidBody>())
    body->set_constraints(body->constraints() | kFreezeRotation);
  // 3. to 5.
  start_routine("start", start_delay(*this, engine(), x));
}

void CameraMove::on_frame() {
  // 1.
  Node* t = target.get();
  // canDrag stops more than dragging: while it is false the camera does not zoom or follow a
  // moving target either.
  if (!canDrag || !t || !node().get<Camera>()) return;
  const Input& in = engine().input();
  const std::vector<Touch>& touches = in.touches();
  // 2. Wheel zoom, in proportion to the distance.
  distance =
      std::clamp(distance + in.axis("Mouse ScrollWheel") * distance, minDistance, maxDistance);
  // 3. One-finger drag (the mouse held down stands in for the finger when there is none).
  if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved) {
    touch = touches[0];
    // The delta is already one frame's movement, so no frame time enters. With xSpeed 100, a delta
    // of 5 adds 5 * 100 * 0.02 = 10 degrees.
    x += touch.delta.x * xSpeed * 0.02f;
    y -= touch.delta.y * ySpeed * 0.02f;
  } else if (touches.empty() && in.mouse_button(0)) {
    x += in.axis("Mouse X") * xSpeed * 0.02f;
    y -= in.axis("Mouse Y") * ySpeed * 0.02f;
  }
  // 4. Pinch. Each pinch starts from its own first spacing (where its fingers were before this
  //    frame's movement), not from the last spacing of an earlier pinch.
  if (touches.size() >= 2) {
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    if (!pinching_) lastDist = glm::distance(a.position - a.delta, b.position - b.delta);
    // Set even while both fingers rest, so the starting spacing is taken once per pinch.
    pinching_ = true;
    if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
      curDist = glm::distance(a.position, b.position);
      // The size of the step comes from how differently the fingers move, its sign from the
      // spacing. Deltas (3, 0) and (-3, 0) with pinchSpeed 5 give 6 * 5 / 10 = 3; two fingers
      // moving alike give 0.
      const float step = glm::length(a.delta - b.delta) * pinchSpeed / 10;
      if (curDist > lastDist)
        distance += step;
      else
        distance -= step;
      lastDist = curDist;
    }
  } else {
    pinching_ = false;
  }
  // 5. With exactly two fingers the pointer's movement also turns the camera.
  if (touches.size() == 2) {
    x += in.axis("Mouse X") * xSpeed * 0.02f;
    y -= in.axis("Mouse Y") * ySpeed * 0.02f;
  }
  // 6.
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  // 7.
  const Quat orientation = euler(Vec3(y, x, 0));
  // 8.
  const Vec3 orbit = orientation * Vec3(0, 0, -distance) + t->position() + Vec3(0, yOffset, 0);
  // 9.
  const float blend = std::clamp(static_cast<float>(cameraSpeed), 0.0f, 1.0f);
  const Vec3 here = node().position();
  // blend is the share of the gap closed in a frame: 0 stays put, 1 lands on the orbit at once.
  node().set_position_and_rotation(here + (orbit - here) * blend, orientation);
}

void CameraMove::describe(TypeBuilder<CameraMove>& t) {
  using C = CameraMove;
  t.field("target", &C::target)
      .field("distance", &C::distance)
      .field("cameraSpeed", &C::cameraSpeed)
      .field("xSpeed", &C::xSpeed)
      .field("ySpeed", &C::ySpeed)
      .field("pinchSpeed", &C::pinchSpeed)
      .field("lastDist", &C::lastDist)
      .field("curDist", &C::curDist)
      .field("yMinLimit", &C::yMinLimit)
      .field("yMaxLimit", &C::yMaxLimit)
      .field("minDistance", &C::minDistance)
      .field("maxDistance", &C::maxDistance)
      .field("x", &C::x)
      .field("y", &C::y)
      .field("canDrag", &C::canDrag)
      .field("isGarage", &C::isGarage)
      .field("newXValue", &C::newXValue)
      .field("yOffset", &C::yOffset);
}

void DragCamera::on_start() {
  start_routine("find", find_orbit_camera(*this, engine()));
}

void DragCamera::EnableDrag(bool state) {
  // With cm still empty the call does nothing, and the state is not kept for later.
  if (CameraMove* c = cm.get()) c->canDrag = state;
}

void DragCamera::describe(TypeBuilder<DragCamera>& t) {
  t.field("cm", &DragCamera::cm).op("EnableDrag", &DragCamera::EnableDrag);
}

void register_camera_move_types(Registry& r) {
  r.add<CameraMove>("CameraMove");
  r.add<DragCamera>("DragCamera");
}

}  // namespace gw
