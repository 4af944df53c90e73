#pragma once
// Colliders: the shapes bodies are made of, static scenery without a body, and trigger volumes.
//
// A collider belongs to the nearest live `RigidBody` on its own node or above it; the shapes of
// one body form one compound (they move together and never collide with each other). A collider
// without a body is static scenery that follows its node when a script moves it. A trigger
// (`is_trigger`) takes no part in contacts: it only reports bodies entering and leaving it.
//
// Sizes are metres in the node's local frame and are scaled by the node's world scale; the
// defaults fit the engine's primitive meshes at scale 1 (a 1 m box, sphere, cylinder, capsule).
// They are read when the collider is enabled; after changing one at run time call
// refresh_shape().
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class btCollisionShape;

namespace gw {

class RigidBody;
namespace physics {
struct ShapeSlot;
class WorldImpl;
}  // namespace physics

// Axis of a capsule or cylinder in its node's frame.
enum class ShapeAxis { X, Y, Z };

class Collider : public Component {
 public:
  Vec3 center{0, 0, 0};     // shape centre in the node's local frame (scaled by the node)
  bool is_trigger = false;  // reports enter/exit only; read when enabled or refreshed

  // The body this collider is part of; nullptr for static scenery or while not in a world.
  RigidBody* attached_body() const;
  // Rebuilds the shape from the current settings at the next physics step.
  void refresh_shape();

  ~Collider() override;
  void on_enable() override;
  void on_disable() override;

  // The Bullet shape of the settings for a node of world scale `scale`.
  virtual btCollisionShape* make_shape(Vec3 scale) const = 0;
  // Volume in cubic metres at that scale (centre of mass and mass split of a compound).
  virtual float volume(Vec3 scale) const = 0;

 private:
  friend class physics::WorldImpl;
  physics::ShapeSlot* slot_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};  // edge lengths, metres
  btCollisionShape* make_shape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  // metres, scaled by the largest scale component
  btCollisionShape* make_shape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
};

// A capsule: total height `height` along `direction`, hemispherical ends of `radius`.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 1;  // metres, end to end; never shorter than 2 x radius
  ShapeAxis direction = ShapeAxis::Y;
  btCollisionShape* make_shape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
};

class CylinderCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 1;  // metres
  ShapeAxis direction = ShapeAxis::Y;
  btCollisionShape* make_shape(Vec3 scale) const override;
  float volume(Vec3 scale) const override;
};

// One point of a contact, in world space.
struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // from the other collider toward this one
  float separation = 0;  // metres, negative while penetrating
};

// What on_collision_enter / on_collision_exit receive: the other side of the contact.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;       // the other collider
  Node* node = nullptr;               // its node
  RigidBody* rigidbody = nullptr;     // its body; nullptr for static scenery
  Collider* this_collider = nullptr;  // the receiver's own collider of the pair
  // This side's velocity minus the other side's just before the step that began (or ended) the
  // contact, m/s: the speed of the impact.
  Vec3 relative_velocity{0, 0, 0};
  int contact_count = 0;  // 0 in an exit event
  ContactPoint contacts[kMaxContacts];
};

}  // namespace gw
