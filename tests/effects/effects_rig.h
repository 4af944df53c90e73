#pragma once
// A small engine with physics and an empty scene for the effects tests, with helpers to build
// holographic parts, run frames and read registered state by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/serial/codec.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"

namespace gw::test {

// Frames of a quarter second: game time then sums exactly, so timer edges are sharp.
inline constexpr float kDt = 0.25f;

struct EffectsRig {
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;

  EffectsRig() {
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
    scene = &engine->enter_scene(std::make_unique<Scene>("effects-test"));
  }
  // A scene from scene-file text (templates, components with their fields).
  explicit EffectsRig(const std::string& json) {
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
    scene = &engine->enter_scene(load_scene_json(*engine, "effects-test", json, "test"));
  }
  Node* node(const std::string& name, Node* parent = nullptr, Vec3 at = Vec3(0)) {
    Node* n = scene->create_node(name, parent);
    n->set_local_position(at);
    return n;
  }
  // A node with a renderer (its material is what the effects write to).
  Node* part(const std::string& name, Node* parent, MeshShape shape = MeshShape::Quad) {
    Node* n = node(name, parent);
    n->add<MeshRenderer>()->mesh = shape;
    return n;
  }
  RenderMaterial& material(Node* n) { return n->get<MeshRenderer>()->material(); }
  // The stands "StandLeft" and "StandRight" with Main, Top and Bottom under `root`.
  void stands(Node* root) {
    for (const char* side : {"StandLeft", "StandRight"}) {
      Node* s = node(side, root);
      for (const char* p : {"Main", "Top", "Bottom"}) part(p, s, MeshShape::Box);
    }
  }
  void key(std::string_view name, bool down) { engine->input().set_key(keys::named(name), down); }
  void frame(float dt = kDt) { engine->frame(dt); }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  double now() const { return engine->time().time; }
};

inline nlohmann::json state(const Component& c, std::string_view name) {
  return dump_component(c).at(std::string(name));
}

// Sets a registered field, private ones included, as a scene file would.
inline void set_field(Component& c, std::string_view name, const nlohmann::json& value) {
  const TypeInfo* info = c.type_info() ? c.type_info() : registry().find(typeid(c));
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->field(name);
  ASSERT_NE(f, nullptr) << name;
  f->read(c, value, LoadContext{});
}

// A list of n distinct textures "NAME:0", "NAME:1", ... (solid, so any name reads).
inline std::vector<TextureRef> texture_list(const std::string& name, int n) {
  std::vector<TextureRef> list;
  for (int i = 0; i < n; ++i) list.push_back(texture_named(name + std::to_string(i)));
  return list;
}
inline int index_in(const std::vector<TextureRef>& list, const TextureRef& t) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == t) return static_cast<int>(i);
  return -1;
}

}  // namespace gw::test
