#include "game/services/ad_placements.h"

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/engine.h"

namespace gw {

namespace {

// The unit id of `entry`, or "" (with an error line) when the build settings lack it.
std::string unit_id(Engine& engine, const char* entry, const char* who) {
  const BuildSettings& settings = engine.services().build_settings();
  if (settings.has(entry)) return settings.get(entry);
  log().error(std::string(who) + ": build setting \"" + entry +
              "\" is missing (add it to assets/build_settings.json); no ad is shown");
  return {};
}

}  // namespace

// --- banner ----------------------------------------------------------------------------------

void banner::on_start() {
  AdKit& ads = AdKit::of(engine());
  kit = &ads;
  ads.initialize([] {});
  const std::string unit = unit_id(engine(), kUnit, "banner");
  if (unit.empty()) return;
  reklamObjesi = &ads.create_banner(unit, AdPosition::Top);
  reklamObjesi->load(AdRequest{});
}

void banner::on_destroy() {
  if (kit && reklamObjesi) reklamObjesi->hide();
}

void banner::bannerkapat() {
  if (reklamObjesi) reklamObjesi->hide();
  log().info("banner kapandı");
}

void banner::bannerac() {
  if (reklamObjesi) reklamObjesi->show();
}

void banner::describe(TypeBuilder<banner>& t) {
  t.state("visible", [](const banner& b) { return b.reklamObjesi && b.reklamObjesi->visible(); })
      .op("bannerkapat", &banner::bannerkapat)
      .op("bannerac", &banner::bannerac);
}

// --- interstitial ------------------------------------------------------------------------------

void ReklamInterstitial::on_start() {
  AdKit::of(engine()).initialize([] {});
  YeniReklamAl();
}

void ReklamInterstitial::YeniReklamAl() {
  // 1. The old one goes.
  if (reklamObjesi) reklamObjesi->destroy();
  reklamObjesi = nullptr;
  const std::string unit = unit_id(engine(), kUnit, "ReklamInterstitial");
  if (unit.empty()) return;
  // 2. A new one for the unit.
  reklamObjesi = &AdKit::of(engine()).create_interstitial(unit);
  // 3. Every closed interstitial is replaced by a fresh one.
  reklamObjesi->subscribe_closed(*this, [this] { YeniReklamAl(); });
  // 4.
  reklamObjesi->load(AdRequest{});
}

namespace {

// Shows the component's current interstitial as soon as it is loaded, however long that takes.
// `ad` is the component's own pointer, read afresh each frame (a reload replaces the object).
StagedRoutine show_when_loaded(FullScreenAd* const& ad) {
  for (;;) {
    if (ad && ad->is_loaded()) {
      ad->show();
      co_return;
    }
    co_await next_frame();
  }
}

}  // namespace

void ReklamInterstitial::ReklamAc(bool goster) {
  if (!goster) return;
  log().info("Çalıştı");
  // One request shows at most one interstitial: taps while one waits do not queue more.
  if (routine_running("ReklamiGoster")) return;
  start_routine("ReklamiGoster", show_when_loaded(reklamObjesi));
}

void ReklamInterstitial::describe(TypeBuilder<ReklamInterstitial>& t) {
  t.state("loaded", [](const ReklamInterstitial& r) { return r.ad() && r.ad()->is_loaded(); })
      .state("waiting",
             [](const ReklamInterstitial& r) { return r.routine_running("ReklamiGoster"); })
      .op("YeniReklamAl", &ReklamInterstitial::YeniReklamAl)
      .op("ReklamAc", &ReklamInterstitial::ReklamAc);
}

// --- rewarded video ----------------------------------------------------------------------------

void odullupara::on_start() {
  AdKit& kit = AdKit::of(engine());
  kit.initialize([] {});
  const std::string unit = unit_id(engine(), kUnit, "odullupara");
  if (unit.empty()) return;
  reklamObjesi = &kit.create_rewarded(unit);
  reklamObjesi->subscribe_closed(*this, [this] { YeniReklamAl(); });
  reklamObjesi->subscribe_earned(*this, [this](const AdReward& r) { OyuncuyuOdullendir(r); });
  YeniReklamAl();
}

void odullupara::YeniReklamAl() {
  if (reklamObjesi) reklamObjesi->load(AdRequest{});
}

void odullupara::ac() {
  if (reklamObjesi) reklamObjesi->show();  // no loaded check: the kit decides
  log().info("sistem geldi");
}

void odullupara::OyuncuyuOdullendir(const AdReward&) {
  T_Money* money = parasistem ? parasistem.get() : T_Money::instance.get();
  if (!money) {
    log().warning("odullupara: no money component in the scene; the reward is not paid");
    return;
  }
  money->bir();
}

void odullupara::describe(TypeBuilder<odullupara>& t) {
  t.field("parasistem", &odullupara::parasistem)
      .state("loaded", [](const odullupara& o) { return o.ad() && o.ad()->is_loaded(); })
      .op("YeniReklamAl", &odullupara::YeniReklamAl)
      .op("ac", &odullupara::ac);
}

}  // namespace gw
