/*
 * Looks up the bounds of a setting by component type and field name, and throws when a JSON number
 * lies outside them. The row found drives both the test and the wording of the error, so the two
 * cannot drift apart when a bound changes. The table is constant and there is no other state, so a
 * caller can look a row up once and reuse the pointer for many values.
 */
#include "engine/serial/field_ranges.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/serial/codec.h"

namespace gw {
namespace {

// 100 km; a collider a thousand kilometres wide (1e6 m) is ten times over.
constexpr double kFar = 1e5;    // metres: positions, offsets and collider sizes
constexpr double kHeavy = 1e6;  // kilograms
constexpr double kScale = 1e4;  // times
constexpr double kForce = 1e9;  // newtons per metre (springs), newton seconds per metre (dampers)

// clang-format off
constexpr FieldRange kRanges[] = {
    // type               field                  low  high    low_open magnitude what                  unit
    {"",                  "position",            0,   kFar,   false,   true,     "a position",         "m"},
    {"",                  "floor_depth",         0,   kFar,   false,   true,     "a floor depth",      "m"},
    {"",                  "scale",               0,   kScale, true,    true,     "a scale",            ""},
    {"RigidBody",         "mass",                0,   kHeavy, true,    false,    "a mass",             "kg"},
    {"RigidBody",         "center_of_mass",      0,   kFar,   false,   true,     "a centre of mass",   "m"},
    {"BoxCollider",       "size",                0,   kFar,   false,   false,    "a box size",         "m"},
    {"BoxCollider",       "center",              0,   kFar,   false,   true,     "a collider centre",  "m"},
    {"SphereCollider",    "radius",              0,   kFar,   false,   false,    "a radius",           "m"},
    {"SphereCollider",    "center",              0,   kFar,   false,   true,     "a collider centre",  "m"},
    {"CapsuleCollider",   "radius",              0,   kFar,   false,   false,    "a radius",           "m"},
    {"CapsuleCollider",   "height",              0,   kFar,   false,   false,    "a height",           "m"},
    {"CapsuleCollider",   "center",              0,   kFar,   false,   true,     "a collider centre",  "m"},
    {"CylinderCollider",  "radius",              0,   kFar,   false,   false,    "a radius",           "m"},
    {"CylinderCollider",  "height",              0,   kFar,   false,   false,    "a height",           "m"},
    {"CylinderCollider",  "center",              0,   kFar,   false,   true,     "a collider centre",  "m"},
    {"Wheel",             "radius",              0,   kFar,   true,    false,    "a wheel radius",     "m"},
    {"Wheel",             "mass",                0,   kHeavy, true,    false,    "a wheel mass",       "kg"},
    {"Wheel",             "center",              0,   kFar,   false,   true,     "a wheel centre",     "m"},
    {"Wheel",             "suspension_distance", 0,   kFar,   true,    false,    "a suspension travel", "m"},
    {"Wheel",             "spring",              0,   kForce, false,   false,    "a spring",           "N/m"},
    {"Wheel",             "damper",              0,   kForce, false,   false,    "a damper",           "N s/m"},
};
// clang-format on

std::string number_text(double v) {
  // %g keeps six significant digits and drops trailing zeros: 1e5 gives "100000", 1e6 gives
  // "1e+06". Its longest results are far below 32 characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A magnitude row shows only `high`, on both sides of zero, so it relies on `low` being 0, as it
// is in the whole table. "position" gives "a position is -100000 to 100000 m", "scale" gives "a
// scale is -10000 to 10000, not 0".
std::string range_text(const FieldRange& r) {
  std::string text = std::string(r.what) + " is ";
  if (r.magnitude) {
    text += "-" + number_text(r.high) + " to " + number_text(r.high);
  } else {
    text += (r.low_open ? "more than " : "at least ") + number_text(r.low) + " and at most " +
            number_text(r.high);
  }
  if (!r.unit.empty()) text += " " + std::string(r.unit);
  if (r.magnitude && r.low_open) text += ", not 0";
  return text;
}

bool inside(const FieldRange& r, double v) {
  if (!std::isfinite(v)) return false;
  // A scale of -2 is tested as 2 and passes, while a mass of -5 stays negative and fails. At
  // exactly 0 `low_open` decides: a box size passes, a scale does not.
  const double x = r.magnitude ? std::fabs(v) : v;
  const bool above_low = r.low_open ? x > r.low : x >= r.low;
  return above_low && x <= r.high;
}

}  // namespace

// Both names must match exactly. The "" rows are no wildcard: "position" asked for with type
// "Wheel" finds nothing. The pointer leads into the static table and stays valid.
const FieldRange* find_field_range(std::string_view type, std::string_view field) {
  for (const FieldRange& r : kRanges)
    if (r.type == type && r.field == field) return &r;
  return nullptr;
}

void check_field_range(std::string_view type, std::string_view field, const nlohmann::json& value) {
  check_field_range(find_field_range(type, field), value);
}

void check_field_range(const FieldRange* range, const nlohmann::json& value) {
  if (range == nullptr) return;
  auto check = [&](const nlohmann::json& item) {
    // Other kinds pass here without an error, among them a list inside the list, since only one
    // level is opened.
    if (!item.is_number()) return;
    // Integers convert too, so 5 and 5.0 are judged alike.
    const double v = item.get<double>();
    if (!inside(*range, v)) throw FieldError(range_text(*range) + ", got " + item.dump());
  };
  // The first item out of range throws, and the message shows that item alone: a position of [0,
  // 0, 200000] ends in "got 200000". An empty list passes.
  if (value.is_array()) {
    for (const auto& item : value) check(item);
  } else {
    check(value);
  }
}

}  // namespace gw
