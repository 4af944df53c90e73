/*
 * Turns button operations into key state and into a change of the driven vehicle. press, release
 * and tap resolve a name through key_of and write to the engine's input, where code that polls
 * keys finds it. take_truck and take_carrier are mirror images that give both sides to hand_over.
 */
#include "game/crane_site/yard_controls.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace gw {

namespace {

// One vehicle on, the other off and frozen where it stands.
void hand_over(Component* to, UiCanvas* to_canvas, RigidBody* to_body, Component* from,
               UiCanvas* from_canvas, RigidBody* from_body) {
  // The old side goes off before the new one comes on. Each pointer is tested separately, so a
  // missing canvas still lets the drive and body change hands.
  if (from) from->set_enabled(false);
  if (from_canvas) from_canvas->set_enabled(false);
  if (from_body) from_body->set_constraints(kFreezeAll);
  // Clears every constraint on the body, not only those set by an earlier hand-over.
  if (to_body) to_body->set_constraints(kFreezeNone);
  if (to) to->set_enabled(true);
  if (to_canvas) to_canvas->set_enabled(true);
}

}  // namespace

Key YardControls::key_of(const std::string& name) {
  if (auto k = key_from_name(name)) return *k;
  log().warning("YardControls: no key named \"" + name + "\"");
  // The callers still pass this default key on to the input.
  return Key{};
}

void YardControls::press(const std::string& key) {
  engine().input().set_key(key_of(key), true);
}

void YardControls::release(const std::string& key) {
  engine().input().set_key(key_of(key), false);
}

void YardControls::tap(const std::string& key) {
  engine().input().press_key_for_one_frame(key_of(key));
}

void YardControls::take_truck() {
  // The body is reached through its drive, so the drive reference is tested before it is followed.
  hand_over(truck.get(), truckCanvas.get(), truck ? truck->trucRig.get() : nullptr, carrier.get(),
            carrierCanvas.get(), carrier ? carrier->rigCrane.get() : nullptr);
}

void YardControls::take_carrier() {
  hand_over(carrier.get(), carrierCanvas.get(), carrier ? carrier->rigCrane.get() : nullptr,
            truck.get(), truckCanvas.get(), truck ? truck->trucRig.get() : nullptr);
}

void YardControls::describe(TypeBuilder<YardControls>& t) {
  using C = YardControls;
  t.field("truck", &C::truck)
      .field("truckCanvas", &C::truckCanvas)
      .field("carrier", &C::carrier)
      .field("carrierCanvas", &C::carrierCanvas)
      .op("press", &C::press)
      .op("release", &C::release)
      .op("tap", &C::tap)
      .op("take_truck", &C::take_truck)
      .op("take_carrier", &C::take_carrier);
}

}  // namespace gw
