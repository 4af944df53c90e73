#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace gw {

Quat angle_axis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return identity_quat();
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat euler(Vec3 d) {
  return angle_axis(d.y, Vec3(0, 1, 0)) * angle_axis(d.x, Vec3(1, 0, 0)) *
         angle_axis(d.z, Vec3(0, 0, 1));
}

float wrap_degrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
  return w;
}

Vec3 euler_angles(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of q = Ry * Rx * Rz. Its third row/column give x and y, the second row z:
  //   m[2][1] (row 1, col 2 in column-major glm terms) = -sin(x)
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(wrap_degrees(x * kRadToDeg), wrap_degrees(y * kRadToDeg),
              wrap_degrees(z * kRadToDeg));
}

Quat look_rotation(Vec3 forward, Vec3 up) {
  return look_rotation(forward, glm::length(forward), up);
}

Quat look_rotation(Vec3 forward, float flen, Vec3 up) {
  if (flen < 1e-12f) return identity_quat();
  Vec3 z = forward / flen;
  Vec3 x = glm::cross(up, z);
  float xlen = glm::length(x);
  if (xlen < 1e-9f) {
    // Up parallel to forward: pick any perpendicular axis.
    Vec3 alt = std::abs(z.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    x = glm::cross(alt, z);
    xlen = glm::length(x);
  }
  x /= xlen;
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quat nlerp(Quat a, Quat b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0) b = -b;
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
         a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

float move_towards(float current, float target, float max_delta) {
  if (std::abs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

template <class V>
static V move_towards_vec(V current, V target, float max_delta) {
  const V delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= max_delta || distance == 0) return target;
  return current + delta * (max_delta / distance);
}

Vec2 move_towards(Vec2 current, Vec2 target, float max_delta) {
  return move_towards_vec(current, target, max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
  return move_towards_vec(current, target, max_delta);
}

float angle_between(Quat a, Quat b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace gw
