#include "engine/serial/registry.h"

namespace gw {

void register_excavator_types(Registry& r) { (void)r; }

}  // namespace gw
