#pragma once
// What a game pad does in a scene: each button or trigger holds one of the scene's keys or presses
// one of its on-screen buttons (down and up as a finger would: its press, its release, its
// click), the left and right sticks drive the scene's on-screen joysticks (and the left one
// "Horizontal" and "Vertical"). Start holds Escape unless the table says otherwise: the pause or
// exit panel.
//
//   {"type": "PadControls", "buttons": {"A": "F", "RightTrigger": "Tab"},
//    "widgets": {"X": "Canvas/Horn"}, "sticks": ["vincana", "vincyan"]}
#include <array>
#include <bitset>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class PadControls : public Component {
 public:
  PadControls();
  const PadMap& map() const { return map_; }
  // The on-screen button each pad input presses (empty: none).
  const std::array<Ref<UiButton>, kPadInputCount>& widgets() const { return widgets_; }

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

  static void describe(TypeBuilder<PadControls>& t);

 private:
  PadMap map_;
  std::array<Ref<UiButton>, kPadInputCount> widgets_;
  std::bitset<kPadInputCount> pressing_;  // on-screen buttons this pad holds down
};

void register_controls_types(Registry& r);

}  // namespace gw
