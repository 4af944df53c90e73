#pragma once
#include "engine/serial/registry.h"

namespace gw {
void register_anim_types(Registry& r);
}  // namespace gw
