// Registration of the crane site's vehicles, its loads and the first level's guide.
#include "engine/serial/registry.h"
#include "game/crane_site/cargo.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_support.h"
#include "game/crane_site/orv_trailer.h"
#include "game/crane_site/orv_truck_controller.h"
#include "game/crane_site/site_guide.h"
#include "game/crane_site/site_stand_ins.h"
#include "game/crane_site/yard_controls.h"

namespace gw {

// Adds the vehicle, load and guide components to the registry it is given, each under a string
// equal to its class name. The strings are literals, so a renamed class keeps its registered name
// until the literal is edited too. TrailerLink is not added, only OrvTrailer.
void register_vehicle_types(Registry& r) {
  r.add<OrvTruckController>("OrvTruckController");
  r.add<OrvCompactCar>("OrvCompactCar");
  r.add<YardControls>("YardControls");
  r.add<OrvCompactCrane>("OrvCompactCrane");
  r.add<OrvCompactSupport>("OrvCompactSupport");
  r.add<HookStandIn>("HookStandIn");
  r.add<SceneExit>("SceneExit");
  r.add<OrvTrailer>("OrvTrailer");
  r.add<Cargo>("Cargo");
  r.add<SiteGuide>("SiteGuide");
}

}  // namespace gw
