#pragma once
// The result of a ray cast. It keeps a handle to the collider, so a stored hit whose collider has
// gone reads an empty collider instead of a dangling one.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/serial/codec.h"

namespace gw {

struct RayHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;  // metres from the ray's origin
  Ref<Collider> collider;

  explicit operator bool() const { return static_cast<bool>(collider); }
  // The hit collider's node; nullptr for an empty hit.
  Node* node() const { return collider ? &collider->node() : nullptr; }
  RigidBody* rigidbody() const { return collider ? collider->attached_body() : nullptr; }
};

// Dumped as {"point", "normal", "distance", "collider"}; not settable from scene files.
template <>
struct Codec<RayHit> {
  static void read(const nlohmann::json&, RayHit&, const LoadContext&) {
    throw FieldError("a ray hit is set by ray casts, not by scene files");
  }
  static nlohmann::json write(const RayHit& h) {
    nlohmann::json j;
    j["point"] = Codec<Vec3>::write(h.point);
    j["normal"] = Codec<Vec3>::write(h.normal);
    j["distance"] = write_float(h.distance);
    j["collider"] = h.collider ? nlohmann::json(h.collider->node().path()) : nlohmann::json();
    return j;
  }
};

}  // namespace gw
