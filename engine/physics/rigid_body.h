#pragma once
// A body moved by the physics world. It takes its shape from the colliders on its node and the
// nodes below it (down to any nested body), and its pose from its node when a script moves the
// node; after each step its node takes the body's pose.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace gw {

namespace physics {
struct BodySlot;
class WorldImpl;
}  // namespace physics

// Per-axis freezes, world axes; combine with |.
enum BodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody : public Component {
 public:
  float drag = 0;              // velocity x 1 / (1 + drag x dt) each step
  float angular_drag = 0.05f;  // the same for the angular velocity
  bool interpolate = false;    // the node shows the pose between the last two steps

  float mass() const { return mass_; }  // kg
  void set_mass(float kg);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  // A kinematic body is moved by its node only and pushes dynamic bodies aside.
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool on);
  std::uint32_t constraints() const { return constraints_; }
  void set_constraints(std::uint32_t freezes);  // frozen velocity components are zeroed

  // Centre of mass in the node's local frame (metres, unscaled). Until set it is the
  // volume-weighted centre of the colliders.
  Vec3 center_of_mass() const;
  void set_center_of_mass(Vec3 local);
  void reset_center_of_mass();
  Vec3 world_center_of_mass() const;

  Vec3 velocity() const;  // m/s, world
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;  // rad/s, world
  void set_angular_velocity(Vec3 w);
  // Velocity of the body's material at a world point.
  Vec3 point_velocity(Vec3 world_point) const;

  // Forces act over the next step; impulses change the velocity at once.
  void add_force(Vec3 force);                          // N, at the centre of mass
  void add_force_at_position(Vec3 force, Vec3 point);  // N, world point
  void add_torque(Vec3 torque);                        // N m, world
  void add_impulse(Vec3 impulse);                      // N s

  // True while the body is part of a physics world.
  bool simulated() const { return slot_ != nullptr; }
  // True while the body rests asleep: not solved, and its node left as it is. A force, torque,
  // impulse or velocity given here, a wheel's control changing, a moving body touching it, a
  // script moving its node and a joint or setting changing wake it.
  bool sleeping() const;

  ~RigidBody() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class physics::WorldImpl;
  float mass_ = 1;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  std::uint32_t constraints_ = kFreezeNone;
  bool com_set_ = false;
  Vec3 com_{0, 0, 0};
  // Held while the body is outside a world, so that settings made before it joins carry over.
  Vec3 velocity_{0, 0, 0};
  Vec3 angular_velocity_{0, 0, 0};
  physics::BodySlot* slot_ = nullptr;
};

}  // namespace gw
