#pragma once
// A ray-cast wheel on a body: suspension, drive, brakes, steering and tyre friction.
//
// The wheel sits on its own node below the body's node (or on it) and belongs to the nearest
// body above it. Each physics step it casts a ray from its suspension centre down its node's
// -Y axis, `suspension_distance` + `radius` long, and pushes the body up with a spring and a
// damper; the tyre then drives, brakes and holds the body sideways at the contact, within the
// friction the load on the tyre allows.
//
// Tyre model: the contact's sideways and forward motion are velocity constraints solved with the
// other wheels of the body (so that braking wheels hold the body on a slope), each bounded by
// friction x load; the drive force is motor torque / radius, the brake's largest force is
// brake torque / radius. A grounded wheel rolls with the ground; a brake stronger than the grip
// slows it against its spin inertia until it locks. In the air it spins up from the motor torque
// and is slowed by the brake. On a kinematic body a wheel is always in the air.
//
// Slip (WheelHit): sideways slip is the contact patch's sideways speed divided by its forward
// speed, the forward speed counting as at least 1 m/s: the tangent of the slip angle, softened
// at walking pace. It is measured at the start of each step, before the tyre corrects it, so it
// stays near 0 while driving straight, grows with cornering and stays high in a skid. Forward
// slip is the difference of the wheel's surface speed and the ground speed over the same
// divisor: 0 while rolling, -1 with a locked wheel sliding forward.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace gw {

class Collider;
class RigidBody;
namespace physics {
class WorldImpl;
struct BodySlot;
}  // namespace physics

// The ground under a wheel.
struct WheelHit {
  Vec3 point{0, 0, 0};         // contact point, world
  Vec3 normal{0, 1, 0};        // ground normal, world
  Vec3 forward_dir{0, 0, 1};   // rolling direction on the ground (steer included)
  Vec3 sideways_dir{1, 0, 0};  // right of forward_dir on the ground
  Ref<Collider> collider;      // what the wheel stands on
  float force = 0;             // suspension force, N
  float forward_slip = 0;
  float sideways_slip = 0;
};

class Wheel : public Component {
 public:
  float radius = 0.5f;  // metres
  float mass = 20;      // kg; sets the spin inertia in the air
  // Suspension centre in the node's local frame: the wheel centre at full compression. Moving it
  // at run time moves the body on its wheels.
  Vec3 center{0, 0, 0};
  float suspension_distance = 0.3f;  // travel below the centre, metres
  float spring = 35000;              // N per metre of compression (0 at full extension)
  float damper = 4500;               // N per m/s of compression speed
  float forward_friction = 1;        // friction coefficient along the rolling direction
  float sideways_friction = 1;       // friction coefficient across it
  float rolling_resistance = 0.01f;  // rolling drag as a fraction of the load
  float motor_torque = 0;            // N m, positive drives forward
  float brake_torque = 0;            // N m, at least 0
  float steer_angle = 0;             // degrees, positive turns toward +X (right)

  // Revolutions per minute, positive while rolling forward.
  float rpm() const { return rpm_; }
  bool is_grounded() const { return grounded_; }
  // The ground under the wheel after the last step; false (and `hit` untouched) in the air.
  bool ground_hit(WheelHit& hit) const;
  // World pose of the wheel: the suspension's travel, the steer angle and the spin.
  void world_pose(Vec3& position, Quat& rotation) const;
  // Distance of the wheel centre below the suspension centre, metres (0 .. suspension_distance).
  float extension() const { return extension_; }
  // The body this wheel acts on; nullptr when none.
  RigidBody* attached_body() const;

  ~Wheel() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class physics::WorldImpl;
  // The rotations by steer_angle about Y and by the spin about X, made again only when the
  // angle changes (to the bit): a wheel's pose is asked for every step and every frame.
  const Quat& steer_rotation() const;
  const Quat& spin_rotation() const;
  mutable Quat steer_q_{1, 0, 0, 0}, spin_q_{1, 0, 0, 0};
  mutable std::uint32_t steer_bits_ = 0, spin_bits_ = 0;
  mutable bool steer_known_ = false, spin_known_ = false;
  float rpm_ = 0;
  float spin_degrees_ = 0;  // rolling angle about the wheel's X axis, [0, 360)
  float extension_ = 0;
  bool grounded_ = false;
  physics::WorldImpl* world_ = nullptr;
  WheelHit hit_;
  physics::BodySlot* owner_ = nullptr;
  const physics::BodySlot* ground_ = nullptr;  // the moving body under it after the last step
  // The controls as the wheel was last solved: a change wakes a sleeping body.
  float seen_motor_ = 0, seen_brake_ = 0, seen_steer_ = 0, seen_travel_ = 0;
  Vec3 seen_center_{0, 0, 0};
};

}  // namespace gw
