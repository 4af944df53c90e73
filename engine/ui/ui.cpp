/*
 * Holds the behaviour of the canvas widgets, the bindings by which they call operations on other
 * components, and the registration that exposes them by name. Bindings and conditions are parsed
 * from text and resolved to components at load, so a wrong path or name fails there and later
 * calls need no lookup. A widget's screen rectangle follows from its anchor and its canvas's
 * scale, which the layouter refreshes when the screen or scene changes. Setters store the new
 * value first and then invoke the bindings, and they stay silent when nothing changed.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

// Splits "Cab/Door#Hinge.open" into "Cab/Door", "Hinge" and "open". The dot is searched for after
// the hash, so a path may contain dots, and further dots stay in the operation. An empty path is
// accepted, an empty type or operation is not. The outputs may have been written even when the
// result is false.
bool split_operation_path(std::string_view text, std::string& path, std::string& type,
                          std::string& op) {
  auto hash = text.find('#');
  if (hash == std::string_view::npos) return false;
  auto dot = text.find('.', hash);
  if (dot == std::string_view::npos) return false;
  path = std::string(text.substr(0, hash));
  type = std::string(text.substr(hash + 1, dot - hash - 1));
  op = std::string(text.substr(dot + 1));
  return !type.empty() && !op.empty();
}

// Checks in the order syntax, type, operation, component, so the error names the first part that
// is wrong. The component is stored last, once everything else has been found.
void OpBinding::resolve(const LoadContext& ctx) {
  std::string path, type, name;
  if (!split_operation_path(target, path, type, name))
    throw FieldError("expected \"PATH#Type.operation\", got \"" + target + "\"");
  const TypeInfo* info = registry().find(type);
  if (!info) throw FieldError("unknown component type \"" + type + "\" in \"" + target + "\"");
  op = info->op(name);
  if (!op) throw FieldError("component " + type + " has no operation \"" + name + "\"");
  Component* c = ctx.resolve_component(path, type);
  if (!c) throw FieldError("no " + type + " at \"" + path + "\"");
  component = c;
}

void OpBinding::invoke() const {
  invoke(arg);
}

// The component is fetched through its reference on each call, and a binding that has lost its
// target or was never resolved does nothing.
void OpBinding::invoke(const nlohmann::json& value) const {
  Component* c = component.get();
  if (!c || !op) return;
  op->call(*c, value);
}

// Accepts a plain string, or an object with "op" and an optional "arg". Without "arg" the argument
// already in the binding is kept.
void Codec<OpBinding>::read(const nlohmann::json& j, OpBinding& v, const LoadContext& ctx) {
  if (j.is_string()) {
    v.target = j.get<std::string>();
  } else if (j.is_object() && j.contains("op") && j["op"].is_string()) {
    v.target = j["op"].get<std::string>();
    if (j.contains("arg")) v.arg = j["arg"];
  } else {
    throw FieldError("expected \"PATH#Type.operation\", got " + json_kind(j));
  }
  v.resolve(ctx);
}

// --- widgets ------------------------------------------------------------------------------------

UiCanvas* UiWidget::canvas() const {
  return node().get_in_parent<UiCanvas>();
}

// A widget with no canvas above it counts as visible on its own; with one, the canvas must be
// active too.
bool UiWidget::visible() const {
  if (!active_and_enabled()) return false;
  UiCanvas* c = canvas();
  return !c || c->active_and_enabled();
}

// The angle of the node's right axis in the screen plane, counter-clockwise in degrees. An axis
// pointing straight along z has no direction there and gives 0.
float UiWidget::screen_angle() const {
  const Vec3 right = node().right();
  if (right.x == 0 && right.y == 0) return 0;
  return std::atan2(right.y, right.x) * kRadToDeg;
}

float canvas_scale(Vec2 reference, Vec2 screen, float dpi) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // The smaller ratio makes the whole reference area fit. A 1280 x 720 reference on a 2560 x 1080
  // screen has ratios 2 and 1.5, so the scale is 1.5.
  const float fit = std::min(screen.x / reference.x, screen.y / reference.y);
  if (dpi <= 0) return fit;
  // Dots per inch over 25.4 is pixels per millimetre, so this caps how large one canvas unit may
  // get on the glass. At 254 dpi there are 10 pixels to the millimetre and the cap is 10 times the
  // constant. An unknown dpi (zero or less) skips the cap.
  const float physical = dpi / 25.4f * kUiLargestCanvasPixelMm;
  return std::min(fit, physical);
}

// The stored scale holds only for the screen size of the last layout. Any other size is computed
// afresh with the last known dpi and is not stored.
float UiCanvas::scale(Vec2 screen) const {
  if (screen == laid_out_screen_) return scale_;
  return canvas_scale(reference_size, screen, dpi_);
}

void UiCanvas::layout(Vec2 screen, float dpi) {
  laid_out_screen_ = screen;
  dpi_ = dpi;
  scale_ = canvas_scale(reference_size, screen, dpi);
}

UiLayouter::UiLayouter() {
  canvases_.reserve(32);
}

bool UiLayouter::update(Engine& engine) {
  // No walk over the scene while nothing changed: a canvas made since the last layout works its
  // scale out on its own until the next one.
  const Input& in = engine.input();
  // A new active scene counts as a change even at the same screen size, because its canvases have
  // not been laid out yet.
  if (in.screen_size() == screen_ && in.screen_dpi() == dpi_ && engine.active_scene() == scene_)
    return false;
  layout_all(engine);
  return true;
}

void UiLayouter::layout_all(Engine& engine) {
  const Input& in = engine.input();
  canvases_.clear();
  engine.find_components<UiCanvas>(canvases_);
  // Remembered for the comparison in update(); the canvases get these same values.
  screen_ = in.screen_size();
  dpi_ = in.screen_dpi();
  scene_ = engine.active_scene();
  for (UiCanvas* c : canvases_) c->layout(screen_, dpi_);
}

// Without a canvas, a 1280 x 720 reference and the default dpi stand in, so the widget still
// scales with the screen.
float UiWidget::ui_scale(Vec2 screen) const {
  const UiCanvas* c = canvas();
  return c ? c->scale(screen) : canvas_scale(Vec2(1280, 720), screen, kUiDefaultDpi);
}

// The result is (left, bottom, width, height) in pixels with y upwards. Position is the offset of
// the widget's centre from the anchor point, in canvas units. On a 1920 x 1080 screen at scale
// 1.5, TopRight with position (-100, -50) and size (160, 60) has its centre at (1770, 1005) and
// the rectangle (1650, 960, 240, 90).
Vec4 UiWidget::screen_rect(Vec2 screen) const {
  // Anchors keep their corner; the canvas scaler gives the scale.
  const float k = ui_scale(screen);
  // Starts at the middle of the screen, so the single-edge anchors need to change only one
  // coordinate.
  Vec2 anchor_point(screen.x * 0.5f, screen.y * 0.5f);
  switch (anchor) {
    case Anchor::Center:
      break;
    case Anchor::Top:
      anchor_point.y = screen.y;
      break;
    case Anchor::Bottom:
      anchor_point.y = 0;
      break;
    case Anchor::Left:
      anchor_point.x = 0;
      break;
    case Anchor::Right:
      anchor_point.x = screen.x;
      break;
    case Anchor::TopLeft:
      anchor_point = {0, screen.y};
      break;
    case Anchor::TopRight:
      anchor_point = {screen.x, screen.y};
      break;
    case Anchor::BottomLeft:
      anchor_point = {0, 0};
      break;
    case Anchor::BottomRight:
      anchor_point = {screen.x, 0};
      break;
  }
  Vec2 centre = anchor_point + position * k;
  Vec2 s = size * k;
  return Vec4(centre.x - s.x * 0.5f, centre.y - s.y * 0.5f, s.x, s.y);
}

// The state changes before the bindings run, so a binding that reads held() sees the new one. The
// same goes for release().
void UiButton::press() {
  held_ = true;
  ++changes_;
  for (const auto& b : on_press) b.invoke();
}

void UiButton::release() {
  held_ = false;
  ++changes_;
  for (const auto& b : on_release) b.invoke();
}

void UiButton::click() {
  for (const auto& b : on_click) b.invoke();
}

// Runs the while_held bindings once per frame for as long as the button is down.
void UiButton::on_frame() {
  if (!held_) return;
  for (const auto& b : while_held) b.invoke();
}

void UiSteeringWheel::set_angle(float degrees) {
  // Clamping would let a NaN through, and it would then stick in the angle, so it is dropped here.
  if (std::isnan(degrees)) return;
  // The absolute value keeps the lower bound below the upper one when maximum_angle is negative.
  const float limit = std::abs(maximum_angle);
  angle_ = std::clamp(degrees, -limit, limit);
}

// Stores only the direction of the grab, so taking hold of the wheel does not turn it.
void UiSteeringWheel::begin_drag(Vec2 from_centre) {
  dragged_ = true;
  grab_ = glm::degrees(std::atan2(from_centre.y, from_centre.x));
}

void UiSteeringWheel::drag_to(Vec2 from_centre) {
  if (!dragged_) return;
  if (glm::length(from_centre) < 1e-3f) return;  // no direction at the very centre
  const float now = glm::degrees(std::atan2(from_centre.y, from_centre.x));
  float swept = now - grab_;  // counter-clockwise; the shorter way round
  // Directions jump from 180 to -180 at the left of the centre. Moving from 170 to -170 gives
  // -340, which becomes 20, the short way round.
  if (swept > 180) swept -= 360;
  if (swept < -180) swept += 360;
  // The grab moves along with the pointer, so each call adds only the sweep since the last one.
  // After a turn past the limit, the wheel answers at once when the pointer turns back.
  grab_ = now;
  // Subtracted because the wheel's angle grows clockwise while the sweep is measured
  // counter-clockwise.
  set_angle(angle_ - swept);
}

void UiSteeringWheel::end_drag() {
  dragged_ = false;
}

void UiSteeringWheel::on_frame() {
  if (dragged_) return;
  const float step = std::abs(return_speed) * static_cast<float>(engine().time().delta_time);
  // Moves towards 0 and stops there instead of swinging past. At speed 90 and a frame of 0.1 s the
  // step is 9, so an angle of 5 goes straight to 0.
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}

// Ending the drag here makes drag_to() ignore a pointer that still holds the wheel, until a new
// begin_drag().
void UiSteeringWheel::on_disable() {
  dragged_ = false;
  angle_ = 0;
}

void UiSlider::set_value_without_notify(float v) {
  if (std::isnan(v)) return;
  // The bounds are ordered first, because min_value may be above max_value for a slider that runs
  // backwards.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  value_ = v;
}

void UiSlider::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  // Compares the stored value, after clamping and rounding. With whole_numbers, a drag from 2.1 to
  // 2.4 stays at 2 and invokes nothing.
  if (value_ == before) return;
  const nlohmann::json changed = value_;  // a number or a bool: nothing to allocate
  for (const auto& b : on_value_changed) b.invoke(changed);
}

// Setting the state it already has invokes nothing, so two toggles bound to each other settle
// instead of calling back and forth.
void UiToggle::set_on(bool on) {
  if (on_ == on) return;
  on_ = on;
  const nlohmann::json changed = on_;
  for (const auto& b : on_value_changed) b.invoke(changed);
}

void UiDropdown::set_value_without_notify(int index) {
  // With no options the last index is 0, so the value becomes 0 rather than -1. With 3 options,
  // index 7 becomes 2.
  int last = std::max(0, static_cast<int>(options.size()) - 1);
  value_ = std::clamp(index, 0, last);
}

void UiDropdown::set_value(int index) {
  int before = value_;
  set_value_without_notify(index);
  if (value_ == before) return;
  const nlohmann::json changed = value_;  // a number or a bool: nothing to allocate
  for (const auto& b : on_value_changed) b.invoke(changed);
}

void OnScreenJoystick::set_axes(Vec2 v) {
  float len = glm::length(v);
  // Only longer vectors are shortened, so (3, 4) becomes (0.6, 0.8) while a half push stays a half
  // push.
  if (len > 1) v /= len;
  value_ = v;
  engine().input().set_joystick(joystick_name, v);
}

void OnScreenJoystick::set_held(bool held) {
  // Repeated calls must not count twice, since holders is a count kept in the slot for this
  // joystick name.
  if (held == held_) return;
  held_ = held;
  JoystickSlot& slot = engine().input().joystick_slot(joystick_name);
  slot.holders = held ? slot.holders + 1 : std::max(0, slot.holders - 1);
}

void OnScreenJoystick::on_enable() {
  JoystickSlot& slot = engine().input().joystick_slot(joystick_name);
  ++slot.owners;
}

void OnScreenJoystick::on_disable() {
  JoystickSlot& slot = engine().input().joystick_slot(joystick_name);
  slot.owners = std::max(0, slot.owners - 1);
  // Gives back this stick's own hold. Because held_ is cleared next, a later set_held(false) from
  // the pointer's release does not subtract again.
  if (held_) slot.holders = std::max(0, slot.holders - 1);
  held_ = false;
  slot.value = Vec2(0, 0);
  value_ = Vec2(0, 0);
}

// --- widget state ------------------------------------------------------------------------------

bool UiCondition::holds() const {
  const Component* c = component.get();
  bool on = false;
  if (c && !field) {
    on = c->active_and_enabled();
  } else if (c) {
    const nlohmann::json value = field->write(*c);  // a boolean: nothing to allocate
    on = value.is_boolean() && value.get<bool>();
  }
  return on != negate;
}

void Codec<UiCondition>::read(const nlohmann::json& j, UiCondition& v, const LoadContext& ctx) {
  if (!j.is_string())
    throw FieldError("expected \"PATH#Type\" or \"PATH#Type.field\", got " + json_kind(j));
  v.text = j.get<std::string>();
  // A view into v.text, as are the type and field cut from it, so v.text must not change until
  // parsing is done.
  std::string_view rest = v.text;
  v.negate = !rest.empty() && rest.front() == '!';
  if (v.negate) rest.remove_prefix(1);
  const auto hash = rest.find('#');
  // The hash must be there with something after it. "!Cab#Lock.open" reads as negated, path "Cab",
  // type "Lock", field "open".
  if (hash == std::string_view::npos || hash + 1 == rest.size())
    throw FieldError("expected \"PATH#Type\" or \"PATH#Type.field\", got \"" + v.text + "\"");
  const std::string path(rest.substr(0, hash));
  std::string_view type = rest.substr(hash + 1), field;
  if (const auto dot = type.find('.'); dot != std::string_view::npos) {
    field = type.substr(dot + 1);
    type = type.substr(0, dot);
  }
  const TypeInfo* info = registry().find(std::string(type));
  if (!info)
    throw FieldError("unknown component type \"" + std::string(type) + "\" in \"" + v.text + "\"");
  Component* c = ctx.resolve_component(path, type);
  if (!c) throw FieldError("no " + std::string(type) + " at \"" + path + "\"");
  v.component = c;
  v.field = nullptr;
  // With no field, or nothing after the dot, the condition is about the component itself.
  if (field.empty()) return;
  v.field = info->field(field);
  if (!v.field)
    throw FieldError("component " + std::string(type) + " has no field \"" + std::string(field) +
                     "\"");
  // Reads the field once at load, so a field of another kind is reported here rather than quietly
  // counting as false in holds().
  if (!v.field->write(*c).is_boolean())
    throw FieldError("\"" + v.text + "\" is not a true/false field");
}

// An empty list holds trivially. The caller therefore tests for empty lists itself, so that they
// leave the widget alone.
bool UiWidgetState::all_hold(const std::vector<UiCondition>& conditions) {
  for (const UiCondition& c : conditions)
    if (!c.holds()) return false;
  return true;
}

void UiWidgetState::on_after_frame() {
  // A list with no conditions leaves its property as it was, so code or other components may still
  // set it.
  const bool any_selected = !selected_when.empty(), any_live = !live_when.empty(),
             any_shown = !shown_when.empty();
  const bool selected = any_selected && all_hold(selected_when);
  const bool live = any_live && all_hold(live_when);
  const bool shown = any_shown && all_hold(shown_when);
  const auto& components = node().components();
  // The cache pairs each component's id with its widget pointer, null for other components. Any
  // difference in count, order or id rebuilds it before a pointer is used, and otherwise the casts
  // are skipped.
  bool same = widgets_.size() == components.size();
  for (std::size_t i = 0; same && i < components.size(); ++i)
    same = widgets_[i].first == components[i]->id();
  if (!same) {
    widgets_.clear();
    for (const auto& c : components)
      widgets_.emplace_back(c->id(), dynamic_cast<UiWidget*>(c.get()));
  }
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    UiWidget* w = widgets_[i].second;
    if (!w) continue;
    if (any_selected) w->selected = selected;
    if (any_live) w->interactable = live;
    // Switches only on a real change, so the widget is not enabled or disabled anew each frame.
    if (any_shown && w->enabled() != shown) w->set_enabled(shown);
  }
}

// --- registration -------------------------------------------------------------------------------

template <class T>
static TypeBuilder<T>& widget_fields(TypeBuilder<T>& b) {
  return b.field("anchor", &T::anchor)
      .field("position", &T::position)
      .field("size", &T::size)
      .field("interactable", &T::interactable)
      .field("selected", &T::selected)
      .state("screen_angle", [](const T& w) { return Codec<float>::write(w.screen_angle()); })
      .state("screen_rect", [](const T& w) {
        return Codec<Vec4>::write(w.screen_rect(w.engine().input().screen_size()));
      });
}

// OpBinding and UiCondition find types, operations and fields by names like these, so renaming one
// breaks the texts that refer to it. Values with a setter are registered as properties, so they
// are written through a function rather than straight into the member.
void register_ui_types(Registry& r) {
  r.add<UiCanvas>("UiCanvas")
      .field("sort_order", &UiCanvas::sort_order)
      .field("reference_size", &UiCanvas::reference_size);
  {
    auto b = r.add<UiImage>("UiImage");
    widget_fields(b)
        .field("style", &UiImage::style)
        .field("color", &UiImage::color)
        .field("sprite", &UiImage::sprite)
        .field("fill_amount", &UiImage::fill_amount);
  }
  {
    auto b = r.add<UiText>("UiText");
    widget_fields(b)
        .field("text", &UiText::text)
        .field("font_size", &UiText::font_size)
        .field("color", &UiText::color);
  }
  {
    auto b = r.add<UiButton>("UiButton");
    widget_fields(b)
        .field("label", &UiButton::label)
        .field("color", &UiButton::color)
        .field("on_press", &UiButton::on_press)
        .field("on_release", &UiButton::on_release)
        .field("on_click", &UiButton::on_click)
        .field("while_held", &UiButton::while_held)
        .state("held", [](const UiButton& x) { return x.held(); })
        .op("press", &UiButton::press)
        .op("release", &UiButton::release)
        .op("click", &UiButton::click);
  }
  {
    auto b = r.add<UiSlider>("UiSlider");
    widget_fields(b)
        .field("min_value", &UiSlider::min_value)
        .field("max_value", &UiSlider::max_value)
        .field("whole_numbers", &UiSlider::whole_numbers)
        .property("value", &UiSlider::value_field, &UiSlider::set_value_field)
        .field("on_value_changed", &UiSlider::on_value_changed)
        .op("set_value", &UiSlider::set_value);
  }
  {
    auto b = r.add<UiToggle>("UiToggle");
    widget_fields(b)
        .field("label", &UiToggle::label)
        .property("is_on", &UiToggle::on_field, &UiToggle::set_on_field)
        .field("on_value_changed", &UiToggle::on_value_changed)
        .op("set_on", &UiToggle::set_on);
  }
  {
    auto b = r.add<UiDropdown>("UiDropdown");
    widget_fields(b)
        .field("options", &UiDropdown::options)
        .property("value", &UiDropdown::value_field, &UiDropdown::set_value_field)
        .field("on_value_changed", &UiDropdown::on_value_changed)
        .op("set_value", &UiDropdown::set_value);
  }
  {
    auto b = r.add<OnScreenJoystick>("OnScreenJoystick");
    widget_fields(b)
        .field("joystick_name", &OnScreenJoystick::joystick_name)
        .field("radius", &OnScreenJoystick::radius)
        .state("axes", [](const OnScreenJoystick& j) { return Codec<Vec2>::write(j.axes()); });
  }
  {
    auto b = r.add<UiSteeringWheel>("UiSteeringWheel");
    widget_fields(b)
        .field("maximum_angle", &UiSteeringWheel::maximum_angle)
        .field("return_speed", &UiSteeringWheel::return_speed)
        .field("color", &UiSteeringWheel::color)
        .state("angle", [](const UiSteeringWheel& w) { return write_float(w.angle()); })
        .op("set_angle", &UiSteeringWheel::set_angle);
  }
  r.add<UiWidgetState>("UiWidgetState")
      .field("selected_when", &UiWidgetState::selected_when)
      .field("live_when", &UiWidgetState::live_when)
      .field("shown_when", &UiWidgetState::shown_when);
}

}  // namespace gw
