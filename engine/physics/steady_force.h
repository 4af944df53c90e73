#pragma once
// A constant force and torque applied every physics step to the body on the same node.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace gw {

namespace physics {
class WorldImpl;
}

class SteadyForce final : public Component {
 public:
  Vec3 force{0, 0, 0};            // N, world axes
  Vec3 relative_force{0, 0, 0};   // N, the body's own axes
  Vec3 torque{0, 0, 0};           // N m, world axes
  Vec3 relative_torque{0, 0, 0};  // N m, the body's own axes

  ~SteadyForce() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class physics::WorldImpl;
  physics::WorldImpl* world_ = nullptr;
};

}  // namespace gw
