/*
 * Connects a game pad to a scene's keys, joysticks and on-screen buttons. Keys and sticks are
 * handled by lending map_ to the input system while the component is enabled; on-screen buttons
 * are driven here, frame by frame, from the pad's press and release events. pressing_ links the
 * two halves of a press, so a release goes only to a button this pad pressed. The tables are
 * filled from scene data through the readers in describe, one slot per pad input.
 */
#include "game/shell/pad_controls.h"

#include <array>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/shell/controls_legend.h"

namespace gw {

PadControls::PadControls() {
  // Set at construction so that it acts as a default: reading "buttons" overwrites only the slots
  // it names, and a table without Start keeps Escape.
  map_.keys[static_cast<std::size_t>(pad_input_from_name("Start"))] = keys::named("Escape");
}

void PadControls::on_enable() {
  // The input system is given the address of map_, not a copy made here, so on_disable has to take
  // it back.
  engine().input().set_pad_map(&map_);
}

void PadControls::on_disable() {
  // If another component has installed its own map since, that one must stay in place.
  if (engine().input().pad_map() == &map_) engine().input().set_pad_map(nullptr);
  // Buttons still held are released without a click, so disabling the component in mid-press does
  // not trigger their action.
  for (int i = 0; i < kPadInputCount; ++i)
    if (pressing_[static_cast<std::size_t>(i)])
      if (UiButton* b = widgets_[static_cast<std::size_t>(i)].get()) b->release();
  pressing_.reset();
}

void PadControls::on_frame() {
  const Input& in = engine().input();
  if (!in.pad_buttons_changed()) return;  // the widgets hear only presses and releases
  for (int i = 0; i < kPadInputCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    UiButton* b = widgets_[k].get();
    if (!b) continue;
    // As a finger: only a button that could be touched takes the press; one that went away
    // while held still hears its release, but not a click.
    if (in.pad_button_down(i) && !pressing_[k] && !b->held() && b->visible() && b->interactable) {
      // Recorded only when this pad makes the press. A button already held by other means never
      // gets here, so letting go of the pad button does not end that hold.
      pressing_[k] = true;
      b->press();
    } else if (in.pad_button_up(i) && pressing_[k]) {
      pressing_[k] = false;
      b->release();
      if (b->visible()) b->click();
    }
  }
}

namespace {

// An object of pad button name: value, each value read into that button's slot.
template <typename T, std::size_t N>
void read_per_pad_input(const nlohmann::json& j, std::array<T, N>& slots, const LoadContext& ctx,
                        const char* what) {
  if (!j.is_object()) throw FieldError(std::string("expected an object of pad button: ") + what);
  for (const auto& [button, value] : j.items()) {
    const int i = pad_input_from_name(button);
    // Has to come before the slot is used: a negative index cast to size_t would land far outside
    // the array.
    if (i < 0) throw FieldError("unknown pad button \"" + button + "\"");
    try {
      Codec<T>::read(value, slots[static_cast<std::size_t>(i)], ctx);
    } catch (const FieldError& e) {
      // Puts the pad button's name in front of the inner message, so a bad value under "A" is
      // reported as "A: " and the reason.
      throw FieldError(button + ": " + e.what());
    }
  }
}

}  // namespace

void PadControls::describe(TypeBuilder<PadControls>& t) {
  t.custom(
      "buttons",
      [](PadControls& c, const nlohmann::json& j, const LoadContext& ctx) {
        read_per_pad_input(j, c.map_.keys, ctx, "key name");
      },
      [](const PadControls& c) {
        nlohmann::json j = nlohmann::json::object();
        // Inputs with no key are left out of the saved object, while the default Start entry is
        // written like any other.
        for (int i = 0; i < kPadInputCount; ++i)
          if (const Key k = c.map_.keys[static_cast<std::size_t>(i)])
            j[std::string(pad_input_name(i))] = std::string(key_name(k));
        return j;
      });
  t.custom(
      "widgets",
      [](PadControls& c, const nlohmann::json& j, const LoadContext& ctx) {
        read_per_pad_input(j, c.widgets_, ctx, "button path");
      },
      [](const PadControls& c) {
        nlohmann::json j = nlohmann::json::object();
        // References that resolve to no button are skipped, since there is no node to take a path
        // from.
        for (int i = 0; i < kPadInputCount; ++i)
          if (const UiButton* b = c.widgets_[static_cast<std::size_t>(i)].get())
            j[std::string(pad_input_name(i))] = b->node().path();
        return j;
      });
  t.custom(
      "sticks",
      [](PadControls& c, const nlohmann::json& j, const LoadContext&) {
        // The limit matches the two stick slots, left then right. A shorter array is accepted and
        // leaves the remaining slots as they were.
        if (!j.is_array() || j.size() > 2)
          throw FieldError("expected up to two joystick names (left stick, right stick)");
        for (std::size_t i = 0; i < j.size(); ++i) {
          if (!j[i].is_string()) throw FieldError("expected a joystick name");
          c.map_.sticks[i] = j[i].get<std::string>();
        }
      },
      [](const PadControls& c) {
        return nlohmann::json{c.map_.sticks[0], c.map_.sticks[1]};
      });
}

void register_controls_types(Registry& r) {
  r.add<PadControls>("PadControls");
  r.add<ControlsLegend>("ControlsLegend");
}

}  // namespace gw
