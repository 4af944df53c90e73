#pragma once
// A garage gate with a status lamp (the exterior unit) and an orange warning lamp. Toggling it
// flips `isOpen`, swaps the emission picture of both units, turns the status light red (open) or
// green (closed), sets the gate animation's bool "open" and lights the orange lamp for 3 seconds.
//
// Each toggle starts its own "OrangeLight" routine; an earlier one still dims the lamp and puts
// the spot light out when its own 3 seconds are over, even while a newer one runs.
//
// The units' emissive global-illumination colour (which our renderer does not bake) is kept as
// the material colour "_EmissiveGI".
#include "engine/anim/anim.h"
#include "engine/core/object.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

// sRGB's encoding of a linear value (values above 1 follow the same curve).
float linear_to_gamma_space(float v);

class Traffic : public Component {
 public:
  TextureRef open;                 // emission picture of the gate panels when open
  TextureRef closed;               // emission picture when closed
  Ref<Node> trafficLight;          // the status lamp object (exterior unit)
  Ref<Node> orangeLight;           // the orange warning lamp object
  Ref<AnimController> garageDoor;  // the gate's animation, bool "open"
  bool isOpen = false;             // gate state

  void on_start() override;
  void ToggleGarageGates();

  static void describe(TypeBuilder<Traffic>& t);

 private:
  StagedRoutine OrangeLight();

  Ref<LightSource> pointLight;      // first light below trafficLight
  Ref<LightSource> spotLight;       // first light below orangeLight
  Ref<MeshRenderer> interior_unit;  // the gate's own renderer
  Ref<MeshRenderer> exterior_unit;  // trafficLight's renderer
  Ref<MeshRenderer> r_orangeLamp;   // orangeLight's renderer
};

}  // namespace gw
