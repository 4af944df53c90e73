#pragma once
// The layer collision matrix as scene data: a component that names pairs of physics layers whose
// bodies never touch. While it is enabled the pairs are switched off in the world's matrix; when
// it is disabled or destroyed (the scene unloads) they collide again, so a scene's matrix does not
// leak into the next scene.
//
//   {"type": "LayerCollisionMatrix", "ignore": [[8, 9], [9, 12]]}
//
// Ray casts are not affected: they take their own layer mask.
#include <array>
#include <vector>

#include "engine/scene/component.h"

namespace gw {

class LayerCollisionMatrix final : public Component {
 public:
  // Pairs of layers 0-31 that do not collide; a layer may be paired with itself.
  std::vector<std::array<int, 2>> ignore;

  void on_enable() override;
  void on_disable() override;

 private:
  void apply(bool collide) const;
};

}  // namespace gw
