#pragma once
// The on-screen controls of the vehicle yard. The drives read keys and the "Horizontal" and
// "Vertical" axes only, so the yard's buttons hold and tap keys as the keyboard would; two more
// buttons choose which vehicle takes the input (the yard has no vehicle switcher): the chosen
// drive and its canvas go on, the other drive and canvas go off and its body is frozen so that
// it keeps no torque it was left with.
#include <string>

#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_truck_controller.h"

namespace gw {

class YardControls : public Component {
 public:
  Ref<OrvTruckController> truck;
  Ref<UiCanvas> truckCanvas;
  Ref<OrvCompactCar> carrier;
  Ref<UiCanvas> carrierCanvas;

  // Button bindings; the argument is a key name as scene files write it ("W", "Space", ...).
  void press(const std::string& key);    // held from now on
  void release(const std::string& key);  // let go
  void tap(const std::string& key);      // down for one frame
  void take_truck();
  void take_carrier();

  static void describe(TypeBuilder<YardControls>& t);

 private:
  static Key key_of(const std::string& name);
};

}  // namespace gw
