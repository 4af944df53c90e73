#pragma once
// A third-person camera that follows a target from behind.
//
// Every update (after all per-frame updates, so that it sees where the target went this frame)
// the camera's node is put `distance` metres behind the target along the target's heading (its
// forward direction flattened onto the ground plane) and `height` metres above it, then turned to
// face along that heading, looking down by `pitch` degrees. The three values may be set at any
// time; they take effect on the next update. With no target the camera stays where it is.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace gw {

class Registry;

class VehicleFollowCamera : public Component {
 public:
  Ref<Node> target;     // what is followed; empty: the object tagged "Player", found at start
  float distance = 10;  // metres behind the target
  float height = 4;     // metres above the target
  float pitch = 15;     // degrees looking down (positive tilts the view toward the ground)

  void on_start() override;
  void on_after_frame() override;

  // The pose the camera takes for a target at `position` heading along `forward`.
  static void follow_pose(Vec3 position, Vec3 forward, float distance, float height, float pitch,
                          Vec3& out_position, Quat& out_rotation);
};

void register_follow_camera(Registry& r);

}  // namespace gw
