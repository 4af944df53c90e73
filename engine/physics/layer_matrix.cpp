/*
 * Switches the listed layer pairs off in the physics world on enable and on again on disable,
 * whatever their earlier setting was.
 */
#include "engine/physics/layer_matrix.h"

#include "engine/physics/physics_world.h"

namespace gw {

void LayerCollisionMatrix::apply(bool collide) const {
  PhysicsWorld* world = PhysicsWorld::of(engine());
  if (!world) return;
  for (const auto& pair : ignore) world->set_layer_collision(pair[0], pair[1], collide);
}

void LayerCollisionMatrix::on_enable() {
  apply(false);
}

void LayerCollisionMatrix::on_disable() {
  apply(true);
}

}  // namespace gw
