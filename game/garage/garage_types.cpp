// Registration of the garage and money types.
#include "engine/serial/registry.h"
#include "game/garage/accessories.h"
#include "game/garage/camera_move.h"
#include "game/garage/paint.h"
#include "game/garage/t_money.h"

namespace gw {

void register_garage_types(Registry& r) {
  r.add<T_Money>("T_Money");
  register_accessory_types(r);
  register_paint_types(r);
  register_camera_move_types(r);
}

}  // namespace gw
