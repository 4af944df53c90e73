/*
 * Passes the one shared registry to each subsystem's registration function in turn. Those
 * functions are declared right here, so a new subsystem needs both a declaration and a call below.
 */
#include "game/register_all.h"

#include "engine/serial/registry.h"

namespace gw {

// Each subsystem registers its own types.
void register_physics_types(Registry& r);
void register_shell_types(Registry& r);
void register_excavator_types(Registry& r);
void register_backhoe_types(Registry& r);
void register_vehicle_types(Registry& r);
void register_garage_types(Registry& r);
void register_ad_types(Registry& r);
void register_driving_types(Registry& r);
void register_effects_types(Registry& r);
void register_hook_types(Registry& r);
void register_analytics_types(Registry& r);
void register_delivery_types(Registry& r);
void register_level_flow_types(Registry& r);
void register_controls_types(Registry& r);

void register_game_types() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a nested call made during registration returns at once. The flag is
  // static and lasts for the whole process, which is what makes repeated calls harmless.
  done = true;
  Registry& r = registry();
  register_physics_types(r);
  register_shell_types(r);
  register_excavator_types(r);
  register_backhoe_types(r);
  register_vehicle_types(r);
  register_garage_types(r);
  register_ad_types(r);
  register_driving_types(r);
  register_effects_types(r);
  register_hook_types(r);
  register_analytics_types(r);
  register_delivery_types(r);
  register_level_flow_types(r);
  register_controls_types(r);
}

}  // namespace gw
