#pragma once
// The physics world (Bullet underneath): fixed steps of 0.02 s, gravity (0, -9.81, 0), one
// thread, the same results for the same inputs.
//
// Each fixed step of the frame loop:
//  1. sync_from_nodes: colliders, bodies, wheels and joints enabled or disabled since the last
//     step join or leave the world; bodies whose node a script moved (and kinematic bodies)
//     take their node's pose; moved static colliders and triggers follow their nodes.
//  2. step: steady forces, joint motors, the wheels (suspension and tyres), the Bullet step,
//     then drag and freezes.
//  3. sync_to_nodes_and_dispatch: nodes take their bodies' poses (parents first), then trigger
//     and collision enter/exit events go to every live component that has the hook on the nodes
//     of both colliders (and of their bodies), each pair once when it begins and once when it
//     ends. A pair whose collider leaves the world ends without an event.
//
// Physics layers are the nodes' layers 0-31. A layer matrix decides which layers collide (all by
// default); a body's shapes collide with the layer of the body's node, static colliders and
// triggers with their own. Ray casts test each collider's own layer against the mask.
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/ray_hit.h"
#include "engine/scene/engine.h"

namespace gw {

class RigidBody;

namespace physics {
class WorldImpl;
}

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kPhysicsGravity = -9.81f;  // m/s^2 along Y

class PhysicsWorld final : public PhysicsStepper {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world installed in `engine`; nullptr when it runs without physics.
  static PhysicsWorld* of(const Engine& engine);

  void sync_from_nodes() override;
  void step(float dt) override;
  void sync_to_nodes_and_dispatch() override;
  void interpolate(float alpha) override;
  void scene_unloading(Scene& scene) override;

  // The closest non-trigger collider on a layer of `layer_mask` (bit n: layer n) along the ray,
  // within `max_distance` metres. `direction` need not be normalised; a zero direction hits
  // nothing. On a miss `hit` is cleared.
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
               std::uint32_t layer_mask = kAllLayers);
  // The same, passing through the colliders of `ignore` (a vehicle looking out from itself).
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
               std::uint32_t layer_mask, const RigidBody* ignore);

  // The layer matrix (symmetric).
  void set_layer_collision(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  // What the world holds, for tests and checks of run-time removal.
  struct Counts {
    int bodies = 0;       // bodies in the Bullet world
    int colliders = 0;    // colliders attached (compound children, static, triggers)
    int objects = 0;      // Bullet collision objects
    int constraints = 0;  // Bullet constraints (formed joints)
    int wheels = 0;
    int forces = 0;
    int contact_pairs = 0;  // pairs touching after the last step
  };
  Counts counts() const;

  physics::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics::WorldImpl> impl_;
};

// The physics world for the frame loop.
std::unique_ptr<PhysicsStepper> make_physics_world();

// A ray cast in the running engine's world (Engine::current()); a miss without physics.
bool raycast(Vec3 origin, Vec3 direction, RayHit& hit,
             float max_distance = std::numeric_limits<float>::infinity(),
             std::uint32_t layer_mask = kAllLayers);
// The same, passing through the colliders of `ignore` (nullptr: none).
bool raycast_past(const RigidBody* ignore, Vec3 origin, Vec3 direction, RayHit& hit,
                  float max_distance = std::numeric_limits<float>::infinity(),
                  std::uint32_t layer_mask = kAllLayers);

}  // namespace gw
