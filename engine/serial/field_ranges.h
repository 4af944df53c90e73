#pragma once
// Physically sensible bounds of scene-file settings: a body of 0 kg, a collider a thousand
// kilometres wide or a wheel of negative radius makes the physics blow up or stall, so the loader
// refuses it with the file, the JSON location and the range.
//
// The bounds are one table (field_ranges.cpp); a new field joins with one row. A row names the
// component type ("" for a node's own settings), the field, the range and the unit. A number is
// checked as it is; a list of numbers ([x, y, z]) item by item.
#include <string_view>

#include <nlohmann/json.hpp>

namespace gw {

struct FieldRange {
  std::string_view type;   // component type name; "" for node settings (position, scale)
  std::string_view field;  // field name as the file writes it
  double low = 0;
  double high = 0;
  bool low_open = false;   // the low bound itself is refused (a mass of 0)
  bool magnitude = false;  // the bounds apply to the absolute value (either side of the origin)
  std::string_view what;   // "a mass", "a position"
  std::string_view unit;   // "kg", "m", "" for none
};

// The row for `type`.`field`; nullptr when the field has no bounds.
const FieldRange* find_field_range(std::string_view type, std::string_view field);

// Throws FieldError ("a mass is more than 0 and at most 1e+06 kg, got 0") when `value`, or an
// item of it, is a number outside the range of `type`.`field`. Values of other kinds are left to
// the field's own reading.
void check_field_range(std::string_view type, std::string_view field, const nlohmann::json& value);
// The same for a row found beforehand; nothing is checked for nullptr.
void check_field_range(const FieldRange* range, const nlohmann::json& value);

}  // namespace gw
