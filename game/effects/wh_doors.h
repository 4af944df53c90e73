#pragma once
// The first-person interaction ray: every frame a ray from the camera in use through the centre of
// its view, `interactionDistance` long, looks for a door (a node with a `Door_ID`) or a garage
// gate (a node with a `Traffic`). Aimed at one, the crosshair turns yellow and E opens or shuts
// it: a door's AnimController bool "open" is toggled, a gate's ToggleGarageGates() called. The
// crosshair is drawn in the GUI pass, centred, at the default crosshair's size.
//
// The camera is the first one found at start for as long as it draws to the screen; once it no
// longer does (a camera switch turned it off), the one that does takes over: the screen camera
// drawn last (the greatest depth). The ray passes through the player's own vehicle (the body of
// the node tagged "Player"), so a chase or cab camera looks past the truck it follows.
//
// A scene without a camera casts no ray (nothing is in range) and draws the crosshair all the
// same.
#include "engine/anim/anim.h"
#include "engine/core/object.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

// Marks a door object (which carries the door's AnimController) for WH_Doors.
class Door_ID : public Component {};

class WH_Doors : public Component {
 public:
  bool showCrosshair = true;      // draw the crosshair
  TextureRef crosshair_Default;   // crosshair when nothing usable is aimed at
  TextureRef crosshair_Yellow;    // crosshair when a door or gate is in reach
  float interactionDistance = 3;  // reach of the ray, metres

  void on_start() override;
  void on_frame() override;
  void on_gui() override;

  bool in_range() const { return inRange; }
  Camera* camera() const { return cam.get(); }

  static void describe(TypeBuilder<WH_Doors>& t);

 private:
  Ref<Camera> cam;           // the camera the ray is cast from
  Ref<AnimController> anim;  // the animation of the door last aimed at
  bool inRange = false;      // a door or gate is aimed at within reach
  Ref<Node> player;          // the player's vehicle, looked through
};

}  // namespace gw
