#pragma once
// The delivery goal of a crane-site level: a trigger volume that counts the loads arriving in
// the target zone. The count lives in the store under "sayi" (reset when the zone starts, so
// every zone of a scene shares it); when it reaches `kargosayisi` the finish object is shown and
// the level is reported complete.
//
// What counts, by the tag of the arriving object:
//   "Cargo"          a load (finish variant A)
//   "kargo2"         a load of the second kind (variant B: the controls are hidden at the finish)
//   "OnCargoTrailer" a trailer's bed (variant A), only while at least one load rides on it
// Each object counts once per level: a load bouncing on the zone's edge, or one load whose
// colliders enter one after another, is one delivery. A load with colliders on child nodes that
// carry its tag is one object (the topmost node of the run of nodes with that tag). A loaded
// trailer therefore counts its bed once plus each load on it once (the loads' colliders ride
// into the zone with the trailer). Completion is latched: one finish, one report.
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class kargosistem1 : public Component {
 public:
  int kargosayisi = 1;    // loads required to finish the level
  Ref<Node> finish;       // shown when the level is complete
  Ref<Node> arackontrol;  // vehicle controls, hidden at a finish by a "kargo2" load
  Ref<Node> vinckontrol;  // crane controls, hidden at a finish by a "kargo2" load
  Ref<Node> canvas;       // a canvas, hidden at a finish by a "kargo2" load

  void on_start() override;
  void on_frame() override;
  void on_trigger_enter(Collider& other) override;

  int count() const { return sayi; }
  bool completed() const { return completed_; }
  // The objects counted so far, in order of arrival (empty references for destroyed ones), with
  // the game time of their arrival.
  struct Delivery {
    Ref<Node> object;
    double time = 0;  // seconds of game time
  };
  const std::vector<Delivery>& delivered() const { return delivered_; }

  static void describe(TypeBuilder<kargosistem1>& t);

 private:
  enum class Variant { A, B };
  void count_one(Node& object, Variant variant);
  void complete(Variant variant);

  int sayi = 0;  // loads counted so far (mirror of the stored "sayi")
  bool completed_ = false;
  std::vector<Delivery> delivered_;  // reserved at start; grows only past kReserved
  static constexpr std::size_t kReserved = 16;
};

// The object a collider belongs to for counting: the topmost node of the unbroken run of
// ancestors (from the collider's own node up) that carry the collider node's tag.
Node& counted_object(Node& collider_node);

// True when a load (a node tagged "Cargo" or "kargo2") lies anywhere below `root`.
bool carries_load(const Node& root);

}  // namespace gw
