#include "game/machines/backhoe_motion.h"

#include <cstring>

#include <glm/geometric.hpp>

namespace gw {

void move_toward(Node* node, Vec3 end, float rate, float dt) {
  if (!node) return;
  const Vec3 c = node->local_position();
  const Vec3 d = end - c;
  const float r = rate * dt;
  // A zero distance also covers an offset too small to measure, which could not be divided by.
  const float distance = glm::length(d);
  if (distance == 0 || (r >= 0 && distance <= r)) {
    node->set_local_position(end);
    return;
  }
  node->set_local_position(c + r * d / distance);
}

void step_euler_component(Vec3& angles, int axis, float delta, float min, float max) {
  // Only 0, 1 and 2 name a component; a value outside (a bad cast, a corrupt setting) must not
  // index past the vector.
  if (axis < 0 || axis > 2) return;
  float& v = angles[axis];
  v += delta;
  if (v < min)
    v = min;
  else if (v > max)
    v = max;
}

namespace {
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void set_local_euler(Node* node, Vec3 degrees, EulerPose& last) {
  if (!node) return;
  if (last.given && same_bits(degrees, last.degrees) &&
      same_bits(node->local_rotation(), last.rotation))
    return;
  node->set_local_euler_angles(degrees);
  last.given = true;
  last.degrees = degrees;
  last.rotation = node->local_rotation();
}

}  // namespace gw
