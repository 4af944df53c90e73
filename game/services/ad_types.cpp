// Registration of the ad placements and the local ad kits they use.
#include "engine/kits/ads.h"
#include "engine/serial/registry.h"
#include "game/services/ad_placements.h"
#include "game/services/in_scene_ads.h"

namespace gw {

void register_ad_types(Registry& r) {
  register_ad_kit_types(r);
  r.add<banner>("banner");
  r.add<ReklamInterstitial>("ReklamInterstitial");
  r.add<odullupara>("odullupara");
  r.add<RewardedInMenu>("RewardedInMenu");
  r.add<InitializeInSceneAds>("InitializeInSceneAds");
  r.add<inSceneAdControl>("inSceneAdControl");
}

}  // namespace gw
