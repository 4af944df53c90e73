#pragma once
// Tyre skid marks of one wheel. While the wheel's sideways slip is above `onSlip` a skid mark
// (a copy of the `skidMarkPrefab` template, named "skid", normally carrying a TrailRenderer)
// follows this object in world space, and on ground tagged "Road" a road effect (a copy of
// `roadFX`) goes with it; once the slip falls to `offSlip` or below the skid ends and its marks
// stay where they are. Between the two thresholds nothing changes.
//
// The marks come from a pool of `poolSize` per wheel, made (hidden) when first enabled: a new skid
// takes the next unused mark until all have been used, then the oldest mark is taken back (its
// trail emptied), so a long drift never grows memory and no frame after the first allocates.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/wheel.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class SkidMarks : public Component {
 public:
  Ref<Wheel> CorrespondingCollider;  // the physics wheel watched
  std::string skidMarkPrefab;        // template of the skid-mark object
  float onSlip = 0.07f;              // sideways slip above which a skid starts
  float offSlip = 0.01f;             // sideways slip at or below which a skid ends
  bool debug = false;                // log the sideways slip every frame
  std::string roadFX;                // template of the road effect on "Road" ground ("" none)
  int poolSize = 16;                 // marks kept per wheel (1 to 256); the oldest is reused

  void on_start() override;
  void on_frame() override;
  // Steps 2-4 of the frame step for a measured sideways slip; `on_road`: the ground is tagged
  // "Road". The frame step calls it with the wheel's contact.
  void apply_slip(float sideways_slip, bool on_road);

  // For tests and benchmarks: marks used so far (at most poolSize).
  std::size_t mark_count() const { return used_; }
  bool skidding() const { return skiding; }
  Node* current_skid() const { return skid.get(); }
  Node* current_road() const { return road.get(); }

  static void describe(TypeBuilder<SkidMarks>& t);

 private:
  struct Mark {
    Ref<Node> skid;
    Ref<Node> road;
  };
  void start_skid(bool on_road);
  Node* make(const std::string& template_name);
  Node* place(Ref<Node>& slot);

  bool skiding = false;  // a skid is running
  Ref<Node> skid;        // the current skid-mark object
  Ref<Node> road;        // the current road-effect object
  std::vector<Mark> pool_;
  std::size_t used_ = 0;    // slots used so far
  std::size_t oldest_ = 0;  // the slot taken back next once all are used
};

}  // namespace gw
