#include "engine/physics/wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/physics/physics_internal.h"
#include "engine/scene/node.h"

namespace gw {

using physics::to_bt;
using physics::to_gw;

namespace {
constexpr float kTwoPi = 6.28318530717959f;
constexpr int kTyreIterations = 8;
constexpr float kBumpStiffness = 5;  // times `spring` beyond full compression

// A float's bits (std::bit_cast, which the browser build's C++ library lacks).
std::uint32_t bits_of(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

Wheel::~Wheel() {
  if (world_) world_->remove_wheel(*this);
}

void Wheel::on_enable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().add_wheel(*this);
}

void Wheel::on_disable() {
  if (world_) world_->remove_wheel(*this);
}

bool Wheel::ground_hit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

const Quat& Wheel::steer_rotation() const {
  const auto bits = bits_of(steer_angle);
  if (!steer_known_ || bits != steer_bits_) {
    steer_q_ = angle_axis(steer_angle, Vec3(0, 1, 0));
    steer_bits_ = bits;
    steer_known_ = true;
  }
  return steer_q_;
}

const Quat& Wheel::spin_rotation() const {
  const auto bits = bits_of(spin_degrees_);
  if (!spin_known_ || bits != spin_bits_) {
    spin_q_ = angle_axis(spin_degrees_, Vec3(1, 0, 0));
    spin_bits_ = bits;
    spin_known_ = true;
  }
  return spin_q_;
}

void Wheel::world_pose(Vec3& position, Quat& rotation) const {
  const Node& n = node();
  const Quat r = n.rotation();
  position = n.transform_point(center) - (r * Vec3(0, 1, 0)) * extension_;
  rotation = r * steer_rotation() * spin_rotation();
}

RigidBody* Wheel::attached_body() const {
  return owner_ ? owner_->component : nullptr;
}

namespace physics {

namespace {

// Along a direction whose r x dir is `rc`, with `irc` the inverse inertia times rc.
btScalar effective_mass(btScalar inv_mass, const btVector3& rc, const btVector3& irc) {
  const btScalar k = inv_mass + rc.dot(irc);
  return k > 0 ? 1 / k : 0;
}

bool same_bits(btScalar a, btScalar b) {
  return bits_of(a) == bits_of(b);
}
bool same_bits(const btVector3& a, const btVector3& b) {
  return same_bits(a.x(), b.x()) && same_bits(a.y(), b.y()) && same_bits(a.z(), b.z());
}

// The wheel turns at `omega` rad/s for `dt`.
void set_spin(float omega, float dt, float& rpm, float& spin) {
  rpm = omega * 60 / kTwoPi;
  spin = wrap_degrees(spin + omega * dt * kRadToDeg);
}

}  // namespace

void WorldImpl::spin_free_wheel(Wheel& w, float dt) {
  // In the air the motor spins the wheel up, the brake and bearing friction slow it down.
  const float inertia = std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
  float omega = w.rpm_ * kTwoPi / 60;
  omega += w.motor_torque / inertia * dt;
  const float slow = (std::max(w.brake_torque, 0.0f) + 0.05f * inertia) / inertia * dt;
  omega = omega > 0 ? std::max(omega - slow, 0.0f) : std::min(omega + slow, 0.0f);
  set_spin(omega, dt, w.rpm_, w.spin_degrees_);
  w.grounded_ = false;
  w.extension_ = std::max(w.suspension_distance, 0.0f);
  w.hit_ = WheelHit{};
}

bool WorldImpl::wheels_stir(const BodySlot& b) const {
  for (const Wheel* w : b.wheels) {
    if (!w->live()) continue;
    if (w->motor_torque != w->seen_motor_ || w->brake_torque != w->seen_brake_ ||
        w->steer_angle != w->seen_steer_ || w->suspension_distance != w->seen_travel_ ||
        w->center != w->seen_center_)
      return true;
    if (const BodySlot* g = w->ground_) {
      const btRigidBody& gb = *g->body;
      if (gb.isActive() &&
          (gb.getLinearVelocity().length2() >= kSleepLinearSpeed * kSleepLinearSpeed ||
           gb.getAngularVelocity().length2() >= kSleepAngularSpeed * kSleepAngularSpeed))
        return true;
    }
  }
  return false;
}

void WorldImpl::solve_wheels(BodySlot& b, float dt) {
  btRigidBody& rb = *b.body;
  const btScalar inv_mass = rb.getInvMass();
  const btMatrix3x3& inv_inertia = rb.getInvInertiaTensorWorld();
  const btVector3 com = rb.getCenterOfMassPosition();
  const btVector3 lin_factor = rb.getLinearFactor();
  const btVector3 ang_factor = rb.getAngularFactor();
  // Suspension and slip read the velocity as the step begins, the same for every wheel; the
  // tyres work on the velocity at the end of the step, gravity and the forces gathered so far
  // included, so that braking wheels hold the body on a slope.
  const btVector3 v_start = rb.getLinearVelocity();
  const btVector3 w_start = rb.getAngularVelocity();
  btVector3 v = v_start + (rb.getGravity() + rb.getTotalForce() * inv_mass) * dt;
  btVector3 w = w_start + inv_inertia * rb.getTotalTorque() * dt;
  auto push = [&](const btVector3& impulse, const btVector3& r) {
    v += impulse * lin_factor * inv_mass;
    w += inv_inertia * r.cross(impulse) * ang_factor;
  };
  const std::uint32_t mask = layer_mask_of(b.component->node().layer());

  // The rays of all the wheels first, then what lies near them gathered from the broad phase
  // once for the body: nothing moves while the wheels are solved.
  wheel_rays_.clear();
  btVector3 box_lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), box_hi = -box_lo;
  bool any_ray = false;
  for (Wheel* wheel : b.wheels) {
    Wheel& wh = *wheel;
    if (!wh.live()) continue;
    wh.seen_motor_ = wh.motor_torque;
    wh.seen_brake_ = wh.brake_torque;
    wh.seen_steer_ = wh.steer_angle;
    wh.seen_travel_ = wh.suspension_distance;
    wh.seen_center_ = wh.center;
    wh.ground_ = nullptr;
    WheelRay& r = wheel_rays_.emplace_back();
    r.wheel = &wh;
    const Node& n = wh.node();
    r.rotation = n.rotation();
    r.up = r.rotation * Vec3(0, 1, 0);
    const Vec3 top = n.transform_point(wh.center);
    r.travel = std::max(wh.suspension_distance, 0.0f);
    r.radius = std::max(wh.radius, 1e-3f);
    r.cast = ray_segment(top, -r.up, r.travel + r.radius, r.seg);
    if (!r.cast) continue;
    any_ray = true;
    box_lo.setMin(r.seg.from);
    box_lo.setMin(r.seg.to);
    box_hi.setMax(r.seg.from);
    box_hi.setMax(r.seg.to);
  }
  if (any_ray) gather_ray_candidates(box_lo, box_hi);

  wheel_contacts_.clear();
  for (const WheelRay& r : wheel_rays_) {
    Wheel& wh = *r.wheel;
    const Quat nr = r.rotation;
    const Vec3 up = r.up;
    const float travel = r.travel;
    const float radius = r.radius;
    RaySample ray;
    if (!r.cast || !cast_gathered_ray(r.seg, mask, &b, ray)) {
      spin_free_wheel(wh, dt);
      continue;
    }
    WheelContact c;
    c.wheel = &wh;
    const btVector3 point = to_bt(ray.point);
    c.r = point - com;
    c.n = to_bt(ray.normal);
    if (ray.object->getUserIndex() == kObjectBody) {
      const auto* gs = static_cast<const BodySlot*>(ray.object->getUserPointer());
      if (gs->motion != Motion::Static) {
        wh.ground_ = gs;
        c.ground = gs->body.get();
        c.ground_r = point - c.ground->getCenterOfMassPosition();
      }
    }
    btVector3 vel0 = v_start + w_start.cross(c.r);
    if (c.ground) vel0 -= c.ground->getVelocityInLocalPoint(c.ground_r);
    // Suspension: a spring from full extension and a damper on the compression speed.
    const float x_raw = ray.distance - radius;
    wh.extension_ = std::clamp(x_raw, 0.0f, travel);
    const float compression = travel - x_raw;
    const float compression_speed = -static_cast<float>(vel0.dot(to_bt(up)));
    float load = wh.spring * compression + wh.damper * compression_speed;
    if (compression > travel) load += kBumpStiffness * wh.spring * (compression - travel);
    c.load = std::max(load, 0.0f);
    c.normal_impulse = c.load * dt;
    // Tyre axes on the ground.
    const Vec3 forward = nr * wh.steer_rotation() * Vec3(0, 0, 1);
    btVector3 f = to_bt(forward);
    f -= c.n * f.dot(c.n);
    if (f.length2() < 1e-8) {
      spin_free_wheel(wh, dt);
      continue;
    }
    c.f = f.normalized();
    c.s = c.n.cross(c.f);
    // Slip as the step begins.
    const float vf0 = static_cast<float>(vel0.dot(c.f));
    const float vs0 = static_cast<float>(vel0.dot(c.s));
    wh.hit_.sideways_slip = vs0 / std::max(std::abs(vf0), 1.0f);
    // The effective masses, and the spin a unit impulse along f or s gives the body.
    c.rf = c.r.cross(c.f);
    c.rs = c.r.cross(c.s);
    const btVector3 irf = inv_inertia * c.rf;
    const btVector3 irs = inv_inertia * c.rs;
    c.kf = effective_mass(inv_mass, c.rf, irf);
    c.ks = effective_mass(inv_mass, c.rs, irs);
    c.af = irf * ang_factor;
    c.as = irs * ang_factor;
    c.grip_f = std::max(wh.forward_friction, 0.0f) * c.load * dt;
    c.grip_s = std::max(wh.sideways_friction, 0.0f) * c.load * dt;
    c.drive = std::clamp(static_cast<btScalar>(wh.motor_torque / radius * dt), -c.grip_f, c.grip_f);
    c.brake_bound = std::min<btScalar>(
        (std::max(wh.brake_torque, 0.0f) / radius + wh.rolling_resistance * c.load) * dt, c.grip_f);
    wh.grounded_ = true;
    wh.hit_.point = ray.point;
    wh.hit_.normal = ray.normal;
    wh.hit_.forward_dir = to_gw(c.f);
    wh.hit_.sideways_dir = to_gw(c.s);
    wh.hit_.collider = ray.shape->collider;
    wh.hit_.force = c.load;
    wheel_contacts_.push_back(c);
  }

  for (WheelContact& c : wheel_contacts_) {
    push(c.n * c.normal_impulse + c.f * c.drive, c.r);
    // What a unit impulse along f or s does to the body's velocity, and the ground's own speed
    // there.
    c.lf = c.f * lin_factor * inv_mass;
    c.ls = c.s * lin_factor * inv_mass;
    if (c.ground) {
      const btVector3 g = c.ground->getVelocityInLocalPoint(c.ground_r);
      c.ground_vf = g.dot(c.f);
      c.ground_vs = g.dot(c.s);
    }
  }

  // The tyres together: brakes hold the contact still along f, the side grip across it, each
  // within its friction; the side grip shrinks as drive and brake use up the friction.
  auto side_grip = [](const WheelContact& c) {
    const btScalar used = c.grip_f > 0 ? std::abs(c.drive + c.jf) / c.grip_f : 1;
    return c.grip_s * std::sqrt(std::max<btScalar>(0, 1 - used * used));
  };
  for (WheelContact& c : wheel_contacts_) {
    // The brake's range does not change over the iterations; the side grip only when jf does.
    c.brake_lo = std::max(-c.brake_bound, -c.grip_f - c.drive);
    c.brake_hi = std::min(c.brake_bound, c.grip_f - c.drive);
    if (c.brake_lo > c.brake_hi) c.brake_lo = c.brake_hi = 0;
    c.side = side_grip(c);
  }
  // An iteration that leaves every impulse and the velocities as they were, to the bit, leaves
  // the next one nothing else to start from: the rest would repeat it.
  for (int it = 0; it < kTyreIterations; ++it) {
    const btVector3 v_before = v, w_before = w;
    bool same = true;
    for (WheelContact& c : wheel_contacts_) {
      if (c.brake_bound > 0) {
        const btScalar vf = v.dot(c.f) + w.dot(c.rf) - c.ground_vf;
        const btScalar next = std::clamp(c.jf - vf * c.kf, c.brake_lo, c.brake_hi);
        v += c.lf * (next - c.jf);
        w += c.af * (next - c.jf);
        const bool changed = next != c.jf;
        same = same && same_bits(next, c.jf);
        c.jf = next;
        if (changed) c.side = side_grip(c);
      }
      const btScalar vs = v.dot(c.s) + w.dot(c.rs) - c.ground_vs;
      const btScalar next = std::clamp(c.js - vs * c.ks, -c.side, c.side);
      v += c.ls * (next - c.js);
      w += c.as * (next - c.js);
      same = same && same_bits(next, c.js);
      c.js = next;
    }
    if (same && same_bits(v, v_before) && same_bits(w, w_before)) break;
  }

  for (WheelContact& c : wheel_contacts_) {
    const btVector3 impulse = c.n * c.normal_impulse + c.f * (c.drive + c.jf) + c.s * c.js;
    rb.applyImpulse(impulse, c.r);
    if (c.ground) c.ground->applyImpulse(-impulse, c.ground_r);
    Wheel& wh = *c.wheel;
    const float radius = std::max(wh.radius, 1e-3f);
    const float vf = static_cast<float>(v.dot(c.f) + w.dot(c.rf) - c.ground_vf);
    // Rolling, the wheel turns with the ground. A brake stronger than the tyre's grip slows the
    // wheel by the difference against its inertia until it locks and the ground slides under it.
    float omega = vf / radius;
    const float grip_torque = static_cast<float>(c.grip_f / dt) * radius;
    const float excess = std::max(wh.brake_torque, 0.0f) - grip_torque;
    if (excess > 0) {
      const float inertia = std::max(0.5f * wh.mass * radius * radius, 1e-3f);
      const float previous = std::abs(wh.rpm_) * kTwoPi / 60;
      const float slowed = std::max(previous - excess / inertia * dt, 0.0f);
      omega = std::copysign(std::min(std::abs(omega), slowed), omega);
    }
    set_spin(omega, dt, wh.rpm_, wh.spin_degrees_);
    wh.hit_.forward_slip = (omega * radius - vf) / std::max(std::abs(vf), 1.0f);
  }
}

}  // namespace physics

}  // namespace gw
