/*
 * Enters colliders into the physics world while they are enabled and builds their Bullet shapes.
 * slot_ links a collider to its world and is empty outside one, so methods that need the world
 * test it first. make_shape and volume take the same scale and must apply the same limits, or the
 * volume would not match the shape. Edits are only flagged here, through refresh_shape, and not
 * rebuilt on the spot.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace gw {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinSize = 1e-3f;  // metres; thinner shapes are thickened to this

// Bullet keeps a margin inside convex shapes; small shapes need a smaller one.
void fit_margin(btConvexInternalShape& shape, float smallest_half_extent) {
  // Half extents of 0.2 m and more get 0.04; one of 0.1 gets 0.02.
  shape.setMargin(std::min(0.04f, 0.2f * smallest_half_extent));
}

float axis_of(Vec3 v, ShapeAxis a) {
  return a == ShapeAxis::X ? v.x : (a == ShapeAxis::Y ? v.y : v.z);
}
// The larger of the two scales across the axis, since a round section cannot be stretched into an
// ellipse.
float across(Vec3 v, ShapeAxis a) {
  return a == ShapeAxis::X ? std::max(v.y, v.z)
                           : (a == ShapeAxis::Y ? std::max(v.x, v.z) : std::max(v.x, v.y));
}

}  // namespace

Collider::~Collider() {
  if (slot_) slot_->world->remove_collider(*this);
}

void Collider::on_enable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().add_collider(*this);
}

void Collider::on_disable() {
  if (slot_) slot_->world->remove_collider(*this);
}

RigidBody* Collider::attached_body() const {
  return slot_ && slot_->owner ? slot_->owner->component : nullptr;
}

void Collider::refresh_shape() {
  if (!slot_) return;
  slot_->shape_dirty = true;
  slot_->world->mark_structure_dirty();
}

btCollisionShape* BoxCollider::make_shape(Vec3 scale) const {
  Vec3 half = glm::max(glm::abs(size) * scale, Vec3(kMinSize)) * 0.5f;
  auto* box = new btBoxShape(physics::to_bt(half));
  fit_margin(*box, std::min({half.x, half.y, half.z}));
  return box;
}

float BoxCollider::volume(Vec3 scale) const {
  Vec3 s = glm::max(glm::abs(size) * scale, Vec3(kMinSize));
  return s.x * s.y * s.z;
}

btCollisionShape* SphereCollider::make_shape(Vec3 scale) const {
  // A sphere stays round, so the largest scale wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  float r = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kMinSize);
  return new btSphereShape(r);
}

float SphereCollider::volume(Vec3 scale) const {
  float r = std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kMinSize);
  return 4.0f / 3.0f * kPi * r * r * r;
}

btCollisionShape* CapsuleCollider::make_shape(Vec3 scale) const {
  float r = std::max(std::abs(radius) * across(scale, direction), kMinSize);
  float total = std::abs(height) * axis_of(scale, direction);
  // height includes both caps, while Bullet wants only the straight part: height 2 with radius 0.5
  // gives 1. A height below the diameter gives 0, which leaves a plain sphere.
  float middle = std::max(total - 2 * r, 0.0f);
  switch (direction) {
    case ShapeAxis::X:
      return new btCapsuleShapeX(r, middle);
    case ShapeAxis::Z:
      return new btCapsuleShapeZ(r, middle);
    default:
      return new btCapsuleShape(r, middle);
  }
}

float CapsuleCollider::volume(Vec3 scale) const {
  float r = std::max(std::abs(radius) * across(scale, direction), kMinSize);
  float middle = std::max(std::abs(height) * axis_of(scale, direction) - 2 * r, 0.0f);
  // A cylinder plus two caps, which together make one sphere.
  return kPi * r * r * (middle + 4.0f / 3.0f * r);
}

btCollisionShape* CylinderCollider::make_shape(Vec3 scale) const {
  float r = std::max(std::abs(radius) * across(scale, direction), kMinSize);
  float h = std::max(std::abs(height) * axis_of(scale, direction), kMinSize) * 0.5f;
  btCylinderShape* c = nullptr;
  switch (direction) {
    case ShapeAxis::X:
      c = new btCylinderShapeX(btVector3(h, r, r));
      break;
    case ShapeAxis::Z:
      c = new btCylinderShapeZ(btVector3(r, r, h));
      break;
    default:
      c = new btCylinderShape(btVector3(r, h, r));
      break;
  }
  fit_margin(*c, std::min(r, h));
  return c;
}

float CylinderCollider::volume(Vec3 scale) const {
  float r = std::max(std::abs(radius) * across(scale, direction), kMinSize);
  float h = std::max(std::abs(height) * axis_of(scale, direction), kMinSize);
  return kPi * r * r * h;
}

}  // namespace gw
