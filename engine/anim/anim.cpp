#include "engine/anim/anim.h"

namespace gw {

void register_anim_types(Registry& r) { (void)r; }

}  // namespace gw
