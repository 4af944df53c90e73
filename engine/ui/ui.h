#pragma once
// User-interface widgets: components on nodes under a UiCanvas. Positions are in canvas pixels of
// a 1280 x 720 reference layout, anchored to a corner, an edge or the centre of the canvas; the
// canvas scaler (below) places them on the real screen. The headless run drives them from the
// timeline.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class Engine;
class Scene;

enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
template <>
struct EnumNames<Anchor> {
  static constexpr const char* names[] = {"Center",   "Top",        "Bottom",
                                          "Left",     "Right",      "TopLeft",
                                          "TopRight", "BottomLeft", "BottomRight"};
};

// A component operation bound by name: "Site/Crane#OrvCompactCrane.sistemgel".
struct OpBinding {
  std::string target;  // as written
  Ref<Component> component;
  const OpInfo* op = nullptr;
  nlohmann::json arg;
  // Resolves `target` in the engine's scenes; throws FieldError naming what is missing.
  void resolve(const LoadContext& ctx);
  void invoke() const;
  // Calls the operation with `value` in place of `arg` (a widget's new value).
  void invoke(const nlohmann::json& value) const;
  bool bound() const { return op != nullptr; }
};

template <>
struct Codec<OpBinding> {
  static void read(const nlohmann::json& j, OpBinding& v, const LoadContext& ctx);
  static nlohmann::json write(const OpBinding& v) { return v.target; }
};

// Splits "PATH#Type.op" into its parts; false when the form is wrong.
bool split_operation_path(std::string_view text, std::string& path, std::string& type,
                          std::string& op);

// The canvas scaler: screen pixels per canvas pixel for a screen of `screen` pixels at `dpi`
// dots per inch. The reference layout is fitted whole into the screen (the smaller of the two
// ratios, so a portrait screen fits the narrower side and a wide one the height: widgets keep
// their anchors and only the room between anchor groups grows). The density keeps a large screen
// of few dots per inch from blowing the controls up: a canvas pixel is never more than
// kUiLargestCanvasPixelMm on the glass (the fit is then smaller still, so it still fits).
inline constexpr float kUiDefaultDpi = 160;
inline constexpr float kUiLargestCanvasPixelMm = 0.32f;
float canvas_scale(Vec2 reference, Vec2 screen, float dpi);
// Millimetres on a screen of `dpi` for `pixels` screen pixels.
inline float pixels_to_mm(float pixels, float dpi) {
  return dpi > 0 ? pixels * 25.4f / dpi : 0.0f;
}

class UiCanvas : public Component {
 public:
  int sort_order = 0;  // higher draws on top
  Vec2 reference_size{1280, 720};

  // Screen pixels per canvas pixel on `screen`: the scale laid out for that screen, worked out
  // afresh only when the canvas has not been laid out for it.
  float scale(Vec2 screen) const;
  // Lays the canvas out for a screen (done on a resize, a density change or a new canvas).
  void layout(Vec2 screen, float dpi);

 private:
  Vec2 laid_out_screen_{0, 0};
  float dpi_ = kUiDefaultDpi;
  float scale_ = 1;
};

// Lays out every canvas of the engine's scenes for its input's screen size and density, when
// either changed or another scene became the active one. Allocation-free once the component list
// has its capacity.
class UiLayouter {
 public:
  UiLayouter();
  // True when it laid something out.
  bool update(Engine& engine);
  // Lays out every canvas now.
  void layout_all(Engine& engine);

 private:
  std::vector<UiCanvas*> canvases_;
  Vec2 screen_{0, 0};
  float dpi_ = 0;
  const Scene* scene_ = nullptr;
};

// The placement shared by every widget.
class UiWidget : public Component {
 public:
  Anchor anchor = Anchor::Center;
  Vec2 position{0, 0};       // pixels from the anchor, +x right, +y up
  Vec2 size{160, 60};        // pixels
  bool interactable = true;  // false: takes no pointer and is drawn disabled
  bool selected = false;     // the chosen one of a choice (a vehicle, a mode): drawn marked

  // The canvas above this widget (nullptr when none).
  UiCanvas* canvas() const;
  // The rectangle in screen pixels for a screen of `screen` pixels (x, y of the bottom-left
  // corner, width, height), origin bottom-left.
  Vec4 screen_rect(Vec2 screen) const;
  // Screen pixels per canvas pixel on that screen (the canvas scaler's scale).
  float ui_scale(Vec2 screen) const;
  // Visible: enabled, node active, canvas enabled.
  bool visible() const;
  // The widget's turn on the screen, degrees counter-clockwise: its node's world rotation seen
  // along the view (the angle of the node's right axis in the x-y plane). Painters turn the
  // widget about the centre of its rectangle; 0 for an unturned node.
  float screen_angle() const;
};

// How an image is drawn: a plain picture, or a lamp (an indicator: a round-ended lens in its
// colour with a dark rim and no button frame, so that it never reads as something to tap).
enum class UiImageStyle { Plain, Lamp };
template <>
struct EnumNames<UiImageStyle> {
  static constexpr const char* names[] = {"plain", "lamp"};
};

class UiImage : public UiWidget {
 public:
  UiImageStyle style = UiImageStyle::Plain;
  Color color{1, 1, 1, 1};
  std::string sprite;     // a generated picture name ("" plain colour)
  float fill_amount = 1;  // 0 to 1, for filled bars
};

class UiText : public UiWidget {
 public:
  std::string text;
  int font_size = 24;
  Color color{1, 1, 1, 1};
};

class UiButton : public UiWidget {
 public:
  std::string label;
  Color color{0.2f, 0.2f, 0.2f, 0.8f};
  std::vector<OpBinding> on_press;    // pointer went down on the button
  std::vector<OpBinding> on_release;  // pointer went up after pressing it
  std::vector<OpBinding> on_click;    // released over the button
  // Called every frame while the button is held, from the frame of the press on (a steering
  // arrow that turns a little more each frame).
  std::vector<OpBinding> while_held;

  void press();
  void release();
  void click();
  bool held() const { return held_; }
  void on_frame() override;
  // Counts every press and release of any button, so that whatever watches many buttons can
  // tell that none of them changed since it last looked.
  static std::uint64_t changes() { return changes_; }

 private:
  bool held_ = false;
  static inline std::uint64_t changes_ = 0;
};

class UiSlider : public UiWidget {
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  std::vector<OpBinding> on_value_changed;  // the operation gets the new value

  float value() const { return value_; }
  // Sets the value, kept in [min, max]; calls the bindings when it changes.
  void set_value(float v);
  // Sets the value without calling the bindings.
  void set_value_without_notify(float v);
  void set_value_field(float v) { set_value_without_notify(v); }
  float value_field() const { return value_; }

 private:
  float value_ = 0;
};

class UiToggle : public UiWidget {
 public:
  std::string label;
  std::vector<OpBinding> on_value_changed;  // the operation gets the new state

  bool is_on() const { return on_; }
  void set_on(bool on);
  void set_on_without_notify(bool on) { on_ = on; }
  void set_on_field(bool on) { on_ = on; }
  bool on_field() const { return on_; }

 private:
  bool on_ = false;
};

class UiDropdown : public UiWidget {
 public:
  std::vector<std::string> options;
  std::vector<OpBinding> on_value_changed;  // the operation gets the new index

  int value() const { return value_; }
  void set_value(int index);
  void set_value_without_notify(int index);
  void set_value_field(int v) { set_value_without_notify(v); }
  int value_field() const { return value_; }
  void clear_options() { options.clear(); }
  void add_options(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
  }
  void refresh_shown_value() {}

 private:
  int value_ = 0;
};

// An on-screen joystick: reports its two axes (-1..1, 0 at rest) under its name.
class OnScreenJoystick : public UiWidget {
 public:
  std::string joystick_name;
  float radius = 80;  // pixels of handle travel

  void set_axes(Vec2 value);  // clamped to the unit disc
  Vec2 axes() const { return value_; }
  // A pointer took the control or let it go (the pointer router); counted under the name.
  void set_held(bool held);
  bool held() const { return held_; }
  void on_enable() override;
  void on_disable() override;

 private:
  Vec2 value_{0, 0};
  bool held_ = false;
};

// An on-screen steering wheel: a drag around its centre turns it (clockwise is positive, to the
// right), by the angle the pointer sweeps about the centre, within +-maximum_angle; let go, it
// springs back to 0 at return_speed degrees per second. The pointer router drives the drag.
class UiSteeringWheel : public UiWidget {
 public:
  float maximum_angle = 450;  // degrees either way
  float return_speed = 600;   // degrees per second back to 0 once let go
  Color color{0.85f, 0.85f, 0.88f, 0.9f};

  float angle() const { return angle_; }  // degrees, positive to the right
  void set_angle(float degrees);          // kept within +-maximum_angle
  bool dragged() const { return dragged_; }
  // The pointer went down at `from_centre` (pixels from the wheel's centre), moved to it, or let
  // go.
  void begin_drag(Vec2 from_centre);
  void drag_to(Vec2 from_centre);
  void end_drag();
  void on_frame() override;
  void on_disable() override;

 private:
  float angle_ = 0;
  float grab_ = 0;  // the pointer's direction at the last drag step, degrees counter-clockwise
  bool dragged_ = false;
};

// A condition on a component, as scene files write it: "PATH#Type" holds while that component is
// enabled on an active node; "PATH#Type.field" while that true/false field is true; a leading "!"
// turns it round. Resolved when the scene loads; evaluated without touching the heap.
struct UiCondition {
  std::string text;  // as written
  Ref<Component> component;
  const FieldInfo* field = nullptr;  // null: the component's being enabled
  bool negate = false;
  bool holds() const;  // false when the component is gone (before `negate`)
};

template <>
struct Codec<UiCondition> {
  static void read(const nlohmann::json& j, UiCondition& v, const LoadContext& ctx);
  static nlohmann::json write(const UiCondition& v) { return v.text; }
};

// Mirrors the state of the game into the widgets on its node, after every frame's updates, so
// that what is drawn (and dumped) at the end of a frame follows a mode switched in that frame.
// Each list is left alone when empty and otherwise sets its widget state to "all hold":
//   selected_when  `selected`: the chosen vehicle or mode
//   live_when      `interactable`: a button that does nothing in the current mode is disabled
//   shown_when     the widgets' being enabled: a lamp lit only in one mode
class UiWidgetState : public Component {
 public:
  std::vector<UiCondition> selected_when;
  std::vector<UiCondition> live_when;
  std::vector<UiCondition> shown_when;

  void on_after_frame() override;

 private:
  static bool all_hold(const std::vector<UiCondition>& conditions);
  // The node's components as last seen (by id), each with its widget side (nullptr for none), so
  // that the types are looked up again only when the node's components change.
  std::vector<std::pair<std::uint64_t, UiWidget*>> widgets_;
};

void register_ui_types(Registry& r);

}  // namespace gw
