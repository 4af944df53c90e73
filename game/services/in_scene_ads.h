#pragma once
// The in-scene ads: `RewardedInMenu` lets the player watch one unit's ad and counts a local
// reward per completed ad; `InitializeInSceneAds` and `inSceneAdControl` start the in-scene kit
// and keep it told which camera renders the scene.
#include "engine/kits/ads.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class RewardedInMenu : public Component {
 public:
  static constexpr int YOUR_REWARD = 500;  // per completed in-scene ad
  Ref<UiText> rewardText;                  // shows rewardBalance
  int rewardBalance = 0;                   // counted in this scene only, not stored
  Ref<InSceneAdUnit> targetUnit;           // the unit the player may interact with

  void on_start() override;
  void on_destroy() override;
  void on_application_pause(bool paused) override;

  void OnRewarded(InSceneAdUnit& unit);
  void OnUnitActivated(InSceneAdUnit& unit);
  // Only the target's deactivation ends interaction; another unit's going changes nothing.
  void OnUnitDeactivated(InSceneAdUnit& unit);
  void InteractWithTargetUnit();

  static void describe(TypeBuilder<RewardedInMenu>& t);

 private:
  bool canInteract = false;  // the target unit is active
  bool interacting = false;  // its ad is playing
  bool subscribed_ = false;
};

class InitializeInSceneAds : public Component {
 public:
  Ref<Camera> GameCamera;  // empty: the main camera
  void on_start() override;
  static void describe(TypeBuilder<InitializeInSceneAds>& t);
};

class inSceneAdControl : public Component {
 public:
  void on_start() override;
  // A new main camera (a vehicle or camera switch) is handed to the kit in the same frame.
  void on_frame() override;
  static void describe(TypeBuilder<inSceneAdControl>& t);

 private:
  Ref<Camera> cam;  // the camera last given to the kit
};

}  // namespace gw
