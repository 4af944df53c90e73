// A recorded session plays back to the same state: input fed as the window's devices feed it
// (between frames: keys, the mouse and touches on the canvas, the pad) is recorded, and the
// recording replayed headless ends with every node and component as the session left them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/serial/scene_file.h"

namespace gw {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kFrames = 240;

void dump_tree(const Node& n, nlohmann::json& out) {
  nlohmann::json j = dump_node(n);
  for (const auto& c : n.components()) j["components"].push_back(dump_component(*c));
  out.push_back(std::move(j));
  for (const Node* child : n.children()) dump_tree(*child, out);
}

nlohmann::json dump_scene(Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  for (const Node* n : engine.active_scene()->roots()) dump_tree(*n, out);
  return out;
}

std::unique_ptr<Engine> engine_with(const char* scene) {
  GameOptions options;
  options.memory_store = true;
  auto e = make_game_engine(options);
  e->load_scene_now(scene);
  return e;
}

// What the devices report before frame `frame`.
using Feed = std::function<void(int frame, Input& in)>;

// Holds `keys` from frame 10 to 100 one after another (each for 30 frames), touches the canvas
// at `touch` (window pixels) and drags it, clicks the mouse, and works the pad.
Feed session(std::vector<const char*> keys, Vec2 touch) {
  return [keys, touch](int f, Input& in) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int from = 10 + static_cast<int>(i) * 30;
      if (f == from) in.set_key(keys::named(keys[i]), true);
      if (f == from + 30) in.set_key(keys::named(keys[i]), false);
    }
    const float h = in.screen_size().y;
    if (f == 20) in.touch(3, TouchPhase::Began, Vec2(touch.x, h - touch.y));
    if (f > 20 && f < 60)
      in.touch(3, TouchPhase::Moved,
               Vec2(touch.x + 1.5f * static_cast<float>(f - 20), h - touch.y));
    if (f == 60) in.touch(3, TouchPhase::Ended, Vec2(touch.x + 60, h - touch.y));
    if (f == 70) in.set_mouse_position(Vec2(640, 40));
    if (f == 71) in.set_mouse_button(0, true);
    if (f == 72) in.set_mouse_button(0, false);
    if (f == 120) {
      in.set_pad_connected(true);
      in.set_pad_stick(0, Vec2(0.5f, -0.25f));
    }
    if (f == 160) in.set_pad_stick(0, Vec2(0, 0));
    if (f == 160) in.set_pad_stick(1, Vec2(0, -1));
    if (f == 200) in.set_pad_stick(1, Vec2(0, 0));
    if (f == 130) in.set_pad_button(pad_input_from_name("DPadUp"), true);
    if (f == 131) in.set_pad_button(pad_input_from_name("X"), true);
    if (f == 170) in.set_pad_button(pad_input_from_name("DPadUp"), false);
    if (f == 171) in.set_pad_button(pad_input_from_name("X"), false);
  };
}

TEST(RecordReplay, EachMachineSceneReplaysToTheStateTheSessionEndedIn) {
  struct Case {
    const char* scene;
    Feed feed;
  } cases[] = {
      {"excavator", session({"Q", "E", "Tab", "W", "UpArrow"}, Vec2(150, 620))},
      {"backhoe", session({"B", "UpArrow", "F", "DownArrow"}, Vec2(160, 600))},
      {"yard", session({"W", "A", "LeftShift", "S"}, Vec2(120, 640))},
      {"insaat", session({"P", "N", "DownArrow", "H"}, Vec2(160, 600))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto live = engine_with(c.scene);
    TimelineRecorder recorder;
    recorder.install(*live);
    for (int f = 0; f < kFrames; ++f) {
      c.feed(f, live->input());
      live->frame(kDt);
    }
    const nlohmann::json session_state = dump_scene(*live);

    const std::string& text = recorder.text();
    for (const char* kind :
         {" key down ", " key up ", " touch 3 begin ", " touch 3 move ", " touch 3 end ",
          " mouse down 0", " pad stick left 0.5 -0.25", " pad X down", " pad DPadUp up"})
      EXPECT_NE(text.find(kind), std::string::npos) << kind;

    auto replay = engine_with(c.scene);
    TimelinePlayer player(Timeline::parse(text, c.scene));
    player.install(*replay);
    for (int f = 0; f < kFrames; ++f) replay->frame(kDt);
    ASSERT_EQ(player.failed(), "");
    EXPECT_TRUE(dump_scene(*replay) == session_state);

    // Not by chance: the scene without the input ends elsewhere.
    auto idle = engine_with(c.scene);
    for (int f = 0; f < kFrames; ++f) idle->frame(kDt);
    EXPECT_FALSE(dump_scene(*idle) == session_state);
  }
}

}  // namespace
}  // namespace gw
