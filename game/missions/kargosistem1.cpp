/*
 * Turns trigger events into deliveries. on_trigger_enter() filters by tag, reduces the collider to
 * one object and looks it up in this zone's delivered list; a new object goes to count_one(),
 * which stores the count and calls complete() once the goal is reached. The count is shared
 * through the store and reread each frame, while the delivered list and the completed latch belong
 * to this component alone.
 */
#include "game/missions/kargosistem1.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/services/analytics_control.h"
#include "game/shell/timer.h"

namespace gw {

Node& counted_object(Node& collider_node) {
  // Climbs only while the parent has the same tag: a "Cargo" collider under a "Cargo" body under
  // an untagged crate gives the body. A differently tagged node in between ends the climb.
  Node* n = &collider_node;
  while (n->parent() && n->parent()->tag() == collider_node.tag()) n = n->parent();
  return *n;
}

bool carries_load(const Node& root) {
  // Searches depth first and looks only below `root`, so the tag of `root` itself plays no part.
  for (const Node* c : root.children()) {
    if (c->tag() == "Cargo" || c->tag() == "kargo2") return true;
    if (carries_load(*c)) return true;
  }
  return false;
}

void kargosistem1::on_start() {
  engine().store().remove("sayi");
  sayi = engine().store().get("sayi");
  completed_ = false;
  delivered_.clear();
  delivered_.reserve(kReserved);
}

void kargosistem1::on_frame() {
  sayi = engine().store().get("sayi");
}

void kargosistem1::on_trigger_enter(Collider& other) {
  Node& hit = other.node();
  Variant variant = Variant::A;
  if (hit.tag() == "Cargo") {
    variant = Variant::A;
  } else if (hit.tag() == "OnCargoTrailer") {
    // An empty trailer delivers nothing; its loads sit below the trailer's body.
    const RigidBody* body = other.attached_body();
    // Returns before anything is recorded, so a trailer that enters empty can still count when it
    // comes back loaded.
    if (!carries_load(body ? body->node() : hit)) return;
    variant = Variant::A;
  } else if (hit.tag() == "kargo2") {
    variant = Variant::B;
  } else {
    return;
  }
  Node& object = counted_object(hit);
  // Compares by address; the entry of a destroyed object yields null and matches nothing.
  for (const Delivery& d : delivered_)
    if (d.object.get() == &object) return;  // already delivered
  delivered_.push_back(Delivery{Ref<Node>(&object), engine().time().time});
  count_one(object, variant);
}

void kargosistem1::count_one(Node& object, Variant variant) {
  (void)object;
  SaveStore& store = engine().store();
  // 1. Count, store and write to disk at once.
  sayi = sayi + 1;
  // Without this write the next on_frame() would overwrite the raised count with the old stored
  // one.
  store.set("sayi", sayi);
  store.flush();
  // 2.
  log().info("Kargo Bırakıldı" + std::to_string(sayi));
  // 3.
  if (sayi >= kargosayisi) complete(variant);
}

void kargosistem1::complete(Variant variant) {
  if (completed_) return;  // one finish, one report
  completed_ = true;
  log().info("Level Tamamlandı");
  // The level's time stands from the win on.
  if (Timer* timer = engine().find_component<Timer>()) timer->Stop();
  if (finish) finish->set_active(true);
  const int level = engine().store().get("TruckLevelID") + 1;
  if (analyticsControl* a = analyticsControl::instance())
    a->sendComplateLevel(level);
  else
    log().warning("kargosistem1: no analytics component; level " + std::to_string(level) +
                  " complete is not reported");
  // The load that reaches the goal decides: with a goal of 2, "kargo2" followed by "Cargo" leaves
  // the controls showing.
  if (variant == Variant::B) {
    if (arackontrol) arackontrol->set_active(false);
    if (vinckontrol) vinckontrol->set_active(false);
    if (canvas) canvas->set_active(false);
  }
}

void kargosistem1::describe(TypeBuilder<kargosistem1>& t) {
  t.field("kargosayisi", &kargosistem1::kargosayisi)
      .field("sayi", &kargosistem1::sayi)
      .field("finish", &kargosistem1::finish)
      .field("arackontrol", &kargosistem1::arackontrol)
      .field("vinckontrol", &kargosistem1::vinckontrol)
      .field("canvas", &kargosistem1::canvas)
      .state("completed", [](const kargosistem1& k) { return k.completed_; })
      .state("delivered", [](const kargosistem1& k) {
        nlohmann::json out = nlohmann::json::array();
        // Destroyed objects are written as null, so the array keeps its length and order.
        for (const Delivery& d : k.delivered_)
          out.push_back(d.object ? nlohmann::json(d.object->path()) : nullptr);
        return out;
      });
}

}  // namespace gw
