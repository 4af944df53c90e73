// Registration of the backhoe loader's components.
#include "engine/serial/registry.h"
#include "game/machines/cabin.h"
#include "game/machines/front_arrow.h"
#include "game/machines/front_bucket.h"
#include "game/machines/front_lift.h"
#include "game/machines/moveliftcar.h"
#include "game/machines/rear_arron.h"

namespace gw {

// The registered name is a string literal of its own, so renaming a class does not change the name
// the registry receives. A new component needs its own line here.
void register_backhoe_types(Registry& r) {
  r.add<RearArron>("RearArron");
  r.add<FrontArrow>("FrontArrow");
  r.add<FrontBucket>("FrontBucket");
  r.add<FrontLift>("FrontLift");
  r.add<Moveliftcar>("Moveliftcar");
  r.add<Cabin>("Cabin");
}

}  // namespace gw
