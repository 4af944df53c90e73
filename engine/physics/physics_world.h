#pragma once
#include <memory>

#include "engine/scene/engine.h"

namespace gw {

// The physics world for the frame loop (Bullet underneath).
std::unique_ptr<PhysicsStepper> make_physics_world();

}  // namespace gw
