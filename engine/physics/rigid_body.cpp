/*
 * Passes a body's settings, velocities and forces between its component and the Bullet body in its
 * slot, and registers bodies and steady forces with the engine's physics world while they are
 * enabled. The slot is the shared state: without one, or while its body is out of the world,
 * getters fall back on fields held in the component. Mass, gravity, kinematic and centre-of-mass
 * changes wait for a rebuild, whereas freezes and velocities reach a live dynamic body at once.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_internal.h"
#include "engine/scene/node.h"

namespace gw {

using physics::to_bt;
using physics::to_gw;

namespace {
// A slot can exist while its Bullet body is not in the world, so a non-null slot alone does not
// permit using the body.
bool in_world(const physics::BodySlot* s) {
  return s && s->in_world;
}
bool nonzero(Vec3 v) {
  return v.x != 0 || v.y != 0 || v.z != 0;
}
}  // namespace

RigidBody::~RigidBody() {
  // The slot points back to this component, so it must be given up before the component goes.
  if (slot_) slot_->world->remove_body(*this);
}

void RigidBody::on_enable() {
  // Without physics no slot is made, and the component keeps working on its held values.
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().add_body(*this);
}

void RigidBody::on_disable() {
  if (slot_) slot_->world->remove_body(*this);
}

// Settings that change the Bullet body rebuild it before the next step.
static void rebuild_later(physics::BodySlot* s) {
  if (!s) return;
  s->structure_dirty = true;
  s->world->mark_structure_dirty();
}

void RigidBody::set_mass(float kg) {
  if (kg == mass_) return;
  mass_ = kg;
  rebuild_later(slot_);
}

void RigidBody::set_use_gravity(bool on) {
  if (on == use_gravity_) return;
  use_gravity_ = on;
  rebuild_later(slot_);
}

void RigidBody::set_kinematic(bool on) {
  if (on == kinematic_) return;
  if (on) {
    // Read before the rebuild, while the Bullet body still has the current motion; the held fields
    // need not match it during simulation.
    velocity_ = velocity();
    angular_velocity_ = angular_velocity();
  }
  kinematic_ = on;
  rebuild_later(slot_);
}

void RigidBody::set_constraints(std::uint32_t freezes) {
  // Bits outside the six freezes are dropped before the comparison: 131 (128 + 2 + 1) becomes 2,
  // position X alone.
  freezes &= kFreezeAll;
  if (freezes == constraints_) return;
  constraints_ = freezes;
  // Frozen components stop at once.
  Vec3 v = velocity(), w = angular_velocity();
  if (freezes & kFreezePositionX) v.x = 0;
  if (freezes & kFreezePositionY) v.y = 0;
  if (freezes & kFreezePositionZ) v.z = 0;
  if (freezes & kFreezeRotationX) w.x = 0;
  if (freezes & kFreezeRotationY) w.y = 0;
  if (freezes & kFreezeRotationZ) w.z = 0;
  velocity_ = v;
  angular_velocity_ = w;
  if (in_world(slot_)) {
    slot_->world->apply_settings(*slot_);
    physics::wake(*slot_);
    if (slot_->motion == physics::Motion::Dynamic) {
      slot_->body->setLinearVelocity(to_bt(v));
      slot_->body->setAngularVelocity(to_bt(w));
    }
  }
}

Vec3 RigidBody::center_of_mass() const {
  // Once a rebuild is pending the slot's centre may be out of date, so a centre just set is read
  // back from com_.
  if (slot_ && !slot_->structure_dirty) return slot_->com;
  return com_;
}

void RigidBody::set_center_of_mass(Vec3 local) {
  com_ = local;
  com_set_ = true;
  rebuild_later(slot_);
}

void RigidBody::reset_center_of_mass() {
  com_set_ = false;
  com_ = Vec3(0, 0, 0);
  rebuild_later(slot_);
}

Vec3 RigidBody::world_center_of_mass() const {
  if (in_world(slot_)) return to_gw(slot_->body->getCenterOfMassPosition());
  return node().transform_point(center_of_mass());
}

Vec3 RigidBody::velocity() const {
  if (in_world(slot_)) return to_gw(slot_->body->getLinearVelocity());
  return velocity_;
}

bool RigidBody::sleeping() const {
  return in_world(slot_) && physics::asleep(*slot_);
}

// Setting the velocity a sleeping body already has (a script holding it still) leaves it asleep.
void RigidBody::set_velocity(Vec3 v) {
  velocity_ = v;
  if (!in_world(slot_) || slot_->motion != physics::Motion::Dynamic) return;
  // Scaled before the comparison, so a component with factor 0 cannot wake the body: with factor
  // (1, 0, 1), (3, 2, 1) becomes (3, 0, 1).
  const btVector3 bv = to_bt(v * slot_->linear_factor);
  if (bv != slot_->body->getLinearVelocity()) physics::wake(*slot_);
  slot_->body->setLinearVelocity(bv);
}

Vec3 RigidBody::angular_velocity() const {
  if (in_world(slot_)) return to_gw(slot_->body->getAngularVelocity());
  return angular_velocity_;
}

void RigidBody::set_angular_velocity(Vec3 w) {
  angular_velocity_ = w;
  if (!in_world(slot_) || slot_->motion != physics::Motion::Dynamic) return;
  const btVector3 bw = to_bt(w * slot_->angular_factor);
  if (bw != slot_->body->getAngularVelocity()) physics::wake(*slot_);
  slot_->body->setAngularVelocity(bw);
}

Vec3 RigidBody::point_velocity(Vec3 world_point) const {
  if (!in_world(slot_))
    return velocity_ + glm::cross(angular_velocity_, world_point - world_center_of_mass());
  const btRigidBody& b = *slot_->body;
  // Despite its name, Bullet's call takes an offset from the centre of mass in world axes, not a
  // point in the body's frame.
  return to_gw(b.getVelocityInLocalPoint(to_bt(world_point) - b.getCenterOfMassPosition()));
}

// A force, torque or impulse of zero leaves a sleeping body asleep.
void RigidBody::add_force(Vec3 force) {
  // Unlike a velocity, a force given outside the world is dropped, not held for later.
  if (!in_world(slot_)) return;
  if (nonzero(force)) physics::wake(*slot_);
  slot_->body->applyCentralForce(to_bt(force));
}

void RigidBody::add_force_at_position(Vec3 force, Vec3 point) {
  if (!in_world(slot_)) return;
  if (nonzero(force)) physics::wake(*slot_);
  btRigidBody& b = *slot_->body;
  b.applyForce(to_bt(force), to_bt(point) - b.getCenterOfMassPosition());
}

void RigidBody::add_torque(Vec3 torque) {
  if (!in_world(slot_)) return;
  if (nonzero(torque)) physics::wake(*slot_);
  slot_->body->applyTorque(to_bt(torque));
}

void RigidBody::add_impulse(Vec3 impulse) {
  // A kinematic body, or one whose slot is not yet in the world, takes neither branch and the
  // impulse is lost.
  if (in_world(slot_) && slot_->motion == physics::Motion::Dynamic) {
    if (nonzero(impulse)) physics::wake(*slot_);
    slot_->body->applyCentralImpulse(to_bt(impulse));
  } else if (!slot_ && !kinematic_ && mass_ > 0) {
    // The held velocity changes by impulse over mass: 10 N s on 2 kg adds 5 m/s. The mass test
    // above prevents a division by zero.
    velocity_ += impulse / mass_;
  }
}

// ---------------------------------------------------------------------------------------------

SteadyForce::~SteadyForce() {
  // A null world_ means there is no registration to undo.
  if (world_) world_->remove_force(*this);
}

void SteadyForce::on_enable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().add_force(*this);
}

void SteadyForce::on_disable() {
  if (world_) world_->remove_force(*this);
}

}  // namespace gw
