/*
 * Connects the ads kit to a scene: one component turns the kit's events into a local reward count,
 * the other two start the kit and hand it the camera. RewardedInMenu subscribes at start, lets its
 * activation handlers decide whether the player may interact, and removes its subscriptions when
 * destroyed. inSceneAdControl goes on comparing cameras each frame, while InitializeInSceneAds
 * passes its camera once.
 */
#include "game/services/in_scene_ads.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void RewardedInMenu::on_start() {
  AdKit& kit = AdKit::of(engine());
  kit.subscribe_ad_completed(*this, [this](InSceneAdUnit& u) { OnRewarded(u); });
  kit.subscribe_unit_activated(*this, [this](InSceneAdUnit& u) { OnUnitActivated(u); });
  kit.subscribe_unit_deactivated(*this, [this](InSceneAdUnit& u) { OnUnitDeactivated(u); });
  subscribed_ = true;
  // A target that became active before this component started counts as activated.
  if (InSceneAdUnit* t = targetUnit.get(); t && t->active_and_enabled()) canInteract = true;
}

// If on_start never ran there is nothing to undo. The kit is looked up among the kept objects and
// may be absent, in which case nothing is unsubscribed.
void RewardedInMenu::on_destroy() {
  if (!subscribed_) return;
  if (AdKit* kit = engine().kept().find_component<AdKit>()) kit->unsubscribe(*this);
}

// Pauses count only between InteractWithTargetUnit and the next resume, so other pauses of the app
// log nothing.
void RewardedInMenu::on_application_pause(bool paused) {
  if (!interacting) return;
  if (paused) {
    log().info("Reward Ad was opened.");
  } else {
    log().info("Reward Ad was closed.");
    interacting = false;
  }
}

void RewardedInMenu::OnRewarded(InSceneAdUnit& unit) {
  log().info("Ad was completed on " + unit.unit_name() +
             ". Add reward: " + std::to_string(YOUR_REWARD));
  // With a balance of 500, another completed ad makes it 1000 and the text reads "1000"; without a
  // text the balance still grows.
  rewardBalance += YOUR_REWARD;
  if (UiText* t = rewardText.get()) t->text = std::to_string(rewardBalance);
}

void RewardedInMenu::OnUnitActivated(InSceneAdUnit& unit) {
  canInteract = targetUnit.get() == &unit;
}

void RewardedInMenu::OnUnitDeactivated(InSceneAdUnit& unit) {
  if (targetUnit.get() == &unit) canInteract = false;
}

void RewardedInMenu::InteractWithTargetUnit() {
  if (!canInteract) return;
  InSceneAdUnit* unit = targetUnit.get();
  if (!unit) return;
  // As on a device: the kit plays the unit's ad, which pauses the app until it is over.
  interacting = true;
  // The flag is set before this call, so a pause raised while it runs is already taken as the
  // ad's.
  unit->start_interaction();
}

void RewardedInMenu::describe(TypeBuilder<RewardedInMenu>& t) {
  using C = RewardedInMenu;
  t.field("rewardText", &C::rewardText)
      .field("rewardBalance", &C::rewardBalance)
      .field("targetUnit", &C::targetUnit)
      .field("canInteract", &C::canInteract)
      .field("interacting", &C::interacting)
      .op("InteractWithTargetUnit", &C::InteractWithTargetUnit);
}

void InitializeInSceneAds::on_start() {
  if (!GameCamera) GameCamera = Camera::main();
  AdKit& kit = AdKit::of(engine());
  kit.set_main_camera(GameCamera.get());
  kit.initialize_in_scene(AdKit::Segment::Unknown, AdKit::Segment::Unknown);
}

void InitializeInSceneAds::describe(TypeBuilder<InitializeInSceneAds>& t) {
  t.field("GameCamera", &InitializeInSceneAds::GameCamera);
}

void inSceneAdControl::on_start() {
  AdKit& kit = AdKit::of(engine());
  kit.initialize_in_scene(AdKit::Segment::Unknown, AdKit::Segment::Unknown);
  cam = Camera::main();
  kit.set_main_camera(cam.get());
}

void inSceneAdControl::on_frame() {
  Camera* main = Camera::main();
  // The kit is called only when the main camera is a different object from the remembered one.
  if (main == cam.get()) return;
  cam = main;
  AdKit::of(engine()).set_main_camera(main);
}

void inSceneAdControl::describe(TypeBuilder<inSceneAdControl>& t) {
  t.field("cam", &inSceneAdControl::cam);
}

}  // namespace gw
