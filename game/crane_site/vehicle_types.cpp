#include "engine/serial/registry.h"

namespace gw {

void register_vehicle_types(Registry& r) { (void)r; }

}  // namespace gw
