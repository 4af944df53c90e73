#pragma once
// Where the mobile ads kit's formats are shown: a banner at the top of the screen, an
// interstitial kept loaded and shown on request, and a rewarded video that pays money through the
// money component. The unit ids are build settings: "ads.banner", "ads.interstitial",
// "ads.rewarded" (assets/build_settings.json); a missing one is reported once and that format is
// then not shown.
#include <string>

#include "engine/kits/ads.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "game/garage/t_money.h"

namespace gw {

// The banner belongs to the scene that shows it: it is hidden when that scene is left (the kit
// keeps banner views across loads, and one left showing would cover the next scene's title).
class banner : public Component {
 public:
  static constexpr const char* kUnit = "ads.banner";

  void on_start() override;
  void on_destroy() override;
  void bannerkapat();
  void bannerac();

  static void describe(TypeBuilder<banner>& t);

 private:
  BannerView* reklamObjesi = nullptr;  // the kit owns it; valid while `kit` lives
  Ref<AdKit> kit;
};

class ReklamInterstitial : public Component {
 public:
  static constexpr const char* kUnit = "ads.interstitial";

  void on_start() override;
  // Loads a fresh interstitial; also the handler of its closed event.
  void YeniReklamAl();
  // true: shows the interstitial as soon as one is loaded. A request while one is already
  // waiting adds nothing: one request, at most one interstitial.
  void ReklamAc(bool goster);

  const FullScreenAd* ad() const { return reklamObjesi; }
  static void describe(TypeBuilder<ReklamInterstitial>& t);

 private:
  FullScreenAd* reklamObjesi = nullptr;  // the current interstitial, replaced on every reload
};

class odullupara : public Component {
 public:
  static constexpr const char* kUnit = "ads.rewarded";

  Ref<T_Money> parasistem;  // pays the reward; empty: T_Money::instance

  void on_start() override;
  void YeniReklamAl();
  void ac();
  // The earned event: 500 through bir(), whatever the kit's reward says.
  void OyuncuyuOdullendir(const AdReward& reward);

  const FullScreenAd* ad() const { return reklamObjesi; }
  static void describe(TypeBuilder<odullupara>& t);

 private:
  FullScreenAd* reklamObjesi = nullptr;  // created once at start, reloaded in place
};

}  // namespace gw
