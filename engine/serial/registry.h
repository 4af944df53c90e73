#pragma once
// The component registry: every component type declares once its name, its fields (name, member,
// type) and its public operations. The scene loader, the UI bindings, the timeline's calls and the
// state dump all use it.
//
//   registry.add<ExcavatorScript>("ExcavatorScript")
//       .field("rotSpeed", &ExcavatorScript::rotSpeed)
//       .op("anakolondur", &ExcavatorScript::anakolondur);
//
// A type registers its fields, private state included, from a public static member
// `static void describe(TypeBuilder<T>& t)`, which add<T>() calls; so the dump shows it all.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/serial/codec.h"
#include "engine/serial/field_ranges.h"

namespace gw {

class Component;
class Node;

struct FieldInfo {
  std::string name;
  // Sets the field from JSON; throws FieldError with a reason.
  std::function<void(Component&, const nlohmann::json&, const LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  bool settable = true;  // false: dump only (read-only state)
  // The field's physical bounds (engine/serial/field_ranges.h); nullptr when it has none.
  const FieldRange* range = nullptr;
};

enum class ArgKind { None, Bool, Int, Float, String };

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Calls the operation; `arg` is ignored for ArgKind::None. Throws FieldError for a bad argument.
  std::function<void(Component&, const nlohmann::json& arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;  // null for abstract/engine-made types
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Extra state for the dump (parameters of an animator, a body's velocity, ...).
  std::function<void(const Component&, nlohmann::json&)> dump_extra;
  // Checks the settings together once a scene file has set them all; throws FieldError naming
  // the field and the reason (a table index past its table, a list too short).
  std::function<void(const Component&)> check;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class Owner>
  TypeBuilder& field(std::string_view name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    FieldInfo f;
    f.name = std::string(name);
    f.read = [member](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
      Codec<M>::read(j, static_cast<C&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) {
      return Codec<M>::write(static_cast<const C&>(c).*member);
    };
    add(std::move(f));
    return *this;
  }

  // A dump-only value computed from the component.
  template <class F>
  TypeBuilder& state(std::string_view name, F&& getter) {
    FieldInfo f;
    f.name = std::string(name);
    f.settable = false;
    f.read = [n = std::string(name)](Component&, const nlohmann::json&, const LoadContext&) {
      throw FieldError("\"" + n + "\" is read-only state");
    };
    f.write = [g = std::forward<F>(getter)](const Component& c) -> nlohmann::json {
      return g(static_cast<const C&>(c));
    };
    add(std::move(f));
    return *this;
  }

  // A setting with its own accessors (engine types whose state is not a plain member).
  template <class V, class Owner>
  TypeBuilder& property(std::string_view name, V (Owner::*get)() const, void (Owner::*set)(V)) {
    static_assert(std::is_base_of_v<Owner, C>);
    FieldInfo f;
    f.name = std::string(name);
    f.read = [set](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
      std::decay_t<V> v{};
      Codec<std::decay_t<V>>::read(j, v, ctx);
      (static_cast<C&>(c).*set)(v);
    };
    f.write = [get](const Component& c) {
      return Codec<std::decay_t<V>>::write((static_cast<const C&>(c).*get)());
    };
    add(std::move(f));
    return *this;
  }

  // A setting read and written by the type's own functions.
  TypeBuilder& custom(std::string_view name,
                      std::function<void(C&, const nlohmann::json&, const LoadContext&)> read,
                      std::function<nlohmann::json(const C&)> write) {
    FieldInfo f;
    f.name = std::string(name);
    f.read = [read](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
      read(static_cast<C&>(c), j, ctx);
    };
    f.write = [write](const Component& c) { return write(static_cast<const C&>(c)); };
    add(std::move(f));
    return *this;
  }

  TypeBuilder& op(std::string_view name, void (C::*fn)()) {
    info_.ops.push_back(
        {std::string(name), ArgKind::None,
         [fn](Component& c, const nlohmann::json&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& op(std::string_view name, void (C::*fn)(float)) {
    info_.ops.push_back(
        {std::string(name), ArgKind::Float, [fn](Component& c, const nlohmann::json& a) {
           float v = 0;
           Codec<float>::read(a, v, LoadContext{});
           (static_cast<C&>(c).*fn)(v);
         }});
    return *this;
  }
  TypeBuilder& op(std::string_view name, void (C::*fn)(int)) {
    info_.ops.push_back(
        {std::string(name), ArgKind::Int, [fn](Component& c, const nlohmann::json& a) {
           int v = 0;
           Codec<int>::read(a, v, LoadContext{});
           (static_cast<C&>(c).*fn)(v);
         }});
    return *this;
  }
  TypeBuilder& op(std::string_view name, void (C::*fn)(bool)) {
    info_.ops.push_back(
        {std::string(name), ArgKind::Bool, [fn](Component& c, const nlohmann::json& a) {
           bool v = false;
           Codec<bool>::read(a, v, LoadContext{});
           (static_cast<C&>(c).*fn)(v);
         }});
    return *this;
  }
  TypeBuilder& op(std::string_view name, void (C::*fn)(const std::string&)) {
    info_.ops.push_back(
        {std::string(name), ArgKind::String, [fn](Component& c, const nlohmann::json& a) {
           std::string v;
           Codec<std::string>::read(a, v, LoadContext{});
           (static_cast<C&>(c).*fn)(v);
         }});
    return *this;
  }

  // A check of the loaded settings as a whole (see TypeInfo::check).
  template <class F>
  TypeBuilder& check(F&& checker) {
    info_.check = [c = std::forward<F>(checker)](const Component& comp) {
      c(static_cast<const C&>(comp));
    };
    return *this;
  }

  template <class F>
  TypeBuilder& dump(F&& extra) {
    info_.dump_extra = [e = std::forward<F>(extra)](const Component& c, nlohmann::json& j) {
      e(static_cast<const C&>(c), j);
    };
    return *this;
  }

 private:
  void add(FieldInfo f) {
    f.range = find_field_range(info_.name, f.name);
    info_.fields.push_back(std::move(f));
  }

  TypeInfo& info_;
};

class Registry {
 public:
  template <class C>
  TypeBuilder<C> add(std::string_view name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    info->type = typeid(C);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      info->make = [] { return std::unique_ptr<Component>(make_component<C>()); };
    TypeInfo& ref = *info;
    by_type_[ref.type] = &ref;
    by_name_[ref.name] = &ref;
    types_.push_back(std::move(info));
    TypeBuilder<C> builder(ref);
    if constexpr (requires(TypeBuilder<C> & b) { C::describe(b); }) C::describe(builder);
    return builder;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // Looked up by any string type without making a std::string of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> by_name_;
  std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

// The process-wide registry; engine types are registered on first use, game types by
// register_game_types() (game/register_all.h).
Registry& registry();

}  // namespace gw
