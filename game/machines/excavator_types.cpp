/*
 * Registers the tracked excavator component by name in the caller's registry.
 */
#include "engine/serial/registry.h"
#include "game/machines/excavator_script.h"

namespace gw {

void register_excavator_types(Registry& r) {
  r.add<ExcavatorScript>("ExcavatorScript");
}

}  // namespace gw
