#include "engine/physics/physics_world.h"

namespace gw {

std::unique_ptr<PhysicsStepper> make_physics_world() { return nullptr; }

}  // namespace gw
