#pragma once
// Vector and rotation maths with the engine's conventions.
//
// +X right, +Y up, +Z forward; angles in degrees at the component level. A positive rotation
// about +Y turns +Z toward +X. Euler(x, y, z) applies z about Z, then x about X, then y about Y:
// q = qY(y) * qX(x) * qZ(z). Reading Euler angles back gives each angle in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, components 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quat identity_quat() {
  return Quat(1, 0, 0, 0);
}

// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat angle_axis(float degrees, Vec3 axis);

// q = qY(y) * qX(x) * qZ(z), degrees.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) {
  return euler(Vec3(x, y, z));
}

// The Euler angles of q under the same convention, each in [0, 360).
Vec3 euler_angles(Quat q);

// Wraps an angle into [0, 360).
float wrap_degrees(float degrees);

// Rotation whose forward (+Z) is `forward` and whose up lies toward `up`:
// z = f, x = normalize(cross(u, f)), y = cross(z, x). A zero forward gives identity.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// The same, for a caller that has worked out glm::length(forward) already.
Quat look_rotation(Vec3 forward, float forward_length, Vec3 up);

// Normalised interpolation of rotations along the shorter way; t in [0, 1].
Quat nlerp(Quat a, Quat b, float t);

// Linear interpolation clamped to t in [0, 1].
inline float lerp(float a, float b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// Moves `current` toward `target` by at most `max_delta`.
float move_towards(float current, float target, float max_delta);
// Moves `current` toward `target` along the straight line by at most `max_delta`, landing exactly
// on `target` when it is within that distance (and at once when it is already there).
Vec2 move_towards(Vec2 current, Vec2 target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);

// Angle between two rotations, degrees in [0, 180].
float angle_between(Quat a, Quat b);

inline Vec3 quat_right(Quat q) {
  return q * Vec3(1, 0, 0);
}
inline Vec3 quat_up(Quat q) {
  return q * Vec3(0, 1, 0);
}
inline Vec3 quat_forward(Quat q) {
  return q * Vec3(0, 0, 1);
}

}  // namespace gw
