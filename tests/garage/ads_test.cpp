#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/kits/ads.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/garage/t_money.h"
#include "game/services/ad_placements.h"
#include "game/services/in_scene_ads.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// A scene with the ad unit ids set, a money component on 1000 and the kit loading in 0.5 s and
// playing rewarded videos for 5 s.
struct AdRig : MenuRig {
  T_Money* money = nullptr;
  AdKit* kit = nullptr;

  AdRig() {
    BuildSettings& b = engine->services().build_settings();
    b.set("ads.banner", "b-unit");
    b.set("ads.interstitial", "i-unit");
    b.set("ads.rewarded", "r-unit");
    store("Coins", 1000);
    money = node("Money")->add<T_Money>();
    kit = &AdKit::of(*engine);
    frame();
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(Ads, BannerLoadsShowsAndHides) {
  AdRig r;
  auto* b = r.node("Ads")->add<banner>();
  r.frame();
  EXPECT_FALSE(state(*b, "visible").get<bool>());
  r.seconds(0.6f);
  EXPECT_TRUE(state(*b, "visible").get<bool>());
  EXPECT_TRUE(r.engine->find_path("AdKit/Canvas/Banner")->active_self());
  b->bannerkapat();
  EXPECT_TRUE(log().contains("banner kapandı"));
  r.frame();
  EXPECT_FALSE(r.engine->find_path("AdKit/Canvas/Banner")->active_self());
  b->bannerac();
  EXPECT_TRUE(state(*b, "visible").get<bool>());
  // The scene that showed it is left: the kit, kept across loads, shows no banner any more.
  r.engine->destroy_now(b->node());
  r.frame();
  EXPECT_FALSE(r.engine->find_path("AdKit/Canvas/Banner")->active_self());
}

TEST(Ads, OneRequestShowsAtMostOneInterstitialAndACloseLoadsTheNext) {
  AdRig r;
  auto* ads = r.node("Ads")->add<ReklamInterstitial>();
  r.frame();
  log().clear();
  ads->ReklamAc(false);
  EXPECT_EQ(log().count(), 0u);
  EXPECT_FALSE(state(*ads, "waiting").get<bool>());
  // Three taps before the first load is done: one card.
  ads->ReklamAc(true);
  ads->ReklamAc(true);
  ads->ReklamAc(true);
  EXPECT_TRUE(log().contains("Çalıştı"));
  const FullScreenAd* first = ads->ad();
  r.seconds(0.6f);
  ASSERT_NE(r.kit->showing(), nullptr);
  EXPECT_EQ(first->shows(), 1);
  r.kit->close();
  EXPECT_EQ(r.kit->showing(), nullptr);
  // The closed one is replaced by a fresh one, loading; no request is left over.
  const FullScreenAd* second = ads->ad();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->state(), FullScreenAd::State::Loading);
  r.seconds(1);
  EXPECT_EQ(r.kit->showing(), nullptr);
  ads->ReklamAc(true);  // loaded: shown in this very call
  EXPECT_EQ(r.kit->showing(), second);
}

TEST(Ads, RewardedVideoPaysFiveHundredOnceWhenEarned) {
  AdRig r;
  r.kit->reward.amount = 25;  // ignored: the reward is always 500
  auto* video = r.node("Ads")->add<odullupara>();
  video->parasistem = r.money;
  r.seconds(0.6f);
  ASSERT_TRUE(state(*video, "loaded").get<bool>());
  video->ac();
  EXPECT_TRUE(log().contains("sistem geldi"));
  r.seconds(4.5f);
  EXPECT_EQ(r.stored("Coins"), 1000);  // not yet earned
  r.seconds(1);
  EXPECT_EQ(r.stored("Coins"), 1500);
  r.seconds(3);  // the card stays open; nothing more is paid
  r.kit->finish();
  EXPECT_EQ(r.stored("Coins"), 1500);
  r.kit->close();
  EXPECT_EQ(video->ad()->state(), FullScreenAd::State::Loading);  // reloaded in place
  // Closed early: nothing paid.
  r.seconds(0.6f);
  video->ac();
  r.seconds(2);
  r.kit->close();
  EXPECT_EQ(r.stored("Coins"), 1500);
  // Not loaded: the kit shows nothing.
  video->ac();
  EXPECT_EQ(r.kit->showing(), nullptr);
}

TEST(Ads, RewardWithoutAMoneyReferencePaysTheScenesMoneyOrNothing) {
  AdRig r;
  auto* video = r.node("Ads")->add<odullupara>();
  r.seconds(0.6f);
  video->ac();
  r.kit->finish();
  EXPECT_EQ(r.stored("Coins"), 1500);
  r.kit->close();
  r.engine->destroy_now(*r.money);
  r.seconds(0.6f);
  video->ac();
  r.kit->finish();  // no money component at all: a warning, no crash
  EXPECT_EQ(r.stored("Coins"), 1500);
  EXPECT_TRUE(log().contains("the reward is not paid"));
}

TEST(Ads, MissingUnitIdIsReportedAndShowsNothing) {
  MenuRig r;
  auto* video = r.node("Ads")->add<odullupara>();
  r.frame();
  EXPECT_TRUE(log().contains("\"ads.rewarded\" is missing"));
  video->ac();
  EXPECT_EQ(video->ad(), nullptr);
}

// Two in-scene units and the reward counter aimed at the first.
struct InSceneRig : AdRig {
  InSceneAdUnit* board = node("Board")->add<InSceneAdUnit>();
  InSceneAdUnit* other = node("Other")->add<InSceneAdUnit>();
  UiText* label = node("Label")->add<UiText>();
  RewardedInMenu* rewards = nullptr;
  InSceneRig() {
    rewards = node("Rewards")->add<RewardedInMenu>();
    rewards->targetUnit = board;
    rewards->rewardText = label;
    frame();
  }
  bool can() const { return state(*rewards, "canInteract").get<bool>(); }
};

TEST(Ads, OnlyTheTargetsActivationAndDeactivationSwitchInteraction) {
  InSceneRig r;
  EXPECT_TRUE(r.can());  // the target was active at start
  struct Step {
    InSceneAdUnit* unit;
    bool enable;
    bool can;
  };
  const std::vector<Step> steps = {
      {r.board, false, false}, {r.other, false, false},  // another's going enables nothing
      {r.other, true, false},  {r.board, true, true},
      {r.other, false, true},  // another's going keeps it
      {r.other, true, false},  // another activated: not the target
  };
  for (const Step& s : steps) {
    s.unit->set_enabled(s.enable);
    EXPECT_EQ(r.can(), s.can) << s.unit->unit_name() << " " << s.enable;
  }
}

TEST(Ads, InSceneInteractionPausesPlaysAndCountsTheReward) {
  InSceneRig r;
  log().clear();
  r.rewards->InteractWithTargetUnit();
  EXPECT_TRUE(r.engine->application_paused());
  EXPECT_TRUE(log().contains("Reward Ad was opened."));
  EXPECT_TRUE(state(*r.rewards, "interacting").get<bool>());
  r.seconds(5.1f);
  EXPECT_FALSE(r.engine->application_paused());
  EXPECT_TRUE(log().contains("Ad was completed on Board. Add reward: 500"));
  EXPECT_TRUE(log().contains("Reward Ad was closed."));
  EXPECT_FALSE(state(*r.rewards, "interacting").get<bool>());
  EXPECT_EQ(r.rewards->rewardBalance, 500);
  EXPECT_EQ(r.label->text, "500");
  EXPECT_EQ(r.stored("Coins"), 1000);  // a local count, not money
  // Any completed unit counts; a pause while not interacting logs nothing.
  log().clear();
  r.engine->application_pause(true);
  r.engine->application_pause(false);
  EXPECT_FALSE(log().contains("Reward Ad was"));
  r.rewards->OnRewarded(*r.other);
  EXPECT_EQ(r.label->text, "1000");
  // Without interaction allowed, the button does nothing.
  r.board->set_enabled(false);
  r.rewards->InteractWithTargetUnit();
  EXPECT_FALSE(r.engine->application_paused());
}

TEST(Ads, TheInSceneKitIsGivenTheMainCamera) {
  AdRig r;
  Node* a = r.node("CamA");
  a->set_tag("MainCamera");
  Camera* cam_a = a->add<Camera>();
  Node* b = r.node("CamB");
  Camera* cam_b = b->add<Camera>();
  auto* init = r.node("Init")->add<InitializeInSceneAds>();
  r.frame();
  EXPECT_EQ(init->GameCamera.get(), cam_a);  // left empty: the main camera
  EXPECT_EQ(r.kit->main_camera(), cam_a);
  auto* control = r.node("Control")->add<inSceneAdControl>();
  r.frame();
  EXPECT_EQ(r.kit->main_camera(), cam_a);
  // A switch of the main camera reaches the kit in the same frame.
  a->set_tag("Untagged");
  b->set_tag("MainCamera");
  r.frame();
  EXPECT_EQ(r.kit->main_camera(), cam_b);
  EXPECT_EQ(state(*control, "cam").get<std::string>(), "CamB#Camera");
  EXPECT_GE(r.kit->in_scene_initializations(), 2);
}

}  // namespace
}  // namespace gw::test
