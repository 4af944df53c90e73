#pragma once
// How field values are read from and written to JSON: numbers, vectors, colours, keys, node and
// component references (paths), sound clips, textures and enumerations.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/keys.h"
#include "engine/render/render.h"
#include "engine/scene/node.h"

namespace gw {

class Scene;
class Engine;

// A field value that cannot be read: the reason, without the location (the caller adds it).
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where references resolve: paths start at the root of `scene`, then the kept objects.
struct LoadContext {
  Scene* scene = nullptr;
  Engine* engine = nullptr;
  Node* local_root = nullptr;  // a template being instantiated: its own paths resolve first
  Node* resolve(const std::string& path) const;
  Component* resolve_component(const std::string& path, std::string_view type_name) const;
};

std::string json_kind(const nlohmann::json& j);  // "a number", "a string", ...
std::string component_type_name(const Component& c);

// Enumerations name their values for the scene files: specialise EnumNames<E>::names as a
// list of the names in value order (0, 1, 2, ...). Integers are accepted too.
template <class E>
struct EnumNames;

template <class T, class = void>
struct Codec;

// A float rounded to 6 significant digits, so that dumps are stable and readable; null for NaN
// and infinities.
nlohmann::json write_float(double v);

template <>
struct Codec<bool> {
  static void read(const nlohmann::json& j, bool& v, const LoadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
      v = j.get<long long>() == 1;
    else
      throw FieldError("expected true or false, got " + json_kind(j));
  }
  static nlohmann::json write(bool v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, T& v, const LoadContext&) {
    // Compared as doubles: exact for every bound of the field types in use (at most 32 bits).
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (j.is_number_unsigned()) {
      auto x = j.get<unsigned long long>();
      if (static_cast<double>(x) > hi)
        throw FieldError("integer " + std::to_string(x) + " is out of range");
      v = static_cast<T>(x);
      return;
    }
    if (j.is_number_integer()) {
      long long x = j.get<long long>();
      if (static_cast<double>(x) < lo || static_cast<double>(x) > hi)
        throw FieldError("integer " + std::to_string(x) + " is out of range");
      v = static_cast<T>(x);
      return;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::floor(d) == d && d >= lo && d <= hi) {
        v = static_cast<T>(d);
        return;
      }
    }
    throw FieldError("expected an integer, got " + json_kind(j));
  }
  static nlohmann::json write(T v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const nlohmann::json& j, T& v, const LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + json_kind(j));
    double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      throw FieldError("expected a finite number, got " + json_kind(j));
    v = static_cast<T>(d);
  }
  static nlohmann::json write(T v) { return write_float(static_cast<double>(v)); }
};

template <>
struct Codec<std::string> {
  static void read(const nlohmann::json& j, std::string& v, const LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + json_kind(j));
    v = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

void read_floats(const nlohmann::json& j, float* out, int n, const char* what);
nlohmann::json write_floats(const float* v, int n);

template <>
struct Codec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, const LoadContext&) {
    read_floats(j, &v.x, 2, "[x, y]");
  }
  static nlohmann::json write(const Vec2& v) { return write_floats(&v.x, 2); }
};
template <>
struct Codec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& v, const LoadContext&) {
    read_floats(j, &v.x, 3, "[x, y, z]");
  }
  static nlohmann::json write(const Vec3& v) { return write_floats(&v.x, 3); }
};
template <>
struct Codec<Vec4> {
  static void read(const nlohmann::json& j, Vec4& v, const LoadContext&) {
    read_floats(j, &v.x, 4, "[x, y, z, w]");
  }
  static nlohmann::json write(const Vec4& v) { return write_floats(&v.x, 4); }
};
// Rotations are written [x, y, z, w]; scene files may also give Euler angles {"euler": [x, y, z]}.
template <>
struct Codec<Quat> {
  static void read(const nlohmann::json& j, Quat& v, const LoadContext& ctx);
  static nlohmann::json write(const Quat& v) {
    float f[4] = {v.x, v.y, v.z, v.w};
    return write_floats(f, 4);
  }
};
// [r, g, b] or [r, g, b, a], components 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static void read(const nlohmann::json& j, Color& v, const LoadContext& ctx);
  static nlohmann::json write(const Color& v) {
    float f[4] = {v.r, v.g, v.b, v.a};
    return write_floats(f, 4);
  }
};
template <>
struct Codec<Key> {
  static void read(const nlohmann::json& j, Key& v, const LoadContext&);
  static nlohmann::json write(Key v) { return std::string(key_name(v)); }
};
template <>
struct Codec<ClipRef> {
  static void read(const nlohmann::json& j, ClipRef& v, const LoadContext&);
  static nlohmann::json write(const ClipRef& v) {
    return v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
  }
};
template <>
struct Codec<TextureRef> {
  static void read(const nlohmann::json& j, TextureRef& v, const LoadContext&);
  static nlohmann::json write(const TextureRef& v) {
    return v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
  }
};
// A material as a component field, in the form of a node's "material": {"color": [...],
// "texture": "checker", "emission": [...], "keywords": ["K"], ...}; null leaves it as it is.
template <>
struct Codec<RenderMaterial> {
  static void read(const nlohmann::json& j, RenderMaterial& v, const LoadContext& ctx);
  static nlohmann::json write(const RenderMaterial& v);
};
template <>
struct Codec<MeshShape> {
  static void read(const nlohmann::json& j, MeshShape& v, const LoadContext&);
  static nlohmann::json write(MeshShape v) { return std::string(mesh_shape_name(v)); }
};

// A node ("Site/Crane") or a component: "Site/Crane" (the first component of the field's type on
// that node) or "Site/Crane#OrvCompactCrane". null leaves the reference empty.
template <class T>
struct Codec<Ref<T>> {
  static void read(const nlohmann::json& j, Ref<T>& v, const LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) throw FieldError("expected a path, got " + json_kind(j));
    std::string path = j.get<std::string>();
    if constexpr (std::is_same_v<T, Node>) {
      Node* n = ctx.resolve(path);
      if (!n) throw FieldError("no node at \"" + path + "\"");
      v = n;
    } else {
      auto hash = path.find('#');
      Node* n = ctx.resolve(path.substr(0, hash));
      if (!n) throw FieldError("no node at \"" + path.substr(0, hash) + "\"");
      T* t = nullptr;
      if (hash == std::string::npos) {
        t = n->get<T>();
      } else {
        t = dynamic_cast<T*>(ctx.resolve_component(path.substr(0, hash), path.substr(hash + 1)));
      }
      if (!t) throw FieldError("no component of the field's type at \"" + path + "\"");
      v = t;
    }
  }
  static nlohmann::json write(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, Node>) {
      return v->path();
    } else {
      return v->node().path() + "#" + component_type_name(*v);
    }
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& v, const LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + json_kind(j));
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        Codec<T>::read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& x : v) a.push_back(Codec<T>::write(x));
    return a;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const nlohmann::json& j, E& v, const LoadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      long long x = j.get<long long>();
      if (x < 0 || x >= static_cast<long long>(std::size(names)))
        throw FieldError("value " + std::to_string(x) + " is out of range");
      v = static_cast<E>(x);
      return;
    }
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      for (std::size_t i = 0; i < std::size(names); ++i)
        if (s == names[i]) {
          v = static_cast<E>(i);
          return;
        }
      std::string all;
      for (const auto& n : names) all += std::string(all.empty() ? "" : ", ") + n;
      throw FieldError("unknown value \"" + s + "\" (one of: " + all + ")");
    }
    throw FieldError("expected a name or an integer, got " + json_kind(j));
  }
  static nlohmann::json write(E v) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<std::size_t>(v);
    if (i < std::size(names)) return std::string(names[i]);
    return static_cast<long long>(i);
  }
};

}  // namespace gw
