#pragma once
// Colours the target zone's markers: green while a "Cargo" load stands in the zone, blue once
// the last one has left. The zone keeps a list of the "Cargo" colliders inside it, so that one
// load leaving while another stays keeps the markers green; a collider that stops being
// reported while it still stands in the zone (a load coming to rest there loses its body and
// with it its place in the physics events) stays on the list. The colours are not set at start:
// the markers keep their material's colour until the first exit or ChangeColor().
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class Collider;

class targetChangeColor : public Component {
 public:
  // The last created instance.
  static targetChangeColor* Instance() { return instance_.get(); }

  std::vector<Ref<MeshRenderer>> _rend;  // the marker meshes whose colour changes

  void on_create() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  // Every marker gets the base colour.
  void ChangeColor();

  int loads_inside() const { return static_cast<int>(inside_.size()); }

  static void describe(TypeBuilder<targetChangeColor>& t);

 private:
  void paint(Color c);
  // Whether `other`'s node still lies inside this zone's trigger boxes (world position test).
  bool still_inside(const Collider& other) const;

  static Ref<targetChangeColor> instance_;
  Color baseColor{0, 0, 1, 1};         // without cargo: blue
  Color finishColor{0, 1, 0, 1};       // while cargo stands in the zone: green
  std::vector<Ref<Collider>> inside_;  // "Cargo" colliders in the zone; reserved at creation
};

}  // namespace gw
