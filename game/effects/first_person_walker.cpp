/*
 * Turns and moves its node each frame from four held keys. The turn comes first, so a step in the
 * same frame already follows the new heading. Both are scaled by frame time.
 */
#include "game/effects/first_person_walker.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void FirstPersonWalker::on_frame() {
  const Input& in = engine().input();
  const float dt = engine().time().delta_time;
  // Opposite keys held together cancel to 0.
  const float turn = (in.key(rightKey) ? 1.0f : 0.0f) - (in.key(leftKey) ? 1.0f : 0.0f);
  const float walk = (in.key(forwardKey) ? 1.0f : 0.0f) - (in.key(backKey) ? 1.0f : 0.0f);
  Node& n = node();
  if (turn != 0) n.rotate(Vec3(0, 1, 0), turn * turnSpeed * dt, Space::World);
  if (walk != 0) {
    Vec3 ahead = n.forward();
    ahead.y = 0;
    const float len = glm::length(ahead);
    // Dividing by the length keeps the pace the same under a tilted view; a nearly vertical one
    // has no usable heading and takes no step.
    if (len > 1e-4f) n.set_position(n.position() + ahead / len * (walk * walkSpeed * dt));
  }
}

void FirstPersonWalker::describe(TypeBuilder<FirstPersonWalker>& t) {
  using F = FirstPersonWalker;
  t.field("forwardKey", &F::forwardKey)
      .field("backKey", &F::backKey)
      .field("leftKey", &F::leftKey)
      .field("rightKey", &F::rightKey)
      .field("walkSpeed", &F::walkSpeed)
      .field("turnSpeed", &F::turnSpeed);
}

}  // namespace gw
