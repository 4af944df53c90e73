/*
 * Keeps a Bullet world in step with the scene's nodes and answers ray casts against it. Components
 * register as slots that tie them to Bullet objects; registering mostly just marks the structure
 * dirty, and refresh_structure later finds the owning bodies, builds their compounds and forms the
 * joints. Poses flow from nodes to bodies in sync_from_nodes, advance in step, and flow back in
 * sync_to_nodes_and_dispatch, which also turns contacts into enter and exit callbacks. interpolate
 * then blends the last two poses for display. PhysicsWorld is a thin front that forwards to
 * WorldImpl.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw {

namespace physics {

// ---------------------------------------------------------------------------------------------
// Gates

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Layers are tested here and not in PairFilter. Bullet asks the filter when a pair first forms
  // but asks this during the step's collision pass, so a change to the matrix takes effect without
  // the pairs having to be formed anew.
  if (!world_.layers_collide(world_.layer_of(a), world_.layer_of(b))) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

// Takes the place of Bullet's own group and mask test. A pair refused here never reaches the
// narrow phase.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  const auto* a = static_cast<const btCollisionObject*>(pa->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pb->m_clientObject);
  // The user index says which slot type the user pointer holds. An object tagged kObjectNone has
  // no slot to ask, so it pairs with nothing.
  if (a->getUserIndex() == kObjectNone || b->getUserIndex() == kObjectNone) return false;
  const BodySlot* ba = world_.body_of(a);
  if (ba && ba == world_.body_of(b)) return false;  // one body's own shapes and triggers
  // A trigger below a body reports that body's motion. A kinematic door sweeping through a static
  // trigger therefore passes the tests below, while a static trigger against static scenery is
  // dropped by the next one.
  const Motion ma = world_.motion_of(a);
  const Motion mb = world_.motion_of(b);
  if (ma == Motion::Static && mb == Motion::Static) return false;
  // Kinematic against kinematic or static: only a trigger reports anything.
  if (ma != Motion::Dynamic && mb != Motion::Dynamic && !world_.is_trigger(a) &&
      !world_.is_trigger(b))
    return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Set-up

WorldImpl::WorldImpl() {
  // Bullet does not own the parts handed to it. The dispatcher, broad phase, solver and filter are
  // used through raw pointers and must outlive the dynamics world.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<PairFilter>(*this);
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(to_bt(gravity()));
  // Must be set before the first object is added, because the filter is asked when a pair forms
  // and not again for a pair already kept.
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Only what can move has its bounds made again each step; a static shape's are made again
  // when a script moves it (place_own_object).
  dynamics_->setForceUpdateAllAabbs(false);
  // At the start each layer collides with all the others.
  for (auto& row : layer_matrix_) row = kAllLayers;
  current_.reserve(256);
  previous_.reserve(256);
  events_.reserve(256);
  wheel_contacts_.reserve(32);
  wheel_rays_.reserve(32);
  ray_candidates_.reserve(128);
}

// Constraints go first because they refer to bodies, then the separate collision objects, then the
// bodies. The components' pointers back into the world are cleared on the way, so that a component
// outliving the world finds null and not a freed slot.
WorldImpl::~WorldImpl() {
  for (auto& j : joints_) {
    if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->joint->slot_ = nullptr;
    j->joint->formed_ = false;
  }
  for (auto& s : shapes_) {
    if (s->object) dynamics_->removeCollisionObject(s->object.get());
    s->collider->slot_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->in_world) dynamics_->removeRigidBody(b->body.get());
    b->component->slot_ = nullptr;
  }
  for (Wheel* w : wheels_) {
    w->world_ = nullptr;
    w->owner_ = nullptr;
  }
  for (SteadyForce* f : forces_) f->world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registration

void WorldImpl::add_body(RigidBody& rb) {
  // The body starts with an empty placeholder shape and stays outside the dynamics world.
  // rebuild_body later gives it its compound and adds it.
  auto slot = std::make_unique<BodySlot>();
  slot->world = this;
  slot->component = &rb;
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &empty_shape_);
  info.m_friction = 0.6f;
  info.m_restitution = 0;
  // Bullet's own damping stays off because after_step applies the component's drag and angular
  // drag itself.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  slot->body = std::make_unique<btRigidBody>(info);
  slot->body->setUserIndex(kObjectBody);
  slot->body->setUserPointer(slot.get());
  slot->body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  rb.slot_ = slot.get();
  bodies_.push_back(std::move(slot));
  list_body_nodes();
  structure_dirty_ = true;
  order_dirty_ = true;
}

// Everything that points at the slot lets go of it before the slot is erased: joints, shapes,
// wheels, then the dynamics world. The colliders stay registered without an owner, and the next
// refresh_structure gives them to the next body up or makes them static. A body that was never
// added, or is already gone, is ignored.
void WorldImpl::remove_body(RigidBody& rb) {
  BodySlot* slot = rb.slot_;
  if (!slot) return;
  for (auto& j : joints_)
    if (j->a == slot || j->b == slot) break_joint(*j);
  for (auto& s : shapes_)
    if (s->owner == slot) detach_shape(*s);
  for (Wheel* w : slot->wheels) {
    w->owner_ = nullptr;
    w->grounded_ = false;
  }
  // Wheels of other bodies may be standing on this one, so the full wheel list is searched, not
  // just the body's own.
  for (Wheel* w : wheels_)
    if (w->ground_ == slot) w->ground_ = nullptr;
  remove_from_world(*slot);
  rb.slot_ = nullptr;
  auto it =
      std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == slot; });
  if (it != bodies_.end()) bodies_.erase(it);
  list_body_nodes();
  structure_dirty_ = true;
}

// Makes just the slot. The Bullet shape and its place in a body or in the world come from
// refresh_structure.
void WorldImpl::add_collider(Collider& c) {
  auto slot = std::make_unique<ShapeSlot>();
  slot->world = this;
  slot->collider = &c;
  c.slot_ = slot.get();
  shapes_.push_back(std::move(slot));
  structure_dirty_ = true;
}

void WorldImpl::remove_collider(Collider& c) {
  ShapeSlot* slot = c.slot_;
  if (!slot) return;
  // Read before detach_shape clears both fields. A child index of 0 or more means that the shape
  // sits in the owner's compound; a trigger has an object of its own, so its removal needs no
  // rebuild.
  BodySlot* owner = slot->child_index >= 0 ? slot->owner : nullptr;
  detach_shape(*slot);
  forget_shape_events(slot);
  c.slot_ = nullptr;
  auto it =
      std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return s.get() == slot; });
  // Keeps the slot, and with it the Bullet shape, alive until the function ends. The compound
  // holds a raw pointer to that shape until rebuild_body has replaced the compound.
  std::unique_ptr<ShapeSlot> dying;
  if (it != shapes_.end()) {
    dying = std::move(*it);
    shapes_.erase(it);
  }
  // The owner's compound must not keep the shape that goes now.
  if (owner) rebuild_body(*owner);
  structure_dirty_ = true;
}

void WorldImpl::add_wheel(Wheel& w) {
  // The list holds plain pointers to wheels that others own, so remove_wheel has to run before a
  // wheel is destroyed.
  wheels_.push_back(&w);
  // Room for every wheel on one body, so that no step grows the lists.
  wheel_rays_.reserve(wheels_.size());
  wheel_contacts_.reserve(wheels_.size());
  w.world_ = this;
  w.owner_ = nullptr;
  structure_dirty_ = true;
}

void WorldImpl::remove_wheel(Wheel& w) {
  if (w.owner_) {
    wake(*w.owner_);  // it no longer stands on that wheel
    auto& list = w.owner_->wheels;
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), &w), wheels_.end());
  w.world_ = nullptr;
  w.owner_ = nullptr;
  w.grounded_ = false;
}

void WorldImpl::add_joint(Joint& joint) {
  auto slot = std::make_unique<JointSlot>();
  slot->world = this;
  slot->joint = &joint;
  // The cast is made once here and its answer kept in the slot.
  slot->hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
  joint.slot_ = slot.get();
  joints_.push_back(std::move(slot));
  structure_dirty_ = true;
}

void WorldImpl::remove_joint(Joint& joint) {
  JointSlot* slot = joint.slot_;
  if (!slot) return;
  // The constraint has to leave the world before erasing the slot frees it.
  break_joint(*slot);
  joint.slot_ = nullptr;
  auto it =
      std::find_if(joints_.begin(), joints_.end(), [&](const auto& j) { return j.get() == slot; });
  if (it != joints_.end()) joints_.erase(it);
}

void WorldImpl::add_force(SteadyForce& f) {
  forces_.push_back(&f);
  f.world_ = this;
}

void WorldImpl::remove_force(SteadyForce& f) {
  forces_.erase(std::remove(forces_.begin(), forces_.end(), &f), forces_.end());
  f.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Structure: which collider belongs to which body, compounds, own objects

namespace {
// One of 64 bits for a node, for a quick "certainly not a body's node".
std::uint64_t node_bit(const Node* node) {
  // The low four address bits are dropped because alignment makes them much alike. The
  // multiplication spreads the rest, and the top six bits of the product choose a bit from 0 to
  // 63. Two nodes can share a bit, so a set bit proves nothing, while a clear one proves that no
  // body sits on the node.
  const auto a = reinterpret_cast<std::uintptr_t>(node);
  return std::uint64_t{1} << ((static_cast<std::uint64_t>(a >> 4) * 0x9E3779B97F4A7C15ull) >> 58);
}
}  // namespace

// body_nodes_[i] is the node of bodies_[i]. The list must be made again whenever bodies_ gains,
// loses or reorders an entry, or body_for_node returns the wrong body. The bit set starts from
// zero, since a bit shared by two nodes could not be cleared for one of them.
void WorldImpl::list_body_nodes() {
  body_nodes_.clear();
  body_node_bits_ = 0;
  for (const auto& b : bodies_) {
    body_nodes_.push_back(&b->component->node());
    body_node_bits_ |= node_bit(body_nodes_.back());
  }
}

BodySlot* WorldImpl::body_for_node(const Node* node) const {
  // Turns away most nodes without a search as long as there are few bodies. nearest_body asks this
  // for each ancestor, so the quick exit counts.
  if (!(body_node_bits_ & node_bit(node))) return nullptr;
  for (std::size_t i = 0; i < body_nodes_.size(); ++i)
    if (body_nodes_[i] == node) return bodies_[i].get();
  return nullptr;
}

// The search begins at the node itself. With a body on Truck and another on its child Crane, a
// collider on or below Crane belongs to Crane.
BodySlot* WorldImpl::nearest_body(const Node& node) const {
  for (const Node* n = &node; n; n = n->parent())
    if (BodySlot* b = body_for_node(n)) return b;
  return nullptr;
}

void WorldImpl::make_shape(ShapeSlot& s) {
  // A mirrored node has a negative scale; its absolute value keeps the shape's dimensions
  // positive.
  Vec3 scale = glm::abs(s.collider->node().lossy_scale());
  // This frees the old shape. No compound or collision object may still hold it, which is why
  // refresh_structure detaches the shape and rebuilds its old owner first.
  s.shape.reset(s.collider->make_shape(scale));
  s.shape->setUserPointer(&s);
  s.volume = s.collider->volume(scale);
  s.shape_dirty = false;
}

// Takes down the shape's own object at once but only flags the owner of a compound child. Until
// that owner is rebuilt, its compound still points at the shape. Does nothing to a shape that is
// not attached.
void WorldImpl::detach_shape(ShapeSlot& s) {
  if (!s.attached) return;
  if (s.object) {
    dynamics_->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.owner && s.child_index >= 0) s.owner->structure_dirty = true;
  s.owner = nullptr;
  s.child_index = -1;
  s.attached = false;
  structure_dirty_ = true;
}

// A solid shape below a body becomes a child of that body's compound. Triggers, and solid shapes
// without a body, get a collision object of their own and keep a child index of -1.
void WorldImpl::attach_shape(ShapeSlot& s, BodySlot* owner) {
  s.owner = owner;
  s.attached = true;
  if (owner && !s.trigger) {
    owner->structure_dirty = true;  // joins the compound at the rebuild
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(s.shape.get());
  int flags = 0;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger below a body follows that body's node, so Bullet has to treat it as something that
  // moves.
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  obj->setUserIndex(kObjectShape);
  obj->setUserPointer(&s);
  // A static shape sleeps: Bullet leaves it alone until something awake touches it.
  obj->setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  obj->setFriction(0.6f);
  s.object = std::move(obj);
  // The pose is set before the object is added, so that its first bounds in the broad phase are
  // already right.
  place_own_object(s, true);
  dynamics_->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
}

// Leaves early twice: when the node's version and the centre are unchanged, and when the version
// rose but the resulting pose is the same. `force` skips both tests for an object not yet in the
// world, and also the bounds update and the waking, which need an object the broad phase knows.
void WorldImpl::place_own_object(ShapeSlot& s, bool force) {
  const Node& n = s.collider->node();
  // Scenery stands still: while its node's world pose and the centre stay as they were, so does
  // the object.
  const std::uint32_t version = n.world_version();
  const Vec3 center = s.collider->center;
  if (!force && version == s.placed_version && center == s.placed_center) return;
  s.placed_version = version;
  s.placed_center = center;
  Vec3 p = n.transform_point(center);
  Quat q = n.rotation();
  if (!force && p == s.world_position && q == s.world_rotation) return;
  s.world_position = p;
  s.world_rotation = q;
  btVector3 old_lo, old_hi;
  // The old bounds have to be read before setWorldTransform overwrites the pose they come from.
  if (!force && !s.owner)
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), old_lo, old_hi);
  s.object->setWorldTransform(to_bt(p, q));
  s.object->setInterpolationWorldTransform(to_bt(p, q));
  if (force) return;
  dynamics_->updateSingleAabb(s.object.get());
  if (!s.owner && !s.trigger) {
    // Scenery moved: what rests on it, or on wheels near it, wakes.
    btVector3 lo, hi;
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    // Joins the old and new bounds so that bodies at both places wake. A shape that spanned 0 to 1
    // on x and now spans 5 to 6 wakes bodies from -2 to 8, with the reach of 2 on both ends.
    lo.setMin(old_lo);
    hi.setMax(old_hi);
    const btVector3 reach(2, 2, 2);
    wake_near(lo - reach, hi + reach);
  }
}

namespace {
// Wakes each body whose broad-phase leaf the box overlaps.
class WakeGather final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The tag has to be tested before the cast: a shape's own object carries a ShapeSlot in the
    // same pointer.
    if (o->getUserIndex() == kObjectBody) wake(*static_cast<BodySlot*>(o->getUserPointer()));
    return true;
  }
};
}  // namespace

void WorldImpl::wake_near(const btVector3& lo, const btVector3& hi) {
  WakeGather gather;
  broadphase_->aabbTest(lo, hi, gather);
}

// Saves a dynamic body's velocities in its component, and add_to_world puts them back. Without
// this, adding a collider to a moving body would stop it, because the rebuild takes it out of the
// world and adds it again.
void WorldImpl::remove_from_world(BodySlot& b) {
  if (!b.in_world) return;
  if (b.motion == Motion::Dynamic) {
    b.component->velocity_ = to_gw(b.body->getLinearVelocity());
    b.component->angular_velocity_ = to_gw(b.body->getAngularVelocity());
  }
  dynamics_->removeRigidBody(b.body.get());
  b.in_world = false;
}

void WorldImpl::add_to_world(BodySlot& b) {
  // Comes first because it sets b.motion, the factors used below, and the flags that addRigidBody
  // looks at.
  apply_settings(b);
  dynamics_->addRigidBody(b.body.get());
  // A kinematic body follows its node every step and wakes what it touches; it never sleeps.
  if (b.motion == Motion::Kinematic) {
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  }
  if (b.motion == Motion::Dynamic) {
    // The factors are 0 on frozen axes, so a stored velocity cannot bring back motion along them.
    b.body->setLinearVelocity(to_bt(b.component->velocity_ * b.linear_factor));
    b.body->setAngularVelocity(to_bt(b.component->angular_velocity_ * b.angular_factor));
  } else {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.in_world = true;
}

// The mass, inertia, gravity, kinematic flag and freezes of the component.
void WorldImpl::apply_settings(BodySlot& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  b.motion = rb.kinematic_ ? Motion::Kinematic : Motion::Dynamic;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.motion == Motion::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags);
    // Bullet takes a mass of 0 to mean immovable, so a dynamic body keeps at least a tiny mass.
    const float m = std::max(rb.mass_, 1e-4f);
    // Inertia: each shape's own about its centre, moved to the centre of mass (diagonal terms).
    btVector3 inertia(0, 0, 0);
    float total = 0;
    for (const ShapeSlot* s : b.children) total += s->volume;
    for (const ShapeSlot* s : b.children) {
      // The mass is shared out by volume: 10 kg over volumes 1 and 4 gives 2 kg and 8 kg. If the
      // total volume is 0, the shapes share it equally, which avoids dividing by zero.
      float share = total > 0 ? s->volume / total : 1.0f / static_cast<float>(b.children.size());
      float mi = m * share;
      btVector3 local(0, 0, 0);
      s->shape->calculateLocalInertia(mi, local);
      btMatrix3x3 r(to_bt(s->rel_rotation));
      Vec3 d = s->rel_position - b.com;
      // For each axis, the sum turns the shape's own inertia into the body's frame, and the last
      // term is the parallel axis theorem. A 2 kg shape at d = (0, 3, 0) adds 2 * 9 = 18 about x
      // and z, and nothing about y.
      for (int k = 0; k < 3; ++k) {
        btScalar sum = 0;
        for (int j = 0; j < 3; ++j) sum += r[k][j] * r[k][j] * local[j];
        float dk = k == 0 ? d.x : (k == 1 ? d.y : d.z);
        inertia[k] += sum + mi * (glm::dot(d, d) - dk * dk);
      }
    }
    if (b.children.empty()) inertia = btVector3(m, m, m) / 6;  // a 1 m cube
    body.setMassProps(m, inertia);
    // setMassProps changes the local inertia alone; the tensor in world axes has to be derived
    // from it again.
    body.updateInertiaTensor();
  }
  if (rb.use_gravity_ && b.motion == Motion::Dynamic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(to_bt(gravity()));
  } else {
    // Without this flag, addRigidBody would give the body the world's gravity again, and
    // use_gravity would have no effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const std::uint32_t c = rb.constraints_;
  // A frozen axis gets 0 and a free one 1. With just kFreezePositionY set, the linear factor is
  // (1, 0, 1).
  b.linear_factor = Vec3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                         c & kFreezePositionZ ? 0 : 1);
  b.angular_factor = Vec3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                          c & kFreezeRotationZ ? 0 : 1);
  body.setLinearFactor(to_bt(b.linear_factor));
  body.setAngularFactor(to_bt(b.angular_factor));
}

// Takes the body out of the world first, since Bullet's pairs and contacts refer to the old shape,
// and adds it again at the end. Bullet puts a body's origin at its centre of mass, so children are
// shifted by -com and the body stands at p + r * com. With com (0, 1, 0) and an unrotated node at
// (5, 0, 0), the body is at (5, 1, 0). write_nodes undoes this shift.
void WorldImpl::rebuild_body(BodySlot& b) {
  remove_from_world(b);
  b.children.clear();
  for (auto& s : shapes_)
    if (s->attached && s->owner == &b && !s->trigger) {
      // The index is the same in b.children and in the compound, so shape_at and RayWalk can use
      // it for both.
      s->child_index = static_cast<int>(b.children.size());
      b.children.push_back(s.get());
    }
  const Node& n = b.component->node();
  const Vec3 p = n.position();
  const Quat r = n.rotation();
  const Quat inv = glm::inverse(r);
  float total = 0;
  Vec3 weighted(0, 0, 0);
  for (ShapeSlot* s : b.children) {
    const Node& cn = s->collider->node();
    // Only the body's position and rotation are undone, not its scale. The offset stays in world
    // units, as do the shapes, which are made at their full world scale.
    s->rel_position = inv * (cn.transform_point(s->collider->center) - p);
    s->rel_rotation = glm::normalize(inv * cn.rotation());
    total += s->volume;
    weighted += s->rel_position * s->volume;
  }
  // A centre set on the component wins. Otherwise it is the average weighted by volume: volume 1
  // at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. Without shapes or volume it is the node's own
  // position.
  if (b.component->com_set_)
    b.com = b.component->com_;
  else if (total > 0)
    b.com = weighted / total;
  else
    b.com = Vec3(0, 0, 0);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  for (ShapeSlot* s : b.children)
    compound->addChildShape(to_bt(s->rel_position - b.com, s->rel_rotation), s->shape.get());
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&empty_shape_)
                                               : compound.get());
  // The assignment frees the old compound, so the body has to point at the new one already.
  b.compound = std::move(compound);
  const btTransform t = to_bt(p + r * b.com, r);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  // A body not yet written to its node has no earlier pose, so blending starts from where it
  // stands. Later rebuilds keep the poses already stored.
  if (!b.has_written) {
    b.prev_position = b.cur_position = p;
    b.prev_rotation = b.cur_rotation = r;
  }
  b.structure_dirty = false;
  add_to_world(b);
}

// Shapes below a body that a script moved within it: their place in the compound follows.
void WorldImpl::update_children(BodySlot& b) {
  if (b.children.empty()) return;
  const Node& n = b.component->node();
  const Vec3 p = n.position();
  const Quat inv = glm::inverse(n.rotation());
  bool moved = false;
  for (ShapeSlot* s : b.children) {
    const Node& cn = s->collider->node();
    Vec3 rp = inv * (cn.transform_point(s->collider->center) - p);
    Quat rq = glm::normalize(inv * cn.rotation());
    // The relative pose is worked out from world poses and picks up rounding noise as the body
    // moves; the tolerance keeps that from counting as a change. The dot product is taken absolute
    // because q and -q are the same rotation.
    if (glm::all(glm::lessThan(glm::abs(rp - s->rel_position), Vec3(1e-5f))) &&
        std::abs(glm::dot(rq, s->rel_rotation)) > 1 - 1e-7f)
      continue;
    s->rel_position = rp;
    s->rel_rotation = rq;
    // Passing false puts off the compound's bounds, which are then computed once after the loop.
    // b.com stays as rebuild_body left it, so a moved child does not shift the centre of mass.
    b.compound->updateChildTransform(s->child_index, to_bt(rp - b.com, rq), false);
    moved = true;
  }
  if (moved) b.compound->recalculateLocalAabb();
}

// Puts parents before children. write_nodes and interpolate depend on this: setting a parent's
// pose after its child's would carry the child away from the pose just written. Bodies of equal
// depth keep their order, and the node list is made again because it runs parallel to bodies_.
void WorldImpl::sort_bodies() {
  for (auto& b : bodies_) {
    int d = 0;
    for (const Node* n = b->component->node().parent(); n; n = n->parent()) ++d;
    b->depth = d;
  }
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const auto& x, const auto& y) { return x->depth < y->depth; });
  list_body_nodes();
  order_dirty_ = false;
}

// The order of the steps matters. Shapes find their owners first, which flags the bodies to
// rebuild; the joints come after the rebuilds and see finished bodies. Calling it with nothing
// changed is allowed, since each step compares before it acts.
void WorldImpl::refresh_structure() {
  // 1. Each collider's owner: the nearest body above it (reparenting changes it).
  for (auto& sp : shapes_) {
    ShapeSlot& s = *sp;
    BodySlot* owner = nearest_body(s.collider->node());
    const bool trigger = s.collider->is_trigger;
    if (s.attached && owner == s.owner && trigger == s.trigger && !s.shape_dirty) continue;
    // Has to be read before detach_shape resets the index and the owner.
    BodySlot* old_owner = s.child_index >= 0 ? s.owner : nullptr;
    detach_shape(s);
    // A compound must not keep a shape that is about to be made again.
    if (old_owner && s.shape_dirty) rebuild_body(*old_owner);
    if (s.shape_dirty || !s.shape) make_shape(s);
    s.trigger = trigger;
    attach_shape(s, owner);
  }
  // 2. Bodies whose shapes changed.
  for (auto& b : bodies_)
    if (b->structure_dirty) rebuild_body(*b);
  // 3. Each wheel's body.
  for (Wheel* w : wheels_) {
    BodySlot* owner = nearest_body(w->node());
    if (owner == w->owner_) continue;
    if (w->owner_) {
      auto& list = w->owner_->wheels;
      list.erase(std::remove(list.begin(), list.end(), w), list.end());
    }
    w->owner_ = owner;
    if (owner) owner->wheels.push_back(w);
  }
  // 4. Joints whose bodies came or went.
  form_joints();
  // Finds out whether reparenting has spoiled the order. Depths must not fall along the list and
  // must match the stored ones: for 0, 2, 1 the third body has 1 < 2, so the list is sorted again.
  int depth_check = 0;
  for (auto& b : bodies_) {
    int d = 0;
    for (const Node* n = b->component->node().parent(); n; n = n->parent()) ++d;
    if (d < depth_check || d != b->depth) order_dirty_ = true;
    depth_check = d;
  }
  if (order_dirty_) sort_bodies();
  structure_dirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// The step

void WorldImpl::follow_nodes() {
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world) continue;
    const Node& n = b.component->node();
    const Vec3 p = n.position();
    const Quat r = n.rotation();
    // A kinematic body takes its pose from the node each time. A dynamic body is led by the
    // simulation and takes the node's pose only if it differs from the one last written there.
    if (b.motion == Motion::Kinematic) {
      b.body->setWorldTransform(to_bt(p + r * b.com, r));
      b.prev_position = b.cur_position = p;
      // An exact comparison works here because the written pose was read back from the node, not
      // taken from the values sent to it.
      b.prev_rotation = b.cur_rotation = r;
    } else if (!b.has_written || p != b.written_position || r != b.written_rotation) {
      // A script placed the node: the body jumps there, keeps its velocity and wakes.
      const btTransform t = to_bt(p + r * b.com, glm::normalize(r));
      if (b.has_written) wake(b);
      b.body->setWorldTransform(t);
      b.body->setInterpolationWorldTransform(t);
      b.prev_position = b.cur_position = p;
      b.prev_rotation = b.cur_rotation = r;
      b.written_position = p;
      b.written_rotation = r;
      b.has_written = true;
    }
    update_children(b);
  }
  for (auto& s : shapes_)
    if (s->object) place_own_object(*s, false);
}

void WorldImpl::sync_from_nodes() {
  // Runs whether or not structure_dirty_ is set, because a reparented node or a changed is_trigger
  // is found by the comparisons inside. The poses follow afterwards, since follow_nodes skips
  // bodies that are not in the world yet.
  refresh_structure();
  follow_nodes();
}

void WorldImpl::apply_forces() {
  for (SteadyForce* f : forces_) {
    // The force acts on a body on its own node; unlike a collider, it does not look further up the
    // tree.
    BodySlot* b = body_for_node(&f->node());
    if (!b || !b->in_world || b->motion != Motion::Dynamic || !f->live()) continue;
    const Quat r = f->node().rotation();
    // The first part is in world axes, and the relative part is turned by the node's rotation.
    // Bullet clears its forces after a step, so they are applied anew in each one.
    const btVector3 force = to_bt(f->force + r * f->relative_force);
    const btVector3 torque = to_bt(f->torque + r * f->relative_torque);
    // Waking for a zero force would keep the body from ever falling asleep.
    if (!force.isZero() || !torque.isZero()) wake(*b);
    b->body->applyCentralForce(force);
    b->body->applyTorque(torque);
  }
}

void WorldImpl::after_step(float dt) {
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic || asleep(b)) continue;
    const RigidBody& rb = *b.component;
    // Dividing cannot reverse the motion, however strong the drag. With drag 100 and dt 0.02 the
    // speed falls to a third, where multiplying by 1 - drag * dt would give -1 times the speed.
    if (rb.drag > 0)
      b.body->setLinearVelocity(b.body->getLinearVelocity() / btScalar(1 + rb.drag * dt));
    if (rb.angular_drag > 0)
      b.body->setAngularVelocity(b.body->getAngularVelocity() / btScalar(1 + rb.angular_drag * dt));
  }
}

// Forces, joints and wheels act on the bodies before Bullet advances them. Drag and the guard come
// after, on the result.
void WorldImpl::step(float dt) {
  if (structure_dirty_) refresh_structure();
  // Kept from before the step because Bullet has already resolved the impact when events are
  // delivered. deliver uses these values for the relative velocity.
  for (auto& b : bodies_)
    b->pre_step_velocity = b->in_world ? to_gw(b->body->getLinearVelocity()) : Vec3(0);
  apply_forces();
  drive_joints(dt);
  for (auto& b : bodies_) {
    if (!b->in_world || b->motion != Motion::Dynamic || b->wheels.empty()) continue;
    // A sleeping body's wheels keep their last state until something stirs them.
    if (asleep(*b)) {
      if (!wheels_stir(*b)) continue;
      wake(*b);
    }
    solve_wheels(*b, dt);
  }
  for (Wheel* w : wheels_)
    if (!w->owner_ || !w->owner_->in_world || w->owner_->motion != Motion::Dynamic)
      spin_free_wheel(*w, dt);
  // With 0 substeps Bullet advances by exactly dt, without gathering leftover time or
  // interpolating.
  dynamics_->stepSimulation(dt, 0);
  after_step(dt);
  guard_bodies();
  // Ray casts between steps see the bodies where they are now.
  dynamics_->updateAabbs();
}

namespace {

bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool finite_state(const btRigidBody& body) {
  const btTransform& t = body.getWorldTransform();
  const btQuaternion q = t.getRotation();
  return finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
         std::isfinite(q.z()) && std::isfinite(q.w()) && finite(body.getLinearVelocity()) &&
         finite(body.getAngularVelocity());
}

// Stops the body at `t`: no velocity, no pending force, no contact remembered from where it was
// (a contact computed from a non-finite pose would poison the next step again).
void put_back(btDiscreteDynamicsWorld& world, btRigidBody& body, const btTransform& t) {
  // The proxy is null for a body that is not in the broad phase, and then there are no pairs to
  // clean.
  if (btBroadphaseProxy* proxy = body.getBroadphaseHandle())
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                          world.getDispatcher());
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.activate(true);
}

// Writes the node's path ("Site/Truck") into `out`, cut short to fit; returns its length.
std::size_t write_path(const Node& node, char* out, std::size_t size) {
  // Writes the ancestors first by recursion, then this name. `length` stays at most size - 1,
  // which leaves room for the terminator, so `size` must be at least 1. With size 8, "Site/Truck"
  // becomes "Site/Tr": five characters are used, and 8 - 1 - 5 = 2 remain.
  std::size_t length = 0;
  if (const Node* parent = node.parent()) {
    length = write_path(*parent, out, size);
    if (length + 1 < size) out[length++] = '/';
  }
  const std::string& name = node.name();
  const std::size_t room = length + 1 < size ? size - 1 - length : 0;
  const std::size_t n = std::min(name.size(), room);
  name.copy(out + length, n);
  length += n;
  out[length] = '\0';
  return length;
}

// One log line about a body put back, built without touching the heap: a body that keeps
// leaving the scene must not make its frames allocate.
void log_put_back(const BodySlot& b, const char* why, const btVector3& at) {
  char path[160];
  write_path(b.component->node(), path, sizeof path);
  char line[384];
  std::snprintf(line, sizeof line,
                "physics: body \"%s\" %s; stopped it and put it back at (%.2f, %.2f, %.2f)", path,
                why, static_cast<double>(at.x()), static_cast<double>(at.y()),
                static_cast<double>(at.z()));
  log().warning(line);
}

}  // namespace

// First marks the bodies that have a solid contact, then checks each dynamic body: its state must
// be finite, and it must be above the scene's floor depth. Two poses are remembered. last_finite
// follows each good step, while last_safe moves on when the body is supported.
void WorldImpl::guard_bodies() {
  for (auto& bp : bodies_) bp->touching = false;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    // Lying inside a trigger is not being supported, so it must not make a pose count as a place
    // to rest.
    if (is_trigger(oa) || is_trigger(ob)) continue;
    for (const btCollisionObject* o : {oa, ob})
      if (o->getUserIndex() == kObjectBody)
        static_cast<BodySlot*>(o->getUserPointer())->touching = true;
  }
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic) continue;
    btRigidBody& body = *b.body;
    // Comes before the floor test, because a comparison with NaN is false and would let such a
    // body through.
    if (!finite_state(body)) {
      const btTransform back = b.has_finite ? b.last_finite : b.last_safe;
      put_back(*dynamics_, body, back);
      log_put_back(b, "went non-finite", back.getOrigin());
      continue;
    }
    const Scene* scene = b.component->node().scene();
    const float floor = scene != nullptr ? scene->floor_depth() : Scene::kDefaultFloorDepth;
    if (body.getWorldTransform().getOrigin().y() < floor && b.has_safe) {
      put_back(*dynamics_, body, b.last_safe);
      // Otherwise a non-finite state in the next step would put the body back on the pose from its
      // fall.
      b.last_finite = b.last_safe;
      char why[96];
      std::snprintf(why, sizeof why, "fell below the scene's floor depth of %g m",
                    static_cast<double>(floor));
      log_put_back(b, why, b.last_safe.getOrigin());
      continue;
    }
    b.last_finite = body.getWorldTransform();
    b.has_finite = true;
    bool rests = b.touching;
    for (const Wheel* w : b.wheels) rests = rests || w->is_grounded();
    // A body that drops off a ledge keeps the last pose at which it was supported, and returns
    // there instead of to some point in mid-air. The first good pose is taken in any case, so that
    // there is one to return to.
    if (rests || !b.has_safe) {
      b.last_safe = body.getWorldTransform();
      b.has_safe = true;
    }
  }
}

// A sleeping body whose node still shows the pose written last is not written again: its node's
// pose, and everything derived from it, stays as it is.
static bool node_at_rest(const BodySlot& b) {
  // A sleeping body below a moving parent fails the comparison, since its node's world pose has
  // changed, and is written again.
  if (!asleep(b) || !b.has_written) return false;
  const Node& n = b.component->node();
  return n.position() == b.written_position && n.rotation() == b.written_rotation;
}

void WorldImpl::write_nodes() {
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic) continue;
    if (node_at_rest(b)) {
      // Setting the previous pose to the current one gives interpolate nothing to blend for a body
      // that has stopped.
      b.prev_position = b.cur_position;
      b.prev_rotation = b.cur_rotation;
      continue;
    }
    const btTransform& t = b.body->getWorldTransform();
    const Quat r = glm::normalize(to_gw(t.getRotation()));
    // Undoes the shift from rebuild_body: Bullet's origin is the centre of mass, and the node's
    // position lies r * com away from it.
    const Vec3 p = to_gw(t.getOrigin()) - r * b.com;
    b.prev_position = b.cur_position;
    b.prev_rotation = b.cur_rotation;
    b.cur_position = p;
    b.cur_rotation = r;
    b.component->node().set_position_and_rotation(p, r);
  }
  // Read back once every body is written, so that a parent's move does not count as a script
  // moving its child.
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic) continue;
    b.written_position = b.component->node().position();
    b.written_rotation = b.component->node().rotation();
    b.has_written = true;
  }
}

void WorldImpl::sync_to_nodes_and_dispatch() {
  // Nodes are written first, so callbacks see the poses after the step. Triggers that ride on a
  // body follow to those poses; the pairs collected next still come from the contacts of the step
  // that has run.
  write_nodes();
  for (auto& s : shapes_)
    if (s->object && s->owner) place_own_object(*s, false);
  collect_pairs();
  dispatch_events();
}

// Shows each interpolating body between its last two poses: 0 gives the previous one and 1 the
// current one. Moving from x = 2 to x = 4 with alpha 0.25 shows 2.5. The simulated pose is
// untouched.
void WorldImpl::interpolate(float alpha) {
  bool any = false;
  for (const auto& b : bodies_)
    any = any || (b->in_world && b->motion == Motion::Dynamic && b->component->interpolate);
  if (!any) return;
  // Parents first; a body that does not interpolate is written again at its own pose, so that an
  // interpolating parent does not carry it along.
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic) continue;
    if (node_at_rest(b) && b.prev_position == b.cur_position && b.prev_rotation == b.cur_rotation)
      continue;
    if (b.component->interpolate) {
      const Vec3 p = b.prev_position + (b.cur_position - b.prev_position) * alpha;
      const Quat r = nlerp(b.prev_rotation, b.cur_rotation, alpha);
      b.component->node().set_position_and_rotation(p, r);
    } else {
      b.component->node().set_position_and_rotation(b.cur_position, b.cur_rotation);
    }
  }
  // Records the blended poses as the ones last written. Otherwise follow_nodes would take them for
  // a script's move and set the bodies back to them.
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.in_world || b.motion != Motion::Dynamic) continue;
    b.written_position = b.component->node().position();
    b.written_rotation = b.component->node().rotation();
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts and events

Motion WorldImpl::motion_of(const btCollisionObject* o) const {
  if (o->getUserIndex() == kObjectBody)
    return static_cast<const BodySlot*>(o->getUserPointer())->motion;
  if (o->getUserIndex() == kObjectShape) {
    const auto* s = static_cast<const ShapeSlot*>(o->getUserPointer());
    // A body's trigger moves with it and so shares its motion; a shape without a body is static.
    return s->owner ? s->owner->motion : Motion::Static;
  }
  return Motion::Static;
}

// For contacts, a body counts with the layer of its own node, whatever layers its colliders' nodes
// have. Ray casts differ: RayWalk tests the layer of each collider.
int WorldImpl::layer_of(const btCollisionObject* o) const {
  if (o->getUserIndex() == kObjectBody)
    return static_cast<const BodySlot*>(o->getUserPointer())->component->node().layer();
  if (o->getUserIndex() == kObjectShape)
    return static_cast<const ShapeSlot*>(o->getUserPointer())->collider->node().layer();
  return 0;
}

const BodySlot* WorldImpl::body_of(const btCollisionObject* o) const {
  if (o->getUserIndex() == kObjectBody) return static_cast<const BodySlot*>(o->getUserPointer());
  if (o->getUserIndex() == kObjectShape)
    return static_cast<const ShapeSlot*>(o->getUserPointer())->owner;
  return nullptr;
}

bool WorldImpl::is_trigger(const btCollisionObject* o) const {
  return o->getUserIndex() == kObjectShape &&
         static_cast<const ShapeSlot*>(o->getUserPointer())->trigger;
}

ShapeSlot* WorldImpl::shape_at(const btCollisionObject* o, int index) const {
  if (o->getUserIndex() == kObjectShape) return static_cast<ShapeSlot*>(o->getUserPointer());
  if (o->getUserIndex() == kObjectBody) {
    const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
    // A contact names the child by its index in the compound. If the index is out of range, a body
    // with a single shape still has a clear answer; with several shapes the result is null, and
    // collect_pairs skips that contact point.
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[index];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}

bool WorldImpl::layers_collide(int a, int b) const {
  // Numbers outside 0 to 31 have no row, so they collide with everything, and set_layer_collision
  // ignores them.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layer_matrix_[a] >> b) & 1u;
}

std::uint32_t WorldImpl::layer_mask_of(int layer) const {
  return layer >= 0 && layer <= 31 ? layer_matrix_[layer] : kAllLayers;
}

void WorldImpl::set_layer_collision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // What rested on something it may now pass through, or that it may now meet, is woken.
  if (layers_collide(a, b) != collide)
    for (auto& body : bodies_) wake(*body);
  // Both rows are changed so that the matrix stays symmetric and layers_collide may read either.
  // Ignoring 8 and 12 clears bit 12 of row 8 and bit 8 of row 12.
  if (collide) {
    layer_matrix_[a] |= 1u << b;
    layer_matrix_[b] |= 1u << a;
  } else {
    layer_matrix_[a] &= ~(1u << b);
    layer_matrix_[b] &= ~(1u << a);
  }
}

// Gathers the contact points into one entry per pair of colliders, sorts the entries, and compares
// them with those of the previous call. The differences become the enter and exit events that
// dispatch_events sends.
void WorldImpl::collect_pairs() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    // The gate closed after the contact formed, or a joint formed between the two bodies (linked
    // bodies never touch, and Bullet leaves their last contact points standing).
    if (!layers_collide(layer_of(oa), layer_of(ob)) || !oa->checkCollideWith(ob)) {
      m->clearManifold();
      continue;
    }
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ShapeSlot* sa = shape_at(oa, pt.m_index0);
      ShapeSlot* sb = shape_at(ob, pt.m_index1);
      if (!sa || !sb || sa == sb) continue;
      // Bullet may name the two objects in either order. Putting the lower id first gives a pair
      // the same key each time, and the merge below relies on that.
      bool swap = sa->collider->id() > sb->collider->id();
      ShapeSlot* first = swap ? sb : sa;
      ShapeSlot* second = swap ? sa : sb;
      Pair* pair = nullptr;
      // Searches from the end because the points of one manifold come one after another, so the
      // pair wanted is often the newest.
      for (std::size_t q = current_.size(); q-- > 0;)
        if (current_[q].a == first && current_[q].b == second) {
          pair = &current_[q];
          break;
        }
      if (!pair) {
        current_.push_back(Pair{});
        pair = &current_.back();
        pair->a = first;
        pair->b = second;
        pair->key_a = first->collider->id();
        pair->key_b = second->collider->id();
      }
      // Points beyond the limit are dropped, but the pair itself still counts as touching.
      if (pair->count < Collision::kMaxContacts) {
        ContactPoint& cp = pair->points[pair->count++];
        // Bullet's normal points from body1 toward body0.
        Vec3 n = to_gw(pt.m_normalWorldOnB);
        // After this the normal points from the pair's second collider toward its first, whichever
        // way round Bullet had them.
        cp.normal = swap ? -n : n;
        // The two surfaces rarely meet exactly, so the point reported lies halfway between them.
        cp.point = (to_gw(pt.getPositionWorldOnA()) + to_gw(pt.getPositionWorldOnB())) * 0.5f;
        cp.separation = static_cast<float>(pt.getDistance());
      }
    }
  }
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.key_a != y.key_a ? x.key_a < y.key_a : x.key_b < y.key_b;
  });
  events_.clear();
  std::size_t i = 0, j = 0;
  auto less = [](const Pair& x, const Pair& y) {
    return x.key_a != y.key_a ? x.key_a < y.key_a : x.key_b < y.key_b;
  };
  // Merges the two sorted lists. A pair found just in the current one enters, one found just in
  // the previous one exits, and one found in both makes no event. With previous (1,2), (1,5) and
  // current (1,5), (3,4), pair (1,2) exits, (1,5) is passed over and (3,4) enters.
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && less(current_[i], previous_[j]))) {
      events_.push_back(Event{current_[i].a, current_[i].b, true, current_[i]});
      ++i;
    } else if (i == current_.size() || less(previous_[j], current_[i])) {
      events_.push_back(Event{previous_[j].a, previous_[j].b, false, previous_[j]});
      // An exit carries no contact points, since the stored ones date from when the colliders
      // still touched.
      events_.back().pair.count = 0;
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  // The current pairs become the previous ones for the next call, and the other list's storage is
  // used again.
  std::swap(current_, previous_);
}

void WorldImpl::forget_shape_events(const ShapeSlot* s) {
  // Events are blanked and not erased, because a callback may remove a collider while
  // dispatch_events walks this list by index. The pairs also leave previous_, so a removed
  // collider gets no exit event and no freed slot is compared later.
  for (Event& e : events_)
    if (e.a == s || e.b == s) e.a = e.b = nullptr;
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [&](const Pair& p) { return p.a == s || p.b == s; }),
                  previous_.end());
}

void WorldImpl::dispatch_events() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (!events_[i].a) continue;
    deliver(i, true);
    // Asked again because the first delivery may have removed one of the colliders.
    if (!events_[i].a) continue;
    deliver(i, false);
  }
}

void WorldImpl::deliver(std::size_t index, bool to_a) {
  auto still = [&] { return events_[index].a != nullptr; };
  // The reference stays valid through the callbacks because forget_shape_events changes entries in
  // place. The slots behind it may be freed, so after each callback `still` has to be asked before
  // anything more is done with them.
  const Event& e = events_[index];
  ShapeSlot* self = to_a ? e.a : e.b;
  ShapeSlot* other = to_a ? e.b : e.a;
  const bool enter = e.enter;
  const bool trigger = self->trigger || other->trigger;
  Collision col;
  if (!trigger) {
    col.collider = other->collider;
    col.node = &other->collider->node();
    col.rigidbody = other->owner ? other->owner->component : nullptr;
    col.this_collider = self->collider;
    Vec3 vs = self->owner ? self->owner->pre_step_velocity : Vec3(0);
    Vec3 vo = other->owner ? other->owner->pre_step_velocity : Vec3(0);
    // The velocity of the receiving side minus that of the other, both from before the step. A
    // body moving at 5 along x into scenery gets (5, 0, 0).
    col.relative_velocity = vs - vo;
    col.contact_count = e.pair.count;
    for (int k = 0; k < e.pair.count; ++k) {
      col.contacts[k] = e.pair.points[k];
      // The stored normal points toward the first collider, so the second gets it reversed. Each
      // side thus sees a normal that points toward itself.
      if (!to_a) col.contacts[k].normal = -col.contacts[k].normal;
    }
  }
  Collider* other_collider = other->collider;
  // Both the collider's node and the node of its body are told. If they are the same node, the
  // second entry is dropped so that its components hear of the event once.
  Node* nodes[2] = {&self->collider->node(),
                    self->owner ? &self->owner->component->node() : nullptr};
  if (nodes[1] == nodes[0]) nodes[1] = nullptr;
  const std::uint32_t hook = trigger ? kHookTrigger : kHookCollision;
  for (Node* node : nodes) {
    if (!node) continue;
    // Goes by index and asks for the size each time, because a callback may add components and so
    // move the list's storage.
    for (std::size_t i = 0; i < node->components().size(); ++i) {
      Component* c = node->components()[i].get();
      if (!c->live() || !(c->hooks() & hook)) continue;
      if (trigger) {
        if (enter)
          c->on_trigger_enter(*other_collider);
        else
          c->on_trigger_exit(*other_collider);
      } else {
        if (enter)
          c->on_collision_enter(col);
        else
          c->on_collision_exit(col);
      }
      if (!still()) return;  // a callback took one of the colliders away
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Ray casts

namespace {

// A ray from `from` to `to` against one shape placed at `t`: boxes and spheres exactly, other
// shapes through Bullet's convex ray test. A ray that starts inside a box or sphere does not hit
// it. `fraction` is the share of the way to `to`.
bool ray_shape(const btCollisionShape* shape, const btTransform& t, const btCollisionObject* o,
               const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // The ray is moved into the box's own space and cut by the three pairs of faces. It is
      // inside from the latest entry to the earliest exit. For half size 1 and a ray from x = -5
      // to x = 5, entry is at 0.4 and exit at 0.6, so the hit is at 0.4 with normal (-1, 0, 0).
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 p = t.invXform(from);
      const btVector3 d = t.getBasis().transpose() * (to - from);
      btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
      int axis = -1;
      btScalar side = 1;
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise they set no limit. This also avoids a division by zero.
        if (btFabs(d[i]) < btScalar(1e-12)) {
          if (btFabs(p[i]) > half[i]) return false;
          continue;
        }
        btScalar t1 = (-half[i] - p[i]) / d[i];
        btScalar t2 = (half[i] - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
          enter = t1;
          axis = i;
          side = d[i] > 0 ? -1 : 1;
        }
        exit = std::min(exit, t2);
      }
      // An entry below 0 means that the ray starts inside the box or that the box lies behind it.
      // The axis stays -1 when the ray has no direction.
      if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
      btVector3 n(0, 0, 0);
      n[axis] = side;
      fraction = enter;
      normal = t.getBasis() * n;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      const btVector3 m = from - t.getOrigin();
      const btVector3 d = to - from;
      // Solves a*k*k + 2*b*k + c = 0, which is why the discriminant has no factor 4. For radius 1
      // at the origin and a ray from x = -3 to x = 3: a = 36, b = -18, c = 8, the discriminant is
      // 36, and k = (18 - 6) / 36 = 1/3, the point x = -1.
      const btScalar a = d.dot(d), b = m.dot(d), c = m.dot(m) - r * r;
      // c is 0 or less when the ray starts inside the sphere or on its surface, and a is 0 for a
      // ray without length.
      if (c <= 0 || a <= 0) return false;
      const btScalar disc = b * b - a * c;
      if (disc < 0) return false;
      const btScalar k = (-b - btSqrt(disc)) / a;
      if (k < 0 || k > 1) return false;
      fraction = k;
      normal = (m + d * k) / r;
      return true;
    }
    default: {
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      // Bullet's default ray test for convex shapes is a faster approximation; this flag selects
      // the GJK test instead.
      cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
      a.setOrigin(from);
      b.setOrigin(to);
      btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape, t, cb);
      if (!cb.hasHit()) return false;
      fraction = cb.m_closestHitFraction;
      normal = cb.m_hitNormalWorld;
      return true;
    }
  }
}

}  // namespace

// Walks the broad phase along the ray and keeps the closest collider on the mask.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  // Fills the fields that Bullet's tree walk reads from the base class: the inverse direction, its
  // signs, and the ray's length. The two points must differ, because normalizing divides by their
  // distance.
  RayWalk(const btVector3& from, const btVector3& to, std::uint32_t mask, const BodySlot* ignore)
      : from_(from), to_(to), mask_(mask), ignore_(ignore) {
    const btVector3 d = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = d.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int kind = o->getUserIndex();
    if (kind == kObjectShape) {
      auto* s = static_cast<ShapeSlot*>(o->getUserPointer());
      if (!s->trigger && on_mask(*s)) test(*s, o, s->shape.get(), o->getWorldTransform());
    } else if (kind == kObjectBody) {
      const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
      // The ignored body is left out with all its solid shapes.
      if (b == ignore_ || b->children.empty()) return true;
      const btTransform& t = o->getWorldTransform();
      for (std::size_t i = 0; i < b->children.size(); ++i) {
        ShapeSlot& s = *b->children[i];
        if (!on_mask(s)) continue;
        // Children are tested one by one, and not the compound as a whole, so that the hit names a
        // collider and each child's own layer is respected.
        test(s, o, s.shape.get(), t * b->compound->getChildTransform(static_cast<int>(i)));
      }
    }
    return true;
  }

  ShapeSlot* shape = nullptr;
  const btCollisionObject* object = nullptr;
  btScalar fraction = 1;
  btVector3 normal{0, 1, 0};

 private:
  bool on_mask(const ShapeSlot& s) const {
    const int layer = s.collider->node().layer();
    return layer >= 0 && layer <= 31 && ((mask_ >> layer) & 1u);
  }
  void test(ShapeSlot& s, const btCollisionObject* o, const btCollisionShape* sh,
            const btTransform& t) {
    btScalar f = 1;
    btVector3 n;
    // The fraction starts at 1, so a hit counts if it comes before the very end of the ray, and
    // afterwards if it is nearer than the best so far.
    if (!ray_shape(sh, t, o, from_, to_, f, n) || f >= fraction) return;
    if (shape && f == fraction) return;  // a tie keeps the first found
    fraction = f;
    normal = n;
    shape = &s;
    object = o;
  }
  btVector3 from_, to_;
  std::uint32_t mask_;
  const BodySlot* ignore_;
};

bool WorldImpl::raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
                        std::uint32_t layer_mask, const BodySlot* ignore) {
  RaySample sample;
  bool got = cast_ray(origin, direction, max_distance, layer_mask, ignore, sample);
  // The result is reset in either case, so after a miss the caller finds a default RayHit and
  // nothing left over from an earlier cast.
  hit = RayHit{};
  if (!got) return false;
  hit.point = sample.point;
  hit.normal = sample.normal;
  hit.distance = sample.distance;
  hit.collider = sample.shape->collider;
  return true;
}

namespace {
constexpr float kThinRay = 0.02f;  // a direction component this small counts as none
}  // namespace

bool WorldImpl::ray_segment(Vec3 origin, Vec3 direction, float max_distance, RaySegment& out) {
  const float len = glm::length(direction);
  // Written as negations so that NaN is refused too, since a comparison with NaN is false.
  if (!(len > 0) || !std::isfinite(len) || !(max_distance > 0)) return false;
  out.origin = origin;
  out.d = direction / len;
  // The cap turns an infinite distance into a finite end point, which the tests along the ray
  // need.
  out.dist = std::min(max_distance, 1e6f);
  out.from = to_bt(origin);
  out.to = to_bt(origin + out.d * out.dist);
  return true;
}

namespace {

// Collects the broad-phase proxies whose leaves overlap a box, in the order of a walk.
class ProxyGather final : public btBroadphaseAabbCallback {
 public:
  explicit ProxyGather(std::vector<const btBroadphaseProxy*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(proxy);
    return true;
  }

 private:
  std::vector<const btBroadphaseProxy*>& out_;
};

}  // namespace

bool WorldImpl::finish_ray(const RaySegment& seg, const RayWalk& walk, RaySample& out) {
  if (!walk.shape) return false;
  out.shape = walk.shape;
  out.object = walk.object;
  // The fraction is a share of the segment, so 0.4 along a ray of length 10 is a distance of 4.
  out.distance = static_cast<float>(walk.fraction) * seg.dist;
  out.point = seg.origin + seg.d * out.distance;
  Vec3 n = to_gw(walk.normal);
  const float nl = glm::length(n);
  // A normal of length 0 cannot be normalized, so it becomes straight up.
  out.normal = nl > 0 ? n / nl : Vec3(0, 1, 0);
  return true;
}

bool WorldImpl::cast_ray(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                         const BodySlot* ignore, RaySample& out) {
  // Colliders added or removed since the last refresh are taken in first, so a cast between steps
  // sees them.
  if (structure_dirty_) refresh_structure();
  RaySegment seg;
  if (!ray_segment(origin, direction, max_distance, seg)) return false;
  // A ray along an axis (a probe straight down or up) has a box about as thin as itself: the
  // leaves in the box, tested as the ray walk tests them, are found more cheaply than by the walk.
  const Vec3 a = glm::abs(seg.d);
  // Counts the axes along which the ray hardly moves. Straight down, (0, -1, 0), counts 2 and
  // takes the box query; a direction of about (0.1, -0.99, 0) counts 1 and takes the tree walk.
  const int thin = (a.x < kThinRay) + (a.y < kThinRay) + (a.z < kThinRay);
  if (thin >= 2) {
    gather_ray_candidates(
        btVector3(std::min(seg.from.x(), seg.to.x()), std::min(seg.from.y(), seg.to.y()),
                  std::min(seg.from.z(), seg.to.z())),
        btVector3(std::max(seg.from.x(), seg.to.x()), std::max(seg.from.y(), seg.to.y()),
                  std::max(seg.from.z(), seg.to.z())));
    return cast_gathered_ray(seg, layer_mask, ignore, out);
  }
  RayWalk walk(seg.from, seg.to, layer_mask, ignore);
  broadphase_->rayTest(seg.from, seg.to, walk);
  return finish_ray(seg, walk, out);
}

void WorldImpl::gather_ray_candidates(const btVector3& lo, const btVector3& hi) {
  // Clearing keeps the storage for the next cast. The list holds raw proxies, so it has to be used
  // before an object leaves the broad phase.
  ray_candidates_.clear();
  // A little wider than the rays, so that rounding never leaves out a leaf a ray touches.
  const btVector3 pad(1e-2f, 1e-2f, 1e-2f);
  ProxyGather gather(ray_candidates_);
  broadphase_->aabbTest(lo - pad, hi + pad, gather);
}

bool WorldImpl::cast_gathered_ray(const RaySegment& seg, std::uint32_t layer_mask,
                                  const BodySlot* ignore, RaySample& out) {
  RayWalk walk(seg.from, seg.to, layer_mask, ignore);
  // The test the broad phase's own ray walk makes at each leaf, on the same leaves in the same
  // order: the same colliders are tested, and a tie keeps the same one.
  for (const btBroadphaseProxy* proxy : ray_candidates_) {
    // The cast holds because the broad phase is a btDbvtBroadphase, whose proxies are of this type
    // and know their leaf in the tree.
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
    btScalar tmin = 1;
    // The cheap test against the leaf's bounds comes first; process then runs the exact test for
    // the shapes behind it.
    if (btRayAabb2(seg.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0,
                   walk.m_lambda_max))
      walk.process(proxy);
  }
  return finish_ray(seg, walk, out);
}

PhysicsWorld::Counts WorldImpl::counts() const {
  PhysicsWorld::Counts c;
  for (const auto& b : bodies_) c.bodies += b->in_world ? 1 : 0;
  for (const auto& s : shapes_) c.colliders += s->attached ? 1 : 0;
  c.objects = dynamics_->getNumCollisionObjects();
  c.constraints = dynamics_->getNumConstraints();
  c.wheels = static_cast<int>(wheels_.size());
  c.forces = static_cast<int>(forces_.size());
  // After collect_pairs has swapped the lists, previous_ holds the latest pairs, triggers
  // included.
  c.contact_pairs = static_cast<int>(previous_.size());
  return c;
}

}  // namespace physics

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics::WorldImpl>()) {}
// Defined here because deleting impl_ needs the complete WorldImpl type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
  // The class is final: its exact type is the only one that converts (and the check is much
  // cheaper than a cast that searches the hierarchy, for probes that ask each frame).
  PhysicsStepper* stepper = engine.physics();
  // typeid looks at the object behind the pointer, so any other kind of stepper gives null and the
  // static cast is made on an exact match.
  return stepper && typeid(*stepper) == typeid(PhysicsWorld) ? static_cast<PhysicsWorld*>(stepper)
                                                             : nullptr;
}

void PhysicsWorld::sync_from_nodes() {
  impl_->sync_from_nodes();
}
void PhysicsWorld::step(float dt) {
  impl_->step(dt);
}
void PhysicsWorld::sync_to_nodes_and_dispatch() {
  impl_->sync_to_nodes_and_dispatch();
}
void PhysicsWorld::interpolate(float alpha) {
  impl_->interpolate(alpha);
}
void PhysicsWorld::scene_unloading(Scene& scene) {
  // Every component of the scene has been disabled (and so has left the world) by now.
  (void)scene;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
                           std::uint32_t layer_mask) {
  return impl_->raycast(origin, direction, max_distance, hit, layer_mask, nullptr);
}
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
                           std::uint32_t layer_mask, const RigidBody* ignore) {
  return impl_->raycast(origin, direction, max_distance, hit, layer_mask,
                        physics::WorldImpl::slot_of(ignore));
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
  impl_->set_layer_collision(a, b, collide);
}
bool PhysicsWorld::layers_collide(int a, int b) const {
  return impl_->layers_collide(a, b);
}
PhysicsWorld::Counts PhysicsWorld::counts() const {
  return impl_->counts();
}

std::unique_ptr<PhysicsStepper> make_physics_world() {
  return std::make_unique<PhysicsWorld>();
}

// Casts in the world of the current engine. Without an engine, or with a different stepper, the
// result is cleared and the call reports a miss, so callers need no check of their own.
bool raycast(Vec3 origin, Vec3 direction, RayHit& hit, float max_distance,
             std::uint32_t layer_mask) {
  Engine* engine = Engine::current_or_null();
  PhysicsWorld* world = engine ? PhysicsWorld::of(*engine) : nullptr;
  if (!world) {
    hit = RayHit{};
    return false;
  }
  return world->raycast(origin, direction, max_distance, hit, layer_mask);
}

// As raycast, but passes through the solid shapes of one body, so a probe that starts inside its
// own body does not hit itself.
bool raycast_past(const RigidBody* ignore, Vec3 origin, Vec3 direction, RayHit& hit,
                  float max_distance, std::uint32_t layer_mask) {
  Engine* engine = Engine::current_or_null();
  PhysicsWorld* world = engine ? PhysicsWorld::of(*engine) : nullptr;
  if (!world) {
    hit = RayHit{};
    return false;
  }
  return world->raycast(origin, direction, max_distance, hit, layer_mask, ignore);
}

}  // namespace gw
