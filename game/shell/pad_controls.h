#pragma once
// What a game pad does in a scene: each button or trigger holds one of the scene's keys, the left
// and right sticks drive the scene's on-screen joysticks (and the left one "Horizontal" and
// "Vertical"). Start holds Escape unless the table says otherwise: the pause or exit panel.
//
//   {"type": "PadControls", "buttons": {"A": "F", "RightTrigger": "Tab"},
//    "sticks": ["vincana", "vincyan"]}
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class PadControls : public Component {
 public:
  PadControls();
  const PadMap& map() const { return map_; }

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<PadControls>& t);

 private:
  PadMap map_;
};

void register_controls_types(Registry& r);

}  // namespace gw
