#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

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

void OpBinding::invoke(const nlohmann::json& value) const {
  Component* c = component.get();
  if (!c || !op) return;
  op->call(*c, value);
}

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

bool UiWidget::visible() const {
  if (!active_and_enabled()) return false;
  UiCanvas* c = canvas();
  return !c || c->active_and_enabled();
}

float UiWidget::screen_angle() const {
  const Vec3 right = node().right();
  if (right.x == 0 && right.y == 0) return 0;
  return std::atan2(right.y, right.x) * kRadToDeg;
}

Vec4 UiWidget::screen_rect(Vec2 screen) const {
  Vec2 ref = canvas() ? canvas()->reference_size : Vec2(1280, 720);
  // Scale with the height, as phone layouts do; anchors keep their corner.
  float k = screen.y / ref.y;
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

void UiButton::press() {
  held_ = true;
  for (const auto& b : on_press) b.invoke();
}

void UiButton::release() {
  held_ = false;
  for (const auto& b : on_release) b.invoke();
}

void UiButton::click() {
  for (const auto& b : on_click) b.invoke();
}

void UiSlider::set_value_without_notify(float v) {
  if (std::isnan(v)) return;
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  value_ = v;
}

void UiSlider::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  if (value_ == before) return;
  const nlohmann::json changed = value_;  // a number or a bool: nothing to allocate
  for (const auto& b : on_value_changed) b.invoke(changed);
}

void UiToggle::set_on(bool on) {
  if (on_ == on) return;
  on_ = on;
  const nlohmann::json changed = on_;
  for (const auto& b : on_value_changed) b.invoke(changed);
}

void UiDropdown::set_value_without_notify(int index) {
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
  if (len > 1) v /= len;
  value_ = v;
  engine().input().set_joystick(joystick_name, v);
}

void OnScreenJoystick::on_enable() {
  JoystickSlot& slot = engine().input().joystick_slot(joystick_name);
  ++slot.owners;
}

void OnScreenJoystick::on_disable() {
  JoystickSlot& slot = engine().input().joystick_slot(joystick_name);
  slot.owners = std::max(0, slot.owners - 1);
  slot.value = Vec2(0, 0);
  value_ = Vec2(0, 0);
}

// --- registration -------------------------------------------------------------------------------

template <class T>
static TypeBuilder<T>& widget_fields(TypeBuilder<T>& b) {
  return b.field("anchor", &T::anchor)
      .field("position", &T::position)
      .field("size", &T::size)
      .field("interactable", &T::interactable)
      .state("screen_angle", [](const T& w) { return Codec<float>::write(w.screen_angle()); });
}

void register_ui_types(Registry& r) {
  r.add<UiCanvas>("UiCanvas")
      .field("sort_order", &UiCanvas::sort_order)
      .field("reference_size", &UiCanvas::reference_size);
  {
    auto b = r.add<UiImage>("UiImage");
    widget_fields(b)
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
}

}  // namespace gw
