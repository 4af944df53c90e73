#pragma once
// A person on foot for the effects site: walks along its heading on level ground and turns in
// place, from four keys, so that the interaction ray on its camera can be brought to a door. It
// keys off its own keys only (the truck of the site reads the axes).
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class FirstPersonWalker : public Component {
 public:
  Key forwardKey;          // walks ahead
  Key backKey;             // walks back
  Key leftKey;             // turns left
  Key rightKey;            // turns right
  float walkSpeed = 2.5f;  // metres per second
  float turnSpeed = 60;    // degrees per second

  void on_frame() override;

  static void describe(TypeBuilder<FirstPersonWalker>& t);
};

}  // namespace gw
