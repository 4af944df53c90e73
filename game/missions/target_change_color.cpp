/*
 * Drives the marker colour from a list of colliders: an entry adds to the list and paints the
 * finish colour, and an exit paints the base colour only once the list is empty. An exit event
 * alone does not prove that a load has left, so on_trigger_exit() first consults still_inside().
 */
#include "game/missions/target_change_color.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/node.h"

namespace gw {

Ref<targetChangeColor> targetChangeColor::instance_;

void targetChangeColor::on_create() {
  instance_ = this;
  inside_.reserve(16);
}

void targetChangeColor::on_trigger_enter(Collider& other) {
  if (other.node().tag() != "Cargo") return;
  // A collider kept on the list after its exit event may enter again; a second entry for it would
  // inflate loads_inside().
  if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
    inside_.push_back(Ref<Collider>(&other));
  paint(finishColor);
}

void targetChangeColor::on_trigger_exit(Collider& other) {
  if (other.node().tag() != "Cargo") return;
  // A load that came to rest in the zone loses its body: its pair with the zone ends although
  // it has not moved out. It stays on the list.
  if (!other.attached_body() && still_inside(other)) return;
  // Destroyed colliders are dropped here too, or they would keep the list from ever becoming
  // empty.
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                               [&](const Ref<Collider>& c) { return !c || c.get() == &other; }),
                inside_.end());
  if (inside_.empty()) paint(baseColor);
}

void targetChangeColor::ChangeColor() {
  paint(baseColor);
}

void targetChangeColor::paint(Color c) {
  for (const Ref<MeshRenderer>& r : _rend)
    if (r) r->material().set_main_color(c);
}

bool targetChangeColor::still_inside(const Collider& other) const {
  const Vec3 p = other.node().position();
  for (const auto& comp : node().components()) {
    const auto* box = dynamic_cast<const BoxCollider*>(comp.get());
    if (!box || !box->is_trigger) continue;
    // Tests the node's origin, not the collider's extent. With a box size of 4 along x, a local
    // offset of 1.9 is inside and 2.1 outside.
    const Vec3 local = node().inverse_transform_point(p) - box->center;  // unscaled
    const Vec3 half = box->size * 0.5f;
    if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z)
      return true;
  }
  return false;
}

void targetChangeColor::describe(TypeBuilder<targetChangeColor>& t) {
  t.field("_rend", &targetChangeColor::_rend)
      .field("baseColor", &targetChangeColor::baseColor)
      .field("finishColor", &targetChangeColor::finishColor)
      .state("Instance", [](const targetChangeColor& c) { return Instance() == &c; })
      .state("loads_inside", [](const targetChangeColor& c) { return c.loads_inside(); });
}

}  // namespace gw
