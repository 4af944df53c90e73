#pragma once
// The two motions every backhoe loader part is made of: a straight slide of a node's local
// position toward one of its two end positions, and a clamped step of one Euler angle; and the
// posing of a part from its stored Euler angles, which the parts do every frame.
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace gw {

// Moves `node`'s local position toward the local position `end` at `rate` (parent units per
// second) over `dt` seconds. With c the position, d = end - c and r = rate * dt: when d is zero,
// or r >= 0 and |d| <= r, the node lands exactly on `end`; otherwise it moves to c + r * d / |d|
// (a negative rate moves it away from `end`). Nothing happens for a missing node.
void move_toward(Node* node, Vec3 end, float rate, float dt);

// Adds `delta` degrees to the Euler component of `angles` named by `axis` (0 x, 1 y, 2 z), then
// clamps it: below `min` it becomes `min`, otherwise above `max` it becomes `max`. Any other
// axis value changes nothing.
void step_euler_component(Vec3& angles, int axis, float delta, float min, float max);

// The Euler angles a part was last given and the local rotation it had right after. Giving the
// same angles again works out the same rotation, so while the part still has it nothing would
// change: the rotation is not worked out again. This holds whichever node is given.
struct EulerPose {
  bool given = false;
  Vec3 degrees{0, 0, 0};      // the angles last given
  Quat rotation{1, 0, 0, 0};  // the node's local rotation after them
};

// node->set_local_euler_angles(degrees), left out when `last` shows that it would change
// nothing. Nothing happens for a missing node.
void set_local_euler(Node* node, Vec3 degrees, EulerPose& last);

}  // namespace gw
