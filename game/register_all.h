#pragma once
namespace gw {
// Registers every game component type (and the physics types) with the registry. Idempotent.
void register_game_types();
}  // namespace gw
