/*
 * Turns JSON values into engine field values and back, and looks up the nodes, components and type
 * descriptions that such data names. Readers check the JSON and throw FieldError, with json_kind
 * describing what was found in place of what was expected. Lists of floats are read through
 * read_floats and written through write_float, which keeps the range checks and the rounding in
 * one place.
 */
#include "engine/serial/codec.h"

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/serial/registry.h"

namespace gw {

// Scalars are shown by value but lists and objects only by kind, so that a large one does not
// flood an error message.
std::string json_kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return j.dump();
    case nlohmann::json::value_t::string:
      return "\"" + j.get<std::string>() + "\"";
    case nlohmann::json::value_t::array:
      return "a list of " + std::to_string(j.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

std::string component_type_name(const Component& c) {
  // The type set on the component wins; the registry lookup by run-time type serves one that has
  // none.
  if (c.type_info()) return c.type_info()->name;
  if (const TypeInfo* t = registry().find(typeid(c))) return t->name;
  return "Component";
}

// Tries local_root's subtree, then the scene, then the engine; a miss in one falls through to the
// next.
Node* LoadContext::resolve(const std::string& path) const {
  if (local_root) {
    const std::string& root = local_root->name();
    if (path == root) return local_root;
    // The slash test stops a root from matching a longer name: with root "Crane", "Crane/Boom"
    // looks up "Boom", while "CraneArm/Boom" has 'A' at index 5 and is passed on to the scene.
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/')
      if (Node* n = local_root->find(std::string_view(path).substr(root.size() + 1))) return n;
  }
  if (scene)
    if (Node* n = scene->find_path(path)) return n;
  if (engine) return engine->find_path(path);
  return nullptr;
}

Component* LoadContext::resolve_component(const std::string& path,
                                          std::string_view type_name) const {
  Node* n = resolve(path);
  if (!n) return nullptr;
  // Checked only once the node is found, so a missing node gives null even if the type name is
  // unknown too.
  const TypeInfo* t = registry().find(type_name);
  if (!t) throw FieldError("unknown component type \"" + std::string(type_name) + "\"");
  for (const auto& c : n->components()) {
    const Component& component = *c;
    // Compares the exact run-time type: a component of a class derived from the named one does not
    // match.
    if (std::type_index(typeid(component)) == t->type) return c.get();
  }
  return nullptr;
}

// `out` needs room for n floats and may be partly filled when an item throws, so the callers here
// pass locals and assign their target afterwards.
void read_floats(const nlohmann::json& j, float* out, int n, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    throw FieldError(std::string("expected ") + what + ", got " + json_kind(j));
  for (int i = 0; i < n; ++i) {
    const auto& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number())
      throw FieldError(std::string("expected ") + what + ", got " + json_kind(e) + " at item " +
                       std::to_string(i));
    double d = e.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but above the largest float, about
    // 3.4e38.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      throw FieldError(std::string("expected ") + what + " of finite numbers, got " + e.dump());
    out[i] = static_cast<float>(d);
  }
}

// Rounds to six significant digits, which drops the noise of widening a float: 0.1f arrives as
// about 0.1000000015 and is written as 0.1. NaN and infinity become null, as JSON has no number
// for them.
nlohmann::json write_float(double d) {
  if (!std::isfinite(d)) return nullptr;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  double r = std::strtod(buf, nullptr);
  if (r == 0) r = 0;  // no -0
  return r;
}

nlohmann::json write_floats(const float* v, int n) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < n; ++i) a.push_back(write_float(v[i]));
  return a;
}

void Codec<Quat>::read(const nlohmann::json& j, Quat& v, const LoadContext&) {
  if (j.is_object() && j.contains("euler")) {
    // The object form holds degrees. Reading through &e.x relies on x, y and z lying side by side.
    Vec3 e;
    read_floats(j["euler"], &e.x, 3, "[x, y, z]");
    v = euler(e);
    return;
  }
  float f[4];
  read_floats(j, f, 4, "[x, y, z, w]");
  // The JSON order is x, y, z, w, but the constructor takes w first. Normalizing lets a scaled
  // input through: [0, 0, 0, 2] becomes the identity.
  v = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
}

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Codec<Color>::read(const nlohmann::json& j, Color& v, const LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        // Starts at 1 so that "#RRGGBB", which has only three pairs, gets full alpha. "#FF8000"
        // gives 255/255, 128/255 and 0/255, about 1, 0.502 and 0.
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
          int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
          // One bad digit rejects the whole string; the value computed from it below is then
          // dropped.
          if (hi < 0 || lo < 0) ok = false;
          c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          v = {c[0], c[1], c[2], c[3]};
          return;
        }
      }
    }
    throw FieldError("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + json_kind(j));
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    read_floats(j, f, 3, "[r, g, b]");
    v = {f[0], f[1], f[2], 1};
    return;
  }
  // Whatever is left must be a list of four, or read_floats throws. List values need only be
  // finite floats; they are not clamped to 0..1.
  float f[4];
  read_floats(j, f, 4, "[r, g, b, a]");
  v = {f[0], f[1], f[2], f[3]};
}

void Codec<ColorGradient>::read(const nlohmann::json& j, ColorGradient& v, const LoadContext& ctx) {
  if (!j.is_array())
    throw FieldError("expected a gradient [[time, colour], ...], got " + json_kind(j));
  if (j.empty() || j.size() > ColorGradient::kMaxKeys)
    throw FieldError("a gradient needs 1 to " + std::to_string(ColorGradient::kMaxKeys) +
                     " keys, got " + std::to_string(j.size()));
  std::vector<ColorKey> keys(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    const std::string at = "key " + std::to_string(i) + ": ";
    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
      throw FieldError(at + "expected [time, colour], got " + json_kind(k));
    const double t = k[0].get<double>();
    // Written as a negated range so that NaN fails as well.
    if (!(t >= 0 && t <= 1)) throw FieldError(at + "time " + k[0].dump() + " is outside 0..1");
    keys[i].time = static_cast<float>(t);
    // Equal times pass. The narrowed floats are compared, so the order holds for the values that
    // are stored.
    if (i > 0 && keys[i].time < keys[i - 1].time) throw FieldError(at + "times must not decrease");
    try {
      Codec<Color>::read(k[1], keys[i].color, ctx);
    } catch (const FieldError& e) {
      // Puts the key's index in front of the colour error, as in "key 2: expected a colour ...".
      throw FieldError(at + e.what());
    }
  }
  v = ColorGradient(std::move(keys));
}

nlohmann::json Codec<ColorGradient>::write(const ColorGradient& v) {
  nlohmann::json a = nlohmann::json::array();
  // Each key becomes a two-item list, the same [time, colour] shape that read takes.
  for (const ColorKey& k : v.keys())
    a.push_back({write_float(k.time), Codec<Color>::write(k.color)});
  return a;
}

void Codec<Key>::read(const nlohmann::json& j, Key& v, const LoadContext&) {
  if (!j.is_string()) throw FieldError("expected a key name, got " + json_kind(j));
  auto k = key_from_name(j.get<std::string>());
  if (!k) throw FieldError("unknown key " + json_kind(j));
  v = *k;
}

// Null clears the reference. A name goes straight to clip_named, whereas texture names are
// validated first.
void Codec<ClipRef>::read(const nlohmann::json& j, ClipRef& v, const LoadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expected a clip name, got " + json_kind(j));
  v = clip_named(j.get<std::string>());
}

void Codec<TextureRef>::read(const nlohmann::json& j, TextureRef& v, const LoadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expected a texture name, got " + json_kind(j));
  const std::string name = j.get<std::string>();
  // Checked before the lookup so that a malformed name is reported with the expected pattern and
  // `v` keeps its value.
  if (!valid_texture_name(name))
    throw FieldError(
        "bad generated texture " + json_kind(j) +
        " (PATTERN:TILES:#RRGGBB[AA]:#RRGGBB[AA], PATTERN one of solid, checker, "
        "stripes, diagonal, rings, cross, crosshair, border, lines, dots, TILES 1-64)");
  v = texture_named(name);
}

void Codec<MeshShape>::read(const nlohmann::json& j, MeshShape& v, const LoadContext&) {
  // The type test comes first because get<std::string> on another kind would throw the JSON
  // library's own error instead of a FieldError.
  if (!j.is_string() || !mesh_shape_from_name(j.get<std::string>(), v))
    throw FieldError("expected a mesh (box, cylinder, sphere, plane, capsule, quad), got " +
                     json_kind(j));
}

// Searches in order by exact name. The result points into the type's own list, so it is good only
// while that entry stays in place.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

// Looks up the exact type: a class derived from a registered one gives null unless it is
// registered itself.
const TypeInfo* Registry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace gw
