#include "engine/serial/registry.h"

namespace gw {

void register_backhoe_types(Registry& r) { (void)r; }

}  // namespace gw
