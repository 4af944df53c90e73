#include "engine/serial/registry.h"

namespace gw {

void register_physics_types(Registry& r) { (void)r; }

}  // namespace gw
