#include "game/effects/skid_marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw {

void SkidMarks::on_start() {
  poolSize = std::clamp(poolSize, 1, 256);
  pool_.reserve(static_cast<std::size_t>(poolSize));
}

void SkidMarks::on_frame() {
  // 1. The ground contact; a wheel in the air reports no slip. No wheel: nothing this frame.
  if (!CorrespondingCollider) return;
  WheelHit hit;
  float slip = 0;
  bool on_road = false;
  if (CorrespondingCollider->ground_hit(hit)) {
    slip = hit.sideways_slip;
    on_road = hit.collider && hit.collider->node().compare_tag("Road");
  }
  if (debug) log().info("SkidMarks: sideways slip " + std::to_string(slip));
  apply_slip(slip, on_road);
}

void SkidMarks::apply_slip(float slip, bool on_road) {
  const float s = std::abs(slip);
  if (s > onSlip) {
    // 2. A skid runs: its marks follow this object in world space.
    if (skiding) {
      const Vec3 at = node().position();
      if (skid) {
        skid->set_parent(nullptr, true);
        skid->set_position(at);
      }
      if (road) {
        road->set_parent(nullptr, true);
        road->set_position(at);
      }
    } else {
      start_skid(on_road);
      skiding = true;
    }
  } else if (s <= offSlip) {
    // 3. The skid ends; its marks stay where they are.
    skiding = false;
  }
  // 4. Between the thresholds nothing changes.
}

// A copy of the template in `slot` at this object's pose, a child of it: the slot's old copy taken
// back when there is one, else a new one. nullptr when the template is unknown.
Node* SkidMarks::place(const std::string& template_name, Ref<Node>& slot) {
  Node* n = slot.get();
  if (n) {
    n->set_parent(&node(), false);
    n->set_local_position(Vec3(0));
    n->set_local_rotation(identity_quat());
    if (!n->active_self()) n->set_active(true);
    if (auto* trail = n->get<TrailRenderer>()) trail->clear();
  } else {
    Scene* scene = node().scene();
    if (!scene) return nullptr;
    n = scene->instantiate(template_name, node().position(), node().rotation(), &node());
    if (!n) return nullptr;
    n->set_name("skid");
    slot = n;
  }
  return n;
}

void SkidMarks::start_skid(bool on_road) {
  Mark* mark = nullptr;
  if (pool_.size() < static_cast<std::size_t>(poolSize)) {
    mark = &pool_.emplace_back();
  } else {
    mark = &pool_[oldest_];
    oldest_ = (oldest_ + 1) % pool_.size();
  }
  skid = place(skidMarkPrefab, mark->skid);
  road = nullptr;
  if (on_road && !roadFX.empty()) {
    road = place(roadFX, mark->road);
  } else if (mark->road && mark->road->active_self()) {
    mark->road->set_active(false);  // a mark taken back off the road loses its old road effect
  }
}

void SkidMarks::describe(TypeBuilder<SkidMarks>& t) {
  using S = SkidMarks;
  t.field("CorrespondingCollider", &S::CorrespondingCollider)
      .field("skidMarkPrefab", &S::skidMarkPrefab)
      .field("onSlip", &S::onSlip)
      .field("offSlip", &S::offSlip)
      .field("debug", &S::debug)
      .field("skiding", &S::skiding)
      .field("skid", &S::skid)
      .field("road", &S::road)
      .field("roadFX", &S::roadFX)
      .field("poolSize", &S::poolSize)
      .state("marks", [](const S& s) { return s.pool_.size(); });
}

}  // namespace gw
