// Registration of the delivery goal's components.
#include "engine/serial/registry.h"
#include "game/missions/kargosistem1.h"
#include "game/missions/target_change_color.h"

namespace gw {

void register_delivery_types(Registry& r) {
  r.add<kargosistem1>("kargosistem1");
  r.add<targetChangeColor>("targetChangeColor");
}

}  // namespace gw
