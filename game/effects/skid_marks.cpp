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
  // The whole pool now, hidden: copies made active first so that their trails make their rings,
  // then put away. They are made as roots of the scene and then moved under this object, so that
  // both lists have room for all of them before a skid moves marks between them.
  pool_.resize(static_cast<std::size_t>(poolSize));
  // Every mark of every pool may lie in the scene's roots at once.
  if (Scene* scene = node().scene()) scene->make_room_for_roots(2 * pool_.size());
  for (Mark& m : pool_) {
    m.skid = make(skidMarkPrefab);
    if (!roadFX.empty()) m.road = make(roadFX);
  }
  for (Mark& m : pool_)
    for (Ref<Node>* n : {&m.skid, &m.road})
      if (*n) (*n)->set_parent(&node(), true);
  // All of them shown at once, then hidden again, so that the renderer's lists of live trails
  // have room for every mark before a skid shows them one by one.
  for (bool shown : {true, false})
    for (Mark& m : pool_)
      for (Ref<Node>* n : {&m.skid, &m.road})
        if (*n) (*n)->set_active(shown);
}

Node* SkidMarks::make(const std::string& template_name) {
  Scene* scene = node().scene();
  Node* n =
      scene ? scene->instantiate(template_name, node().position(), node().rotation()) : nullptr;
  if (!n) return nullptr;
  n->set_name("skid");
  n->set_active(false);
  return n;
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

// The slot's copy at this object's pose, a child of it, shown, its trail emptied; nullptr when the
// template is unknown.
Node* SkidMarks::place(Ref<Node>& slot) {
  Node* n = slot.get();
  if (!n) return nullptr;
  n->set_parent(&node(), false);
  n->set_local_position(Vec3(0));
  n->set_local_rotation(identity_quat());
  if (auto* trail = n->get<TrailRenderer>()) trail->clear();
  if (!n->active_self()) n->set_active(true);
  return n;
}

void SkidMarks::start_skid(bool on_road) {
  if (pool_.empty()) return;
  Mark* mark = nullptr;
  if (used_ < pool_.size()) {
    mark = &pool_[used_++];
  } else {
    mark = &pool_[oldest_];
    oldest_ = (oldest_ + 1) % pool_.size();
  }
  skid = place(mark->skid);
  road = nullptr;
  if (on_road && mark->road) {
    road = place(mark->road);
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
      .state("marks", [](const S& s) { return s.used_; });
}

}  // namespace gw
