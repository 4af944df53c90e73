#pragma once
// A small engine for the menu and money tests: scenes built in the test, scene loads answered
// with empty scenes of the asked name (so that a test sees which scene a button asked for), keys,
// frames and a component's registered state by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "game/register_all.h"

namespace gw::test {

inline constexpr float kDt = 1.0f / 60;

struct MenuRig {
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  std::vector<std::string> loads;  // scene names the source was asked for, in order

  explicit MenuRig(std::string_view scene_name = "giris", std::uint64_t seed = 7) {
    register_game_types();
    EngineOptions o;
    o.seed = seed;
    engine = std::make_unique<Engine>(std::move(o));
    engine->set_scene_source([this](Engine&, std::string_view name) {
      loads.emplace_back(name);
      return std::make_unique<Scene>(std::string(name));
    });
    scene = &engine->enter_scene(std::make_unique<Scene>(std::string(scene_name)));
  }

  Node* node(const char* name, Node* parent = nullptr) { return scene->create_node(name, parent); }
  void tap(std::string_view key) { engine->input().press_key_for_one_frame(keys::named(key)); }
  void frame() { engine->frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  int stored(std::string_view key) const { return engine->store().get(key); }
  void store(std::string_view key, int value) { engine->store().set(key, value); }
  std::string active() const { return engine->active_scene_name(); }
};

inline nlohmann::json state(const Component& c, std::string_view name) {
  return dump_component(c).at(std::string(name));
}

}  // namespace gw::test
