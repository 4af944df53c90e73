// Registration of the garage and money types.
#include "engine/serial/registry.h"
#include "game/garage/t_money.h"

namespace gw {

void register_garage_types(Registry& r) {
  r.add<T_Money>("T_Money");
}

}  // namespace gw
