#pragma once
// Joints between the body on the joint's node and a connected body (or the world when none).
//
// Anchors are points in each node's local frame (scaled with the node). With automatic
// connected-anchor mode on, setting the anchor or the connected body places the connected anchor
// where the anchor is in the world at that moment. The joint's axes are its node's axes; the
// relative orientation of the two bodies when the joint forms is its zero (angles and angular
// limits count from there). A joint whose body (or connected body) is not in the world waits
// until both are.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace gw {

class RigidBody;
namespace physics {
struct JointSlot;
class WorldImpl;
}  // namespace physics

// What the two ends of a joint share; the settings below are read every physics step.
class Joint : public Component {
 public:
  RigidBody* connected_body() const { return connected_body_.get(); }
  void set_connected_body(RigidBody* body);
  Vec3 anchor() const { return anchor_; }
  void set_anchor(Vec3 local);
  Vec3 connected_anchor() const { return connected_anchor_; }  // in the connected node's frame,
  void set_connected_anchor(Vec3 point);                       // or world without a body
  bool auto_configure_connected_anchor() const { return auto_anchor_; }
  void set_auto_configure_connected_anchor(bool on);
  // True while the joint holds its bodies.
  bool formed() const { return slot_ != nullptr && formed_; }

  ~Joint() override;
  void on_enable() override;
  void on_disable() override;

 protected:
  const physics::JointSlot* slot() const { return slot_; }

 private:
  friend class physics::WorldImpl;
  void configure_connected_anchor();
  Ref<RigidBody> connected_body_;
  Vec3 anchor_{0, 0, 0};
  Vec3 connected_anchor_{0, 0, 0};
  bool auto_anchor_ = true;
  bool formed_ = false;
  physics::JointSlot* slot_ = nullptr;
};

struct JointMotor {
  float target_velocity = 0;  // degrees per second about the axis
  float force = 0;            // the largest torque the motor may apply, N m
  bool free_spin = false;     // the motor drives but never brakes
};

struct JointLimits {
  float min = 0;  // degrees
  float max = 0;  // degrees
  float bounciness = 0;
};

// Rotation about one axis.
class HingeJoint final : public Joint {
 public:
  Vec3 axis{1, 0, 0};  // in the node's frame
  bool use_motor = false;
  JointMotor motor;
  bool use_limits = false;
  JointLimits limits;

  // The angle of the body about the axis relative to the connected body, degrees, and its rate.
  float angle() const;
  float velocity() const;  // degrees per second
};

enum class JointMotion { Locked, Limited, Free };

struct LinearLimit {
  float limit = 0;             // metres: limited axes stay within [-limit, +limit]
  float bounciness = 0;        // 0 to 1
  float contact_distance = 0;  // accepted for scene data; the solver's own margin applies
};

// Per-axis locked, limited or free motion (a configurable joint).
class LinearJoint final : public Joint {
 public:
  JointMotion x_motion = JointMotion::Free;
  JointMotion y_motion = JointMotion::Free;
  JointMotion z_motion = JointMotion::Free;
  JointMotion angular_x_motion = JointMotion::Free;
  JointMotion angular_y_motion = JointMotion::Free;
  JointMotion angular_z_motion = JointMotion::Free;
  LinearLimit linear_limit;
  float low_angular_x_limit = 0;   // degrees
  float high_angular_x_limit = 0;  // degrees
  float angular_y_limit = 0;       // degrees, symmetric
  float angular_z_limit = 0;       // degrees, symmetric
};

}  // namespace gw
