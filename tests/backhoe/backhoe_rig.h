#pragma once
// A small engine and scene for the backhoe loader tests, with helpers to hold keys, run frames
// and read a component's registered state (private fields included) by name.
#include <cmath>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/codec.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "game/register_all.h"

namespace gw::test {

// Frames of 0.1 s keep the expected steps round: a rate of 10 per second is 1 per frame.
inline constexpr float kDt = 0.1f;

struct Rig {
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;

  Rig() {
    register_game_types();
    engine = std::make_unique<Engine>();
    scene = &engine->enter_scene(std::make_unique<Scene>("backhoe-test"));
  }

  Node* node(const char* name, Node* parent = nullptr, Vec3 position = Vec3(0, 0, 0)) {
    Node* n = scene->create_node(name, parent);
    n->set_local_position(position);
    return n;
  }
  void hold(std::string_view key) { engine->input().set_key(keys::named(key), true); }
  void release(std::string_view key) { engine->input().set_key(keys::named(key), false); }
  void stick(Vec2 value) { engine->input().set_joystick("dozer", value); }
  void frame(float dt = kDt) { engine->frame(dt); }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
};

// A registered field or state of a component, as the dump writes it.
inline nlohmann::json state(const Component& c, std::string_view name) {
  return dump_component(c).at(std::string(name));
}
inline float state_x(const Component& c, std::string_view name) {
  return state(c, name).at(0).get<float>();
}
// Sets a registered field, private ones included, as a scene file would.
inline void set_field(Component& c, std::string_view name, const nlohmann::json& value) {
  const TypeInfo* info = c.type_info() ? c.type_info() : registry().find(typeid(c));
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->field(name);
  ASSERT_NE(f, nullptr) << name;
  f->read(c, value, LoadContext{});
}

inline Key key(std::string_view name) {
  return keys::named(name);
}

// 0 for the same rotation (either sign), growing with the angle between: 1 - |cos(angle / 2)|.
// Finer than an angle in degrees, which float acos cannot resolve below a few hundredths.
inline float rotation_gap(Quat a, Quat b) {
  return 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

}  // namespace gw::test
