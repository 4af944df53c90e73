/*
 * Keeps Bullet constraints in step with the engine's joint components. A component holds settings
 * and anchors; its JointSlot owns the constraint and remembers the two bodies it ties. form_joints
 * compares each slot with the bodies as they are now and breaks or forms constraints, while
 * drive_joints passes current anchors, limits and motor settings to those that exist, so the
 * setters need not touch Bullet. The relative rotation stored at forming is the zero for angles
 * and must survive later frame updates.
 */
#include "engine/physics/joints.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/scene/node.h"

namespace gw {

using physics::to_bt;
using physics::to_gw;

// ---------------------------------------------------------------------------------------------
// The component

Joint::~Joint() {
  if (slot_) slot_->world->remove_joint(*this);
}

void Joint::on_enable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().add_joint(*this);
}

void Joint::on_disable() {
  if (slot_) slot_->world->remove_joint(*this);
}

// Carries the anchor through world space into the connected node's frame. With the anchor at world
// (0, 2, 0) and an unrotated, unscaled connected node at (0, 1, 0) the result is (0, 1, 0); with
// no body it stays (0, 2, 0).
void Joint::configure_connected_anchor() {
  if (!auto_anchor_) return;
  const Vec3 world = node().transform_point(anchor_);
  RigidBody* b = connected_body_.get();
  connected_anchor_ = b ? b->node().inverse_transform_point(world) : world;
}

void Joint::set_connected_body(RigidBody* body) {
  connected_body_ = body;
  configure_connected_anchor();
}

void Joint::set_anchor(Vec3 local) {
  anchor_ = local;
  configure_connected_anchor();
}

// In automatic mode a point given here lasts only until the next set_anchor, set_connected_body or
// forming of the joint, so switch that mode off first to keep it.
void Joint::set_connected_anchor(Vec3 point) {
  connected_anchor_ = point;
}

void Joint::set_auto_configure_connected_anchor(bool on) {
  auto_anchor_ = on;
  configure_connected_anchor();
}

float HingeJoint::angle() const {
  const physics::JointSlot* s = slot();
  return s ? s->world->hinge_angle(*s) : 0.0f;
}

float HingeJoint::velocity() const {
  const physics::JointSlot* s = slot();
  return s ? s->world->hinge_velocity(*s) : 0.0f;
}

namespace physics {

// ---------------------------------------------------------------------------------------------
// Forming and breaking

namespace {

// A rotation taking +Z to `axis` (the hinge axis is the Z axis of Bullet's hinge frames).
Quat z_to(Vec3 axis) {
  // Builds the quaternion from (1 + dot, cross) and normalises it. Axis (1, 0, 0) gives dot 0 and
  // cross (0, 1, 0), so (1, 0, 1, 0) before normalising: 90 degrees about Y.
  float len = glm::length(axis);
  if (!(len > 0)) return Quat(1, 0, 0, 0);
  Vec3 a = axis / len;
  Vec3 z(0, 0, 1);
  float d = glm::dot(z, a);
  if (d > 1 - 1e-6f) return Quat(1, 0, 0, 0);
  // Opposite to +Z both 1 + dot and the cross product vanish, leaving nothing to normalise, so a
  // half turn about X is used.
  if (d < -1 + 1e-6f) return angle_axis(180, Vec3(1, 0, 0));
  Vec3 c = glm::cross(z, a);
  Quat q(1 + d, c.x, c.y, c.z);
  return glm::normalize(q);
}

// The range an angular motion allows (degrees), for choosing the Euler order of the solver.
float range_of(JointMotion m, float lo, float hi) {
  if (m == JointMotion::Locked) return 0;
  if (m == JointMotion::Free) return 720;
  return std::abs(hi - lo);
}

// Bullet's six-axis joint decomposes the relative rotation into Euler angles whose middle axis
// only spans +-90 degrees: put the axis with the smallest range there.
RotateOrder order_for(const LinearJoint& j) {
  // With X free (720), Y limited to 30 (range 60) and Z locked (0), both tests fail and Z goes in
  // the middle. Ties go to X, then Y.
  float rx = range_of(j.angular_x_motion, j.low_angular_x_limit, j.high_angular_x_limit);
  float ry = range_of(j.angular_y_motion, -j.angular_y_limit, j.angular_y_limit);
  float rz = range_of(j.angular_z_motion, -j.angular_z_limit, j.angular_z_limit);
  if (rx <= ry && rx <= rz) return RO_ZXY;  // middle X
  if (ry <= rz) return RO_XYZ;              // middle Y
  return RO_XZY;                            // middle Z
}

void set_motion(btGeneric6DofSpring2Constraint& c, int axis, JointMotion m, float lo, float hi) {
  switch (m) {
    case JointMotion::Locked:
      c.setLimit(axis, 0, 0);
      break;
    case JointMotion::Limited:
      c.setLimit(axis, lo, hi);
      break;
    case JointMotion::Free:
      // A lower limit above the upper one is Bullet's sign for an unrestricted axis.
      c.setLimit(axis, 1, -1);
      break;
  }
}

}  // namespace

void WorldImpl::form_joints() {
  for (auto& jp : joints_) {
    JointSlot& j = *jp;
    BodySlot* a = body_for_node(&j.joint->node());
    RigidBody* connected = j.joint->connected_body_.get();
    BodySlot* b = connected ? connected->slot_ : nullptr;
    // A connected body that is set but not in the world keeps the joint waiting instead of tying
    // it to the world; a body is never joined to itself.
    const bool ready = a && a->in_world && (!connected || (b && b->in_world)) && a != b;
    // A constraint made for other bodies is broken here and, if both ends are ready, formed again
    // just below in the same pass with a new zero.
    if (j.constraint && (!ready || j.a != a || j.b != b || j.b_seen != connected)) break_joint(j);
    if (!j.constraint && ready) {
      j.a = a;
      j.b = b;
      j.b_seen = connected;
      form_joint(j);
    }
  }
}

// The joint's frames in each body's centre-of-mass frame, from the anchors as they are now.
static void joint_frames(const JointSlot& j, Quat axis_rotation, btTransform& fa, btTransform& fb) {
  const Joint& joint = *j.joint;
  const btTransform& ta = j.a->body->getWorldTransform();
  const Vec3 pivot_world = joint.node().transform_point(joint.anchor());
  fa = btTransform(to_bt(axis_rotation), ta.invXform(to_bt(pivot_world)));
  Vec3 connected_world = joint.connected_anchor();
  btTransform tb = btTransform::getIdentity();
  if (j.b) {
    connected_world = j.b->component->node().transform_point(joint.connected_anchor());
    tb = j.b->body->getWorldTransform();
  }
  // At forming, B's rotation times the reference gives A's rotation, so both frames line up in the
  // world and the angle starts at 0. Later the fixed reference lets the difference show.
  fb = btTransform(to_bt(j.reference * axis_rotation), tb.invXform(to_bt(connected_world)));
}

static Quat axis_rotation_of(const JointSlot& j) {
  if (j.hinge) return z_to(static_cast<const HingeJoint*>(j.joint)->axis);
  return Quat(1, 0, 0, 0);
}

void WorldImpl::form_joint(JointSlot& j) {
  // In automatic mode the connected anchor is placed where the anchor is as the joint forms.
  j.joint->configure_connected_anchor();
  const Quat ra = j.a->component->node().rotation();
  j.reference = j.b ? glm::normalize(glm::inverse(j.b->component->node().rotation()) * ra) : ra;
  btTransform fa, fb;
  joint_frames(j, axis_rotation_of(j), fa, fb);
  btRigidBody& other = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
  if (j.hinge) {
    j.constraint = std::make_unique<btHingeConstraint>(*j.a->body, other, fa, fb, false);
  } else {
    auto& lj = *static_cast<LinearJoint*>(j.joint);
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*j.a->body, other, fa, fb, order_for(lj));
  }
  // The true flag stops the two linked bodies from colliding with each other.
  dynamics_->addConstraint(j.constraint.get(), true);
  j.joint->formed_ = true;
  wake(*j.a);
  if (j.b) wake(*j.b);
  update_joint_frames(j);
}

void WorldImpl::break_joint(JointSlot& j) {
  if (j.constraint) {
    // What hung on the joint is free to move now.
    if (j.a) wake(*j.a);
    if (j.b) wake(*j.b);
    dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.a = j.b = nullptr;
  j.b_seen = nullptr;
  j.joint->formed_ = false;
}

// Anchors, axis, limits and motors as the component holds them now.
void WorldImpl::update_joint_frames(JointSlot& j) {
  // The connected anchor is read as stored, not placed anew: following the moving anchor each step
  // would leave the joint nothing to hold.
  if (!j.constraint) return;
  btTransform fa, fb;
  joint_frames(j, axis_rotation_of(j), fa, fb);
  if (j.hinge) {
    auto& c = *static_cast<btHingeConstraint*>(j.constraint.get());
    c.setFrames(fa, fb);
    const auto& h = *static_cast<const HingeJoint*>(j.joint);
    if (h.use_limits)
      c.setLimit(h.limits.min * kDegToRad, h.limits.max * kDegToRad, 0.9f, 0.3f,
                 1.0f - std::clamp(h.limits.bounciness, 0.0f, 1.0f) * 0.9f);
    else
      c.setLimit(1, -1);
  } else {
    auto& c = *static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    c.setFrames(fa, fb);
    const auto& l = *static_cast<const LinearJoint*>(j.joint);
    // The absolute value keeps the lower bound below the upper: a limit of -2 works like 2, where
    // swapped bounds would read as a free axis.
    const float lim = std::abs(l.linear_limit.limit);
    set_motion(c, 0, l.x_motion, -lim, lim);
    set_motion(c, 1, l.y_motion, -lim, lim);
    set_motion(c, 2, l.z_motion, -lim, lim);
    const float bounce = std::clamp(l.linear_limit.bounciness, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) c.setBounce(i, bounce);
    set_motion(c, 3, l.angular_x_motion, l.low_angular_x_limit * kDegToRad,
               l.high_angular_x_limit * kDegToRad);
    const float ylim = std::abs(l.angular_y_limit) * kDegToRad;
    const float zlim = std::abs(l.angular_z_limit) * kDegToRad;
    set_motion(c, 4, l.angular_y_motion, -ylim, ylim);
    set_motion(c, 5, l.angular_z_motion, -zlim, zlim);
  }
}

void WorldImpl::drive_joints(float dt) {
  for (auto& jp : joints_) {
    JointSlot& j = *jp;
    if (!j.constraint || !j.joint->live()) continue;
    update_joint_frames(j);
    if (!j.hinge) continue;
    auto& c = *static_cast<btHingeConstraint*>(j.constraint.get());
    const auto& h = *static_cast<const HingeJoint*>(j.joint);
    // A running motor keeps both bodies awake; switching the motor or the limits wakes them.
    const float seen[JointSlot::kSeen] = {h.use_motor ? 1.0f : 0.0f,
                                          h.motor.target_velocity,
                                          h.motor.force,
                                          h.use_limits ? 1.0f : 0.0f,
                                          h.limits.min,
                                          h.limits.max};
    if ((h.use_motor && h.motor.target_velocity != 0 && h.motor.force > 0) ||
        !std::equal(seen, seen + JointSlot::kSeen, j.seen)) {
      wake(*j.a);
      if (j.b) wake(*j.b);
      std::copy(seen, seen + JointSlot::kSeen, j.seen);
    }
    if (!h.use_motor) {
      c.enableMotor(false);
      continue;
    }
    const float target = h.motor.target_velocity * kDegToRad;
    bool coast = false;
    if (h.motor.free_spin) {
      // Free spin: the motor pushes toward the target speed but never holds the body back.
      const float v = hinge_velocity(j) * kDegToRad;
      // At a target of 90 degrees per second a body turning at 120 coasts with the motor off,
      // while one at 60 is driven.
      coast = target >= 0 ? v >= target : v <= target;
    }
    // Bullet takes the largest impulse per step, not a torque: 100 N m over a 0.02 s step gives 2
    // N m s.
    c.enableAngularMotor(!coast, target, std::max(h.motor.force, 0.0f) * dt);
  }
}

float WorldImpl::hinge_angle(const JointSlot& j) const {
  if (!j.constraint || !j.hinge) return 0;
  auto& c = *static_cast<btHingeConstraint*>(j.constraint.get());
  return static_cast<float>(c.getHingeAngle()) * kRadToDeg;
}

float WorldImpl::hinge_velocity(const JointSlot& j) const {
  if (!j.constraint || !j.hinge) return 0;
  const btTransform& ta = j.a->body->getWorldTransform();
  auto& c = *static_cast<btHingeConstraint*>(j.constraint.get());
  // Column 2 is the Z axis of A's hinge frame, the hinge axis, turned here into world space.
  const btVector3 axis = ta.getBasis() * c.getFrameOffsetA().getBasis().getColumn(2);
  btVector3 w = j.a->body->getAngularVelocity();
  if (j.b) w -= j.b->body->getAngularVelocity();
  return static_cast<float>(w.dot(axis)) * kRadToDeg;
}

}  // namespace physics

}  // namespace gw
