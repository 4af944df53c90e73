/*
 * Checks the money component against the stored balance: each test sets "Coins", lets the
 * component start, calls its reward, cost or change methods and compares the store, the
 * component's copy and the label. The store holds the true balance. Some methods redraw the label
 * at once and others leave it to the refresh in the next frame, so where a frame() stands decides
 * which text is expected. Sums are clipped to the 32-bit range instead of wrapping.
 */
#include <climits>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/garage/money_math.h"
#include "game/garage/t_money.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// A money component with its label, reward label and sound, on a balance set before it starts.
struct MoneyRig : MenuRig {
  Node* canvas = node("Canvas");
  UiText* label = node("Money", canvas)->add<UiText>();
  UiText* reward = node("Reward", canvas)->add<UiText>();
  Node* holder = node("T_Money");
  SoundSource* sound = holder->add<SoundSource>();
  T_Money* money = nullptr;

  // The seed goes to the engine and decides the random reward. The balance must be stored before
  // frame(), since that frame draws the first label the tests compare with.
  explicit MoneyRig(int balance, std::uint64_t seed = 7) : MenuRig("giris", seed) {
    store("Coins", balance);
    money = holder->add<T_Money>();
    money->totalMoneyText = label;
    money->paras = reward;
    money->buyClip = clip_named("click");
    money->errorClip = clip_named("beep");
    frame();
  }
};

TEST(Money, LabelFormat) {
  struct Case {
    int balance;
    const char* text;
  };
  // Thousands are grouped with commas from 1,000 upwards. Negative balances are written without
  // grouping, as the INT_MIN row shows.
  const std::vector<Case> cases = {
      {0, "0 $"},
      {50, "50 $"},
      {51, "51 $"},
      {-20, "-20 $"},
      {999, "999 $"},
      {1000, "1,000 $"},
      {1400, "1,400 $"},
      {1500000, "1,500,000 $"},
      {INT_MAX, "2,147,483,647 $"},
      {INT_MIN, "-2147483648 $"},
  };
  for (const Case& c : cases) {
    MoneyRig r(c.balance);
    EXPECT_EQ(r.label->text, c.text) << c.balance;
    EXPECT_EQ(r.money->GetMoney(), c.balance);
  }
}

TEST(Money, RewardsAndCostsChangeTheStoredBalance) {
  struct Case {
    const char* name;
    void (T_Money::*op)();
    int before, after;
    const char* label;  // the label right after the call, before any frame
  };
  // Costs are taken only when the balance covers them, and the exact price is enough: boya takes
  // 50 from 50 but nothing from 49, kazass 150 from 150 but nothing from 149. The label column
  // tells which methods redraw at once: bir and boya do, while gunluk still shows "0 $" with 500
  // stored.
  const std::vector<Case> cases = {
      {"bir", &T_Money::bir, 1400, 1900, "1,900 $"},
      {"deneme", &T_Money::deneme, 1400, 1400, "1,400 $"},
      {"boya short", &T_Money::boya, 49, 49, "49 $"},
      {"boya exact", &T_Money::boya, 50, 0, "0 $"},
      {"kazass short", &T_Money::kazass, 149, 149, "149 $"},
      {"kazass exact", &T_Money::kazass, 150, 0, "150 $"},  // no redraw until the next frame
      {"hgspara short", &T_Money::hgspara, 149, 149, "149 $"},
      {"hgspara", &T_Money::hgspara, 1400, 1250, "1,400 $"},
      {"gunluk", &T_Money::gunluk, 0, 500, "0 $"},
      {"rastgele", &T_Money::rastgele, 0, 2000, "0 $"},
      {"elli", &T_Money::elli, 0, 250, "0 $"},
      {"yuzellsssssi", &T_Money::yuzellsssssi, 0, 150000, "0 $"},
  };
  for (const Case& c : cases) {
    MoneyRig r(c.before);
    (r.money->*c.op)();
    EXPECT_EQ(r.stored("Coins"), c.after) << c.name;
    EXPECT_EQ(r.label->text, c.label) << c.name;
    r.frame();  // the refresh shows every change
    // A second component started on the expected balance supplies the expected text. After "kazass
    // exact" the label has to go from "150 $" to the "0 $" this one shows.
    MoneyRig shown(c.after);
    EXPECT_EQ(r.label->text, shown.label->text) << c.name;
  }
}

TEST(Money, ChangeMoneySpendsAndRedraws) {
  MoneyRig r(1400);
  r.money->ChangeMoney(-300);
  EXPECT_EQ(r.stored("Coins"), 1100);
  EXPECT_EQ(r.money->GetMoney(), 1100);
  EXPECT_EQ(r.label->text, "1,100 $");
  // SetMoney adds its argument to the balance and doesn't replace it: 1100 - 1200 = -100.
  r.money->SetMoney(-1200);  // no balance check: it may go below zero
  EXPECT_EQ(r.stored("Coins"), -100);
  EXPECT_EQ(r.label->text, "-100 $");
}

TEST(Money, AChangeReadsTheStoredBalanceFresh) {
  // A reward paid earlier in the same frame is not lost by a later purchase from the copy.
  MoneyRig r(1400);
  r.money->bir();
  r.store("Coins", r.stored("Coins") + 100);  // another component pays too
  // 1400 + 500 + 100 - 300 = 1700. Working from the component's own copy would lose the 100 paid
  // straight into the store.
  r.money->ChangeMoney(-300);
  EXPECT_EQ(r.stored("Coins"), 1700);
  // A balance changed in the store shows from the next frame.
  r.store("Coins", 77);
  EXPECT_EQ(r.label->text, "1,700 $");
  r.frame();
  EXPECT_EQ(r.label->text, "77 $");
  EXPECT_EQ(r.money->GetMoney(), 77);
}

TEST(Money, SumsSaturateAtTheThirtyTwoBitLimits) {
  // Only 100 is left below the limit, so the 500 from bir must be clipped.
  MoneyRig r(INT_MAX - 100);
  r.money->bir();
  EXPECT_EQ(r.stored("Coins"), INT_MAX);
  r.money->yuzellsssssi();
  EXPECT_EQ(r.stored("Coins"), INT_MAX);
  r.money->ChangeMoney(INT_MAX);
  EXPECT_EQ(r.stored("Coins"), INT_MAX);
  EXPECT_EQ(r.label->text, "2,147,483,647 $");
  // INT_MAX + INT_MIN is exactly -1 and needs no clipping. The second call would go far below the
  // range and stops at INT_MIN.
  r.money->ChangeMoney(INT_MIN);
  EXPECT_EQ(r.stored("Coins"), -1);
  r.money->ChangeMoney(INT_MIN);
  EXPECT_EQ(r.stored("Coins"), INT_MIN);
  EXPECT_EQ(saturating_add(INT_MIN, -1), INT_MIN);
  // The second argument is 64 bits wide, so amounts beyond the 32-bit range arrive whole and only
  // the result is clipped.
  EXPECT_EQ(saturating_add(0, 1LL << 40), INT_MAX);
  EXPECT_EQ(saturating_add(INT_MAX, INT64_MIN), INT_MIN);
}

TEST(Money, RandomRewardIsDrawnOncePerSceneFromTheSeed) {
  // Two engines with the same seed must draw the same amount, here from 1000 to 1999.
  MoneyRig a(0, 11), b(0, 11);
  EXPECT_EQ(a.money->paraverla, b.money->paraverla);
  EXPECT_GE(a.money->paraverla, 1000);
  EXPECT_LE(a.money->paraverla, 1999);
  EXPECT_EQ(a.reward->text, std::to_string(a.money->paraverla));
  a.money->rastgelepara();
  a.money->rastgelepara();  // the same amount twice
  EXPECT_EQ(a.stored("Coins"), 2 * a.money->paraverla);
  bool differs = false;
  // Two seeds may draw the same amount by chance, so up to seven are tried and the loop stops at
  // the first difference.
  for (std::uint64_t seed = 1; seed < 8 && !differs; ++seed)
    differs = MoneyRig(0, seed).money->paraverla != a.money->paraverla;
  EXPECT_TRUE(differs);
}

TEST(Money, PurchaseAndErrorSounds) {
  MoneyRig r(0);
  // The rig never assigns audioSource, so this also shows that the component finds the source on
  // its own node. Index 0 plays the purchase clip and 2 the error clip.
  r.money->PlayAudio(0);
  ASSERT_EQ(r.sound->one_shots().size(), 1u);
  EXPECT_EQ(r.sound->one_shots().back().clip, r.money->buyClip);
  r.money->PlayAudio(2);
  ASSERT_EQ(r.sound->one_shots().size(), 2u);
  EXPECT_EQ(r.sound->one_shots().back().clip, r.money->errorClip);
  r.money->audioSource = nullptr;
  r.money->PlayAudio(0);  // no source: nothing, no crash
  EXPECT_EQ(r.sound->one_shot_count(), 2);
}

TEST(Money, InstanceIsTheStartedComponentAndReadsEmptyOnceGone) {
  MoneyRig r(0);
  EXPECT_EQ(T_Money::instance.get(), r.money);
  // The static reference must notice the destruction by itself; a plain pointer would be left
  // dangling here.
  r.engine->destroy_now(*r.holder);
  EXPECT_EQ(T_Money::instance.get(), nullptr);
}

TEST(Money, DeveloperKeyOnlyInADevelopmentBuild) {
  for (bool dev : {false, true}) {
    MoneyRig r(1400);
    r.engine->services().set_dev_mode(dev);
    r.tap("E");
    r.frame();
    EXPECT_EQ(r.stored("Coins"), dev ? 1001400 : 1400) << dev;
    // The key is up again in this frame, so the million is added once and the component's copy
    // agrees with the store.
    r.frame();
    EXPECT_EQ(r.money->GetMoney(), dev ? 1001400 : 1400) << dev;
  }
}

}  // namespace
}  // namespace gw::test
