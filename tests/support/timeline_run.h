// A game engine on a scene with a timeline playing into it, for play-throughs of scene files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"

namespace gw::test {

// The text of assets/timelines/NAME.
inline std::string timeline_text(const std::string& name) {
  std::ifstream in(asset_dir() / "timelines" / name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The component at `path` ("Node/Child#Type"), or an exception naming the path.
template <class T>
T& component_at(Engine& engine, const char* path) {
  auto* t = dynamic_cast<T*>(find_component_path(engine, path));
  if (!t) throw std::runtime_error(std::string("nothing at ") + path);
  return *t;
}

// The component of type T on the node at `path`, or an exception naming the path.
template <class T>
T& node_component(Engine& engine, const char* path) {
  Node* n = engine.find_path(path);
  T* t = n ? n->get<T>() : nullptr;
  if (!t) throw std::runtime_error(std::string("nothing at ") + path);
  return *t;
}

// Owns the engine and the timeline player; a play-through makes the engine, prepares it (store,
// scene source) and then calls start().
class TimelineRun {
 public:
  Engine& engine() { return *engine_; }

 protected:
  explicit TimelineRun(const GameOptions& options) : engine_(make_game_engine(options)) {}

  // Parses `timeline` (named `origin` in its errors), loads `scene` and installs the player.
  void start(std::string_view scene, const std::string& timeline, const std::string& origin) {
    Timeline t = Timeline::parse(timeline, origin);
    t.check_names();
    player_ = std::make_unique<TimelinePlayer>(std::move(t));
    engine_->load_scene_now(scene);
    player_->install(*engine_);
  }

  // Steps frames of `dt` until the timeline's clock (unscaled time: it runs on while the game is
  // paused) reaches `seconds`, stopping at the first timeline failure.
  void step_until(double seconds, double dt) {
    while (engine_->time().unscaled_time < seconds - 1e-6) {
      engine_->frame(dt);
      ASSERT_EQ(player_->failed(), "");
    }
  }

  static GameOptions memory_store() {
    GameOptions options;
    options.memory_store = true;
    return options;
  }

  static GameOptions store_in(const std::filesystem::path& dir) {
    GameOptions options;
    options.store_dir = dir;
    return options;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TimelinePlayer> player_;
};

// The common play-through: `scene` on a store in memory with `timeline` playing into it, stepped
// at 60 frames a second as the headless run does. `setup`, when given, writes the store before
// the scene loads, for a scene that reads it at its start.
class SceneRun : public TimelineRun {
 public:
  static constexpr double kFrame = 1.0 / 60;
  using StoreSetup = std::function<void(SaveStore&)>;

  explicit SceneRun(std::string_view scene, const std::string& timeline = "",
                    const StoreSetup& setup = {}, const std::string& origin = "test timeline")
      : TimelineRun(memory_store()) {
    if (setup) setup(engine_->store());
    start(scene, timeline, origin);
  }

  // Plays on until the timeline's clock reaches `seconds`.
  void until(double seconds) { step_until(seconds, kFrame); }

  // Plays `n` frames, stopping at the first timeline failure.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->frame(kFrame);
      ASSERT_EQ(player_->failed(), "");
    }
  }

  // The node at `path`, or an exception naming the path.
  Node& node(std::string_view path) {
    Node* n = engine_->find_path(path);
    if (!n) throw std::runtime_error("nothing at " + std::string(path));
    return *n;
  }

  // The component at `path` ("Node/Child#Type").
  template <class T>
  T& get(const char* path) {
    return component_at<T>(*engine_, path);
  }

  // The saved state of the node or component at `path`, to compare two runs by.
  nlohmann::json dump(const char* path) { return dump_path(*engine_, path); }
};

}  // namespace gw::test
