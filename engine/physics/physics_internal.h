#pragma once
// Inside the physics layer: the Bullet world and the slots that tie components to Bullet
// objects. Only engine/physics/*.cpp include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/steady_force.h"
#include "engine/physics/wheel.h"

namespace gw::physics {

inline btVector3 to_bt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 to_gw(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion to_bt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat to_gw(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}
inline btTransform to_bt(Vec3 p, Quat q) {
  return btTransform(to_bt(q), to_bt(p));
}

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kObjectNone = 0, kObjectBody = 1, kObjectShape = 2 };

class WorldImpl;
struct BodySlot;

// A collider in the world: a child of its body's compound, or an object of its own (static
// scenery, or a trigger, which is never part of a compound).
struct ShapeSlot {
  WorldImpl* world = nullptr;
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  BodySlot* owner = nullptr;                  // the body it belongs to, if any
  std::unique_ptr<btCollisionObject> object;  // its own object (static or trigger)
  int child_index = -1;                       // index in the owner's compound
  bool attached = false;                      // in the owner's compound or in the world
  bool trigger = false;
  bool shape_dirty = true;  // make the shape again from the settings
  // Pose relative to the owner's node (unscaled frame), as last given to the compound.
  Vec3 rel_position{0, 0, 0};
  Quat rel_rotation{1, 0, 0, 0};
  // World pose of its own object, as last given to Bullet, and what it was worked out from: the
  // version of the node's world pose and the collider's centre.
  Vec3 world_position{0, 0, 0};
  Quat world_rotation{1, 0, 0, 0};
  std::uint32_t placed_version = 0;
  Vec3 placed_center{0, 0, 0};
  float volume = 0;  // at the scale the shape was made with
};

// A rigid body in the world.
struct BodySlot {
  WorldImpl* world = nullptr;
  RigidBody* component = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ShapeSlot*> children;  // compound order
  std::vector<Wheel*> wheels;        // wheels acting on this body, registration order
  Vec3 com{0, 0, 0};                 // centre of mass in use, node frame
  Motion motion = Motion::Dynamic;
  int depth = 0;  // of its node, for writing parents before children
  bool in_world = false;
  bool structure_dirty = true;  // compound, mass and settings to be rebuilt
  bool has_written = false;     // the node pose below is one we wrote
  Vec3 written_position{0, 0, 0};
  Quat written_rotation{1, 0, 0, 0};
  // Node poses of the last two steps (interpolation).
  Vec3 prev_position{0, 0, 0}, cur_position{0, 0, 0};
  Quat prev_rotation{1, 0, 0, 0}, cur_rotation{1, 0, 0, 0};
  Vec3 pre_step_velocity{0, 0, 0};
  Vec3 linear_factor{1, 1, 1};
  Vec3 angular_factor{1, 1, 1};
  // The guard (WorldImpl::guard_bodies): the body's transform after the last step in which it was
  // finite, and the last one in which it rested on something (a contact or a grounded wheel).
  btTransform last_finite = btTransform::getIdentity();
  btTransform last_safe = btTransform::getIdentity();
  bool has_finite = false;
  bool has_safe = false;
  bool touching = false;  // in contact with a solid collider after this step
};

// A body at rest longer than Bullet's deactivation time (2 s) below both speeds goes to sleep:
// it is neither solved nor written to its node until something wakes it.
constexpr btScalar kSleepLinearSpeed = 0.05f;   // m/s
constexpr btScalar kSleepAngularSpeed = 0.05f;  // rad/s

inline bool asleep(const BodySlot& b) {
  return b.body->getActivationState() == ISLAND_SLEEPING;
}
// Wakes a dynamic body in the world (kinematic ones never sleep).
inline void wake(BodySlot& b) {
  if (b.in_world && b.motion == Motion::Dynamic) b.body->activate(true);
}

// A joint in the world; its constraint exists while both ends are in the world.
struct JointSlot {
  WorldImpl* world = nullptr;
  Joint* joint = nullptr;
  bool hinge = false;
  std::unique_ptr<btTypedConstraint> constraint;
  BodySlot* a = nullptr;
  BodySlot* b = nullptr;        // nullptr: the world
  RigidBody* b_seen = nullptr;  // the connected body the constraint was made for
  Quat reference{1, 0, 0, 0};   // rotation of A's node in B's node frame when formed
  // The hinge's motor and limits as last driven: a change wakes the bodies.
  static constexpr int kSeen = 6;
  float seen[kSeen] = {0, 0, 0, 0, 0, 0};
};

// Narrow-phase gate: the layer matrix, read every step so that layer changes apply at once.
class LayerDispatcher final : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* config, const WorldImpl& world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  const WorldImpl& world_;
};

// Broad-phase gate: never the shapes of one body, never two static things.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const WorldImpl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const WorldImpl& world_;
};

// The closest hit of an internal ray cast.
struct RaySample {
  ShapeSlot* shape = nullptr;
  const btCollisionObject* object = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

// A ray as the casts walk it: `d` normalised, `dist` metres long, from `from` to `to`.
struct RaySegment {
  Vec3 origin{0, 0, 0};
  Vec3 d{0, -1, 0};
  float dist = 0;
  btVector3 from, to;
};

class RayWalk;

// One wheel's ray while the tyres of a body are solved.
struct WheelRay {
  Wheel* wheel = nullptr;
  Quat rotation{1, 0, 0, 0};  // of the wheel's node
  Vec3 up{0, 1, 0};
  float travel = 0, radius = 0;
  bool cast = false;  // false: the ray is degenerate and finds nothing
  RaySegment seg;
};

// One wheel's contact while the tyres of a body are solved.
struct WheelContact {
  Wheel* wheel = nullptr;
  btRigidBody* ground = nullptr;  // a moving body under the wheel, else nullptr
  btVector3 r, n, f, s;           // contact offset from the centre of mass; normal; tyre axes
  btVector3 ground_r;             // contact offset from the ground body's centre of mass
  btScalar kf = 0, ks = 0;        // effective masses along f and s
  btScalar load = 0;              // suspension force, N
  btScalar normal_impulse = 0;
  btScalar drive = 0;                     // drive impulse along f
  btScalar brake_bound = 0;               // largest brake impulse
  btScalar brake_lo = 0, brake_hi = 0;    // range of the brake impulse jf, the drive counted
  btScalar side = 0;                      // largest side impulse, with jf as it stands
  btScalar grip_f = 0, grip_s = 0;        // largest tyre impulses along f and s
  btScalar jf = 0, js = 0;                // accumulated brake and side impulses
  btVector3 lf, ls;                       // velocity change of a unit impulse along f and s
  btVector3 rf, rs;                       // r x f and r x s
  btVector3 af, as;                       // angular velocity change of a unit impulse along f and s
  btScalar ground_vf = 0, ground_vs = 0;  // the ground's own speed along f and s
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();

  // Registration, from the components' enable and disable.
  void add_body(RigidBody& body);
  void remove_body(RigidBody& body);
  void add_collider(Collider& collider);
  void remove_collider(Collider& collider);
  void add_wheel(Wheel& wheel);
  void remove_wheel(Wheel& wheel);
  void add_joint(Joint& joint);
  void remove_joint(Joint& joint);
  void add_force(SteadyForce& force);
  void remove_force(SteadyForce& force);
  void mark_structure_dirty() { structure_dirty_ = true; }

  // Body state.
  void apply_settings(BodySlot& slot);

  // The frame loop.
  void sync_from_nodes();
  void step(float dt);
  // After each step: a body whose state turned non-finite is stopped and put back where it last
  // was finite; one that fell below its scene's floor depth is stopped and put back where it
  // last rested (its first pose if it never did). One log line each time.
  void guard_bodies();
  void sync_to_nodes_and_dispatch();
  void interpolate(float alpha);

  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
               std::uint32_t layer_mask, const BodySlot* ignore);
  bool cast_ray(Vec3 origin, Vec3 direction, float max_distance, std::uint32_t layer_mask,
                const BodySlot* ignore, RaySample& out);
  // The ray `origin` + t `direction`, 0 <= t <= `max_distance` (capped); false when it is
  // degenerate (a zero or non-finite direction, no length) and hits nothing.
  static bool ray_segment(Vec3 origin, Vec3 direction, float max_distance, RaySegment& out);
  // Casts of many rays in one region: the broad-phase leaves that the box lo..hi overlaps are
  // gathered once; a ray inside the box then finds among them what cast_ray finds.
  void gather_ray_candidates(const btVector3& lo, const btVector3& hi);
  bool cast_gathered_ray(const RaySegment& seg, std::uint32_t layer_mask, const BodySlot* ignore,
                         RaySample& out);
  static const BodySlot* slot_of(const RigidBody* body) { return body ? body->slot_ : nullptr; }
  void set_layer_collision(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;
  std::uint32_t layer_mask_of(int layer) const;
  PhysicsWorld::Counts counts() const;

  // Joints.
  float hinge_angle(const JointSlot& slot) const;
  float hinge_velocity(const JointSlot& slot) const;

  // What a Bullet object is, for the gates.
  Motion motion_of(const btCollisionObject* o) const;
  int layer_of(const btCollisionObject* o) const;
  const BodySlot* body_of(const btCollisionObject* o) const;
  bool is_trigger(const btCollisionObject* o) const;
  // The collider that a contact or ray hit on `o` touched (child `index` of a compound).
  ShapeSlot* shape_at(const btCollisionObject* o, int index) const;

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

 private:
  struct Pair {
    ShapeSlot* a = nullptr;  // the collider with the smaller id
    ShapeSlot* b = nullptr;
    std::uint64_t key_a = 0, key_b = 0;
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals point from b toward a
  };
  struct Event {
    ShapeSlot* a = nullptr;
    ShapeSlot* b = nullptr;
    bool enter = true;
    Pair pair;
  };

  BodySlot* body_for_node(const Node* node) const;
  void list_body_nodes();  // body_nodes_ from bodies_, after each change of it
  BodySlot* nearest_body(const Node& node) const;
  void refresh_structure();
  void attach_shape(ShapeSlot& s, BodySlot* owner);
  void detach_shape(ShapeSlot& s);
  void make_shape(ShapeSlot& s);
  void rebuild_body(BodySlot& b);
  void update_children(BodySlot& b);
  void follow_nodes();
  void place_own_object(ShapeSlot& s, bool force);
  void add_to_world(BodySlot& b);
  void remove_from_world(BodySlot& b);
  void form_joints();
  void form_joint(JointSlot& j);
  void break_joint(JointSlot& j);
  void drive_joints(float dt);
  void update_joint_frames(JointSlot& j);
  void apply_forces();
  static bool finish_ray(const RaySegment& seg, const RayWalk& walk, RaySample& out);
  void solve_wheels(BodySlot& b, float dt);
  void spin_free_wheel(Wheel& w, float dt);
  // True when something should wake the sleeping body `b` through its wheels: a control changed
  // since they were last solved, or the ground under one moves. (A motor that drives on as it
  // did while the body came to rest does not: whatever held the body then holds it still.)
  bool wheels_stir(const BodySlot& b) const;
  // Wakes the bodies whose bounds overlap lo..hi (scenery a script moved under them).
  void wake_near(const btVector3& lo, const btVector3& hi);
  void after_step(float dt);
  void write_nodes();
  void collect_pairs();
  void dispatch_events();
  void deliver(std::size_t event_index, bool to_a);
  void forget_shape_events(const ShapeSlot* s);
  void sort_bodies();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<LayerDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  btEmptyShape empty_shape_;

  std::uint32_t layer_matrix_[32];
  std::vector<std::unique_ptr<BodySlot>> bodies_;  // sorted by depth, then registration
  std::vector<const Node*> body_nodes_;            // the node of each body, in the same order
  std::uint64_t body_node_bits_ = 0;               // node_bit of each of them
  std::vector<std::unique_ptr<ShapeSlot>> shapes_;
  std::vector<Wheel*> wheels_;
  std::vector<std::unique_ptr<JointSlot>> joints_;
  std::vector<SteadyForce*> forces_;
  bool structure_dirty_ = true;
  bool order_dirty_ = true;
  std::vector<Pair> current_, previous_;
  std::vector<Event> events_;
  std::vector<WheelContact> wheel_contacts_;
  std::vector<WheelRay> wheel_rays_;
  std::vector<const btBroadphaseProxy*> ray_candidates_;

 public:
  // Gravity in m/s^2.
  static Vec3 gravity() { return Vec3(0, kPhysicsGravity, 0); }
};

}  // namespace gw::physics
