#pragma once
// Input timelines: one event a line, `TIME VERB ARGS`, TIME in seconds since the run started,
// `#` starts a comment.
//
//   0.5  key down W            2.0  key up W            1.0  key tap Tab
//   1.0  axis Vertical 1       1.0  joystick vincana 0 0.8
//   1.0  button Canvas/Crane/Up press      (also release, click)
//   1.0  slider Canvas/Volume 0.5          toggle PATH on|off        dropdown PATH INDEX
//   1.0  call Site/Crane#OrvCompactCrane.sistemgel [ARG]
//   1.0  mouse at 640 360      mouse move 10 -4      mouse scroll 1      mouse down 0    mouse up 0
//   1.0  enable Site/Truck#OrvTruckController off     (a node path alone switches the node)
//   1.0  touch 0 begin 400 300 (also move, end)       1.0  accel 0.1 0 -1
//   1.0  set Truck#InputSystem.controllType Keyboard   (a component field, as a scene file sets
//                                                     it: true/false, a number or a name)
//
//   1.0  pad A down (also up; every button name of PadControls)   1.0  pad stick left 0.5 0
//
// Pointer positions are window pixels with the origin at the top left, as windows report them.
#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"

namespace gw {

class Engine;
class UiButton;

struct TimelineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class TimelineVerb {
  KeyDown,
  KeyUp,
  KeyTap,
  Axis,
  Joystick,
  ButtonPress,
  ButtonRelease,
  ButtonClick,
  Slider,
  Toggle,
  Dropdown,
  Call,
  MouseAt,
  MouseMove,
  MouseScroll,
  MouseDown,
  MouseUp,
  Enable,
  TouchBegin,
  TouchMove,
  TouchEnd,
  Accel,
  Set,
  PadButton,  // pad BUTTON down|up (index: the pad input, on: down)
  PadStick    // pad stick left|right X Y (index: 0 left, 1 right)
};

struct TimelineEvent {
  double time = 0;  // seconds
  int line = 0;     // 1-based line in the file
  TimelineVerb verb = TimelineVerb::KeyDown;
  Key key{};
  std::string name;  // axis, joystick, path
  Vec3 values{0, 0, 0};
  int index = 0;         // mouse button, touch id, dropdown index
  bool on = false;       // toggle, enable
  nlohmann::json arg;    // call argument (null: none); the value of `set`
  std::string arg_text;  // the call argument as written, for operations that take text
};

class Timeline {
 public:
  // Parses a timeline; throws TimelineError "ORIGIN:LINE: reason" for the first bad line.
  static Timeline parse(const std::string& text, const std::string& origin);
  static Timeline load(const std::string& path);

  const std::vector<TimelineEvent>& events() const { return events_; }
  const std::string& origin() const { return origin_; }
  double end_time() const { return events_.empty() ? 0 : events_.back().time; }

  // Checks what can be checked before the run: component types and operations named by
  // `call` and `enable` exist in the registry, and a call's argument suits its operation.
  // Throws TimelineError. (Paths are resolved when their event comes: nodes may appear later.)
  void check_names() const;

 private:
  std::string origin_;
  std::vector<TimelineEvent> events_;  // sorted by time, stable
};

// Plays a timeline into an engine: installed as a frame-begin hook, it applies every event whose
// time has come at step 1 of each frame. A path that does not resolve when its event comes stops
// the run: failed() then holds "ORIGIN:LINE: reason".
class TimelinePlayer {
 public:
  explicit TimelinePlayer(Timeline timeline) : timeline_(std::move(timeline)) {}
  void install(Engine& engine);
  void apply_due(Engine& engine);
  bool finished() const { return next_ >= timeline_.events().size(); }
  const std::string& failed() const { return failure_; }
  const Timeline& timeline() const { return timeline_; }

 private:
  void apply(Engine& engine, const TimelineEvent& e);
  Timeline timeline_;
  std::size_t next_ = 0;
  std::string failure_;
  std::vector<std::pair<Ref<UiButton>, std::uint64_t>> pending_clicks_;  // button, frame pressed
};

// Records what devices report as a timeline that TimelinePlayer plays back to the same state:
// installed as a frame-begin hook before anything that reports input there, it writes at each
// frame the changes since the last one (keys, mouse, touches, accelerometer, pad), timed at that
// frame. Run both sides at the same fixed frame time.
class TimelineRecorder {
 public:
  TimelineRecorder();
  void install(Engine& engine);
  void record(Engine& engine);
  const std::string& text() const { return text_; }

 private:
  void line(double time, const char* format, ...) __attribute__((format(printf, 3, 4)));
  std::string text_;
  std::bitset<kKeyCount> keys_;
  std::array<bool, 3> mouse_{};
  Vec2 mouse_at_{0, 0};
  Vec3 accel_{0, 0, -1};
  std::vector<Touch> touches_;
  std::bitset<32> pad_;
  std::array<Vec2, 2> sticks_{};
};

}  // namespace gw
