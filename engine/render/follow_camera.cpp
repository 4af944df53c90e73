/*
 * Computes a chase pose from a target's position and heading in a static function that touches no
 * state, and applies it to the camera's node in the after-frame hook.
 */
#include "engine/render/follow_camera.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/serial/registry.h"

namespace gw {

void VehicleFollowCamera::on_start() {
  // A target set beforehand is kept; the tag search only fills an empty one.
  if (!target) target = engine().find_tag("Player");
}

void VehicleFollowCamera::follow_pose(Vec3 position, Vec3 forward, float distance, float height,
                                      float pitch, Vec3& out_position, Quat& out_rotation) {
  Vec3 flat(forward.x, 0, forward.z);
  const float len = glm::length(flat);
  // A target pointing straight up or down has no heading: keep looking along +Z.
  flat = len > 1e-6f ? flat / len : Vec3(0, 0, 1);
  // Yaw is measured from +Z, hence x before z: heading (0, 0, 1) gives 0 degrees and (1, 0, 0)
  // gives 90.
  const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
  out_position = position - flat * distance + Vec3(0, height, 0);
  out_rotation = euler(Vec3(pitch, yaw, 0));
}

void VehicleFollowCamera::on_after_frame() {
  Node* t = target.get();
  if (!t) return;
  Vec3 p;
  Quat q;
  follow_pose(t->position(), t->forward(), distance, height, pitch, p, q);
  node().set_position_and_rotation(p, q);
}

void register_follow_camera(Registry& r) {
  r.add<VehicleFollowCamera>("VehicleFollowCamera")
      .field("target", &VehicleFollowCamera::target)
      .field("distance", &VehicleFollowCamera::distance)
      .field("height", &VehicleFollowCamera::height)
      .field("pitch", &VehicleFollowCamera::pitch);
}

}  // namespace gw
