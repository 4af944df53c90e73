// Registration of the physics components: their settings in scene files and in the dump.
#include <array>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/steady_force.h"
#include "engine/physics/wheel.h"
#include "engine/serial/registry.h"

namespace gw {

template <>
struct EnumNames<ShapeAxis> {
  static constexpr const char* names[] = {"X", "Y", "Z"};
};
template <>
struct EnumNames<JointMotion> {
  static constexpr const char* names[] = {"Locked", "Limited", "Free"};
};

namespace {

// Refuses anything but an object and any key outside the list, so a misspelt setting stops the
// load. For limits, {"min": 0, "mx": 5} throws: unknown setting "mx" (min, max, bounciness). An
// empty object passes. `what` brings its own article, because it lands in "expected a motor
// object".
void check_keys(const nlohmann::json& j, std::initializer_list<const char*> keys,
                const char* what) {
  if (!j.is_object())
    throw FieldError(std::string("expected ") + what + " object, got " + json_kind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    std::string all;
    for (const char* k : keys) {
      // The loop has no early exit because `all` must hold the complete list of names by the time
      // the error message needs it.
      known = known || it.key() == k;
      all += std::string(all.empty() ? "" : ", ") + k;
    }
    if (!known) throw FieldError("unknown setting \"" + it.key() + "\" (" + all + ")");
  }
}

// Leaves `out` as it was when the key is absent, so an object in the file may name just the
// settings it changes. An error from the value's codec is thrown again with the key in front,
// which tells the reader of the message which setting was at fault, even inside a nested object.
template <class T>
void read_member(const nlohmann::json& j, const char* key, T& out, const LoadContext& ctx) {
  if (!j.contains(key)) return;
  try {
    Codec<T>::read(j[key], out, ctx);
  } catch (const FieldError& e) {
    throw FieldError(std::string("\"") + key + "\": " + e.what());
  }
}

struct FreezeName {
  const char* name;
  std::uint32_t bits;
};
// The order matters: write_freezes reads the first six entries by index and takes them to be the
// single axes. Combined names and None must stay behind them.
constexpr FreezeName kFreezeNames[] = {
    {"FreezePositionX", kFreezePositionX},
    {"FreezePositionY", kFreezePositionY},
    {"FreezePositionZ", kFreezePositionZ},
    {"FreezeRotationX", kFreezeRotationX},
    {"FreezeRotationY", kFreezeRotationY},
    {"FreezeRotationZ", kFreezeRotationZ},
    {"FreezePosition", kFreezePosition},
    {"FreezeRotation", kFreezeRotation},
    {"FreezeAll", kFreezeAll},
    {"None", kFreezeNone},
};

// Takes either an integer mask or a list of names. Names are joined with OR, so repeats and
// overlaps do no harm: ["FreezePositionX", "FreezePositionZ"] gives 2 | 8 = 10 by the values in
// the message below. An empty list gives 0.
std::uint32_t read_freezes(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    // The checks run on the signed 64-bit value, before the cast could wrap a negative or large
    // number into a valid-looking mask. The last test catches stray bits inside the range: 3 is
    // below kFreezeAll, but its lowest bit belongs to no axis.
    if (v < 0 || v > static_cast<long long>(kFreezeAll) ||
        (v & ~static_cast<long long>(kFreezeAll)))
      throw FieldError(
          "freeze bits are 2 to 126 (position x, y, z = 2, 4, 8; rotation 16, 32, 64)");
    return static_cast<std::uint32_t>(v);
  }
  if (!j.is_array()) throw FieldError("expected a list of freezes, got " + json_kind(j));
  std::uint32_t bits = 0;
  for (const auto& item : j) {
    if (!item.is_string()) throw FieldError("expected freeze names, got " + json_kind(item));
    const std::string s = item.get<std::string>();
    bool found = false;
    for (const auto& f : kFreezeNames)
      if (s == f.name) {
        bits |= f.bits;
        found = true;
      }
    if (!found)
      throw FieldError("unknown freeze \"" + s +
                       "\" (FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, "
                       "FreezeRotation, FreezeAll, None)");
  }
  return bits;
}

// Writes single axes and no combined names, so a mask set through FreezeAll comes out as six
// names. read_freezes joins them back into the same mask. A mask of 0 becomes an empty list.
nlohmann::json write_freezes(std::uint32_t bits) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < 6; ++i)
    if (bits & kFreezeNames[i].bits) a.push_back(kFreezeNames[i].name);
  return a;
}

// The settings that the four collider types share. It is a template over the concrete type because
// the builder and the member pointers are typed by it.
template <class C>
void describe_collider(TypeBuilder<C>& t) {
  t.field("center", &C::center).field("is_trigger", &C::is_trigger);
}

template <class C>
void describe_joint(TypeBuilder<C>& t) {
  // The joint hands out its connected body as a plain pointer, while the file stores a Ref. The
  // custom pair converts between the two: reading resolves a temporary Ref and passes its pointer
  // to the setter, and writing wraps the pointer in a Ref again.
  t.custom(
       "connected_body",
       [](C& c, const nlohmann::json& j, const LoadContext& ctx) {
         Ref<RigidBody> body;
         Codec<Ref<RigidBody>>::read(j, body, ctx);
         c.set_connected_body(body.get());
       },
       [](const C& c) { return Codec<Ref<RigidBody>>::write(Ref<RigidBody>(c.connected_body())); })
      .property("anchor", &C::anchor, &C::set_anchor)
      .property("auto_configure_connected_anchor", &C::auto_configure_connected_anchor,
                &C::set_auto_configure_connected_anchor)
      .property("connected_anchor", &C::connected_anchor, &C::set_connected_anchor)
      .state("formed", [](const C& c) { return c.formed(); });
}

}  // namespace

// This specialization and the two after it must stand before register_physics_types, since a
// template has to be specialized before the first use that would instantiate it.
template <>
struct Codec<JointMotor> {
  static void read(const nlohmann::json& j, JointMotor& v, const LoadContext& ctx) {
    // The key list and the read_member calls below must name the same settings. A key missing from
    // the list is refused, and one missing from the calls is accepted but has no effect. The check
    // comes first, so an unknown key throws before any member of `v` has changed.
    check_keys(j, {"target_velocity", "force", "free_spin"}, "a motor");
    read_member(j, "target_velocity", v.target_velocity, ctx);
    read_member(j, "force", v.force, ctx);
    read_member(j, "free_spin", v.free_spin, ctx);
  }
  static nlohmann::json write(const JointMotor& v) {
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    return {{"target_velocity", write_float(v.target_velocity)},
            {"force", write_float(v.force)},
            {"free_spin", v.free_spin}};
  }
};

template <>
struct Codec<JointLimits> {
  static void read(const nlohmann::json& j, JointLimits& v, const LoadContext& ctx) {
    // Settings left out keep the values that `v` came in with, so {"max": 45} changes the upper
    // limit alone.
    check_keys(j, {"min", "max", "bounciness"}, "a limits");
    read_member(j, "min", v.min, ctx);
    read_member(j, "max", v.max, ctx);
    read_member(j, "bounciness", v.bounciness, ctx);
  }
  static nlohmann::json write(const JointLimits& v) {
    return {{"min", write_float(v.min)},
            {"max", write_float(v.max)},
            {"bounciness", write_float(v.bounciness)}};
  }
};

template <>
struct Codec<LinearLimit> {
  static void read(const nlohmann::json& j, LinearLimit& v, const LoadContext& ctx) {
    check_keys(j, {"limit", "bounciness", "contact_distance"}, "a linear limit");
    read_member(j, "limit", v.limit, ctx);
    read_member(j, "bounciness", v.bounciness, ctx);
    read_member(j, "contact_distance", v.contact_distance, ctx);
  }
  static nlohmann::json write(const LinearLimit& v) {
    return {{"limit", write_float(v.limit)},
            {"bounciness", write_float(v.bounciness)},
            {"contact_distance", write_float(v.contact_distance)}};
  }
};

// The type names and keys given here are what scene files contain, so renaming one breaks the
// files that use it. Entries made with property go through the component's getter and setter.
// Entries made with state have a getter alone: they report a value and cannot be set.
void register_physics_types(Registry& r) {
  r.add<RigidBody>("RigidBody")
      .property("mass", &RigidBody::mass, &RigidBody::set_mass)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .property("use_gravity", &RigidBody::use_gravity, &RigidBody::set_use_gravity)
      .property("is_kinematic", &RigidBody::is_kinematic, &RigidBody::set_kinematic)
      .field("interpolate", &RigidBody::interpolate)
      .custom(
          "constraints",
          [](RigidBody& b, const nlohmann::json& j, const LoadContext&) {
            // read_freezes throws before set_constraints is reached, so a bad list leaves the
            // body's freezes unchanged.
            b.set_constraints(read_freezes(j));
          },
          [](const RigidBody& b) { return write_freezes(b.constraints()); })
      .property("center_of_mass", &RigidBody::center_of_mass, &RigidBody::set_center_of_mass)
      .property("velocity", &RigidBody::velocity, &RigidBody::set_velocity)
      .property("angular_velocity", &RigidBody::angular_velocity, &RigidBody::set_angular_velocity);

  {
    // describe_collider takes the builder by non-const reference, so the builder needs a name. The
    // braces let the blocks that follow use the same name again.
    auto t = r.add<BoxCollider>("BoxCollider");
    describe_collider(t);
    t.field("size", &BoxCollider::size);
  }
  {
    auto t = r.add<SphereCollider>("SphereCollider");
    describe_collider(t);
    t.field("radius", &SphereCollider::radius);
  }
  {
    auto t = r.add<CapsuleCollider>("CapsuleCollider");
    describe_collider(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
  }
  {
    auto t = r.add<CylinderCollider>("CylinderCollider");
    describe_collider(t);
    t.field("radius", &CylinderCollider::radius)
        .field("height", &CylinderCollider::height)
        .field("direction", &CylinderCollider::direction);
  }

  r.add<Wheel>("Wheel")
      .field("radius", &Wheel::radius)
      .field("mass", &Wheel::mass)
      .field("center", &Wheel::center)
      .field("suspension_distance", &Wheel::suspension_distance)
      .field("spring", &Wheel::spring)
      .field("damper", &Wheel::damper)
      .field("forward_friction", &Wheel::forward_friction)
      .field("sideways_friction", &Wheel::sideways_friction)
      .field("rolling_resistance", &Wheel::rolling_resistance)
      .field("motor_torque", &Wheel::motor_torque)
      .field("brake_torque", &Wheel::brake_torque)
      .field("steer_angle", &Wheel::steer_angle)
      .state("rpm", [](const Wheel& w) { return write_float(w.rpm()); })
      .state("grounded", [](const Wheel& w) { return w.is_grounded(); })
      .state("extension", [](const Wheel& w) { return write_float(w.extension()); })
      .state("sideways_slip", [](const Wheel& w) {
        // `h` is read just when ground_hit reports a hit; a wheel in the air shows a slip of 0.
        WheelHit h;
        return write_float(w.ground_hit(h) ? h.sideways_slip : 0.0f);
      });

  {
    auto t = r.add<HingeJoint>("HingeJoint");
    describe_joint(t);
    t.field("axis", &HingeJoint::axis)
        .field("use_motor", &HingeJoint::use_motor)
        .field("motor", &HingeJoint::motor)
        .field("use_limits", &HingeJoint::use_limits)
        .field("limits", &HingeJoint::limits)
        .state("angle", [](const HingeJoint& h) { return write_float(h.angle()); });
  }
  {
    auto t = r.add<LinearJoint>("LinearJoint");
    describe_joint(t);
    t.field("x_motion", &LinearJoint::x_motion)
        .field("y_motion", &LinearJoint::y_motion)
        .field("z_motion", &LinearJoint::z_motion)
        .field("angular_x_motion", &LinearJoint::angular_x_motion)
        .field("angular_y_motion", &LinearJoint::angular_y_motion)
        .field("angular_z_motion", &LinearJoint::angular_z_motion)
        .field("linear_limit", &LinearJoint::linear_limit)
        .field("low_angular_x_limit", &LinearJoint::low_angular_x_limit)
        .field("high_angular_x_limit", &LinearJoint::high_angular_x_limit)
        .field("angular_y_limit", &LinearJoint::angular_y_limit)
        .field("angular_z_limit", &LinearJoint::angular_z_limit);
  }

  r.add<SteadyForce>("SteadyForce")
      .field("force", &SteadyForce::force)
      .field("relative_force", &SteadyForce::relative_force)
      .field("torque", &SteadyForce::torque)
      .field("relative_torque", &SteadyForce::relative_torque);

  r.add<LayerCollisionMatrix>("LayerCollisionMatrix")
      .custom(
          "ignore",
          [](LayerCollisionMatrix& m, const nlohmann::json& j, const LoadContext&) {
            if (!j.is_array())
              throw FieldError("expected a list of layer pairs, got " + json_kind(j));
            // Pairs are gathered in a local list and moved into the matrix after the last one has
            // passed, so one bad pair leaves the earlier list whole.
            std::vector<std::array<int, 2>> pairs;
            for (const auto& item : j) {
              // The tests run from left to right: the elements are looked at once the item is
              // known to be an array of two. [8, 12] passes, while [8] and [8, "x"] are refused.
              if (!item.is_array() || item.size() != 2 || !item[0].is_number_integer() ||
                  !item[1].is_number_integer())
                throw FieldError("expected a pair of layers like [8, 12], got " + item.dump());
              // Read as 64-bit numbers so that the range test sees the true value before it is
              // narrowed to int.
              const long long a = item[0].get<long long>(), b = item[1].get<long long>();
              if (a < 0 || a > 31 || b < 0 || b > 31)
                throw FieldError("a layer is 0 to 31, got " + item.dump());
              pairs.push_back({static_cast<int>(a), static_cast<int>(b)});
            }
            m.ignore = std::move(pairs);
          },
          [](const LayerCollisionMatrix& m) {
            nlohmann::json a = nlohmann::json::array();
            // A two-element list that starts with a number is appended as an array, so the pair
            // comes out in the form the reader expects, such as [8, 12].
            for (const auto& p : m.ignore) a.push_back({p[0], p[1]});
            return a;
          });
}

}  // namespace gw
