#include "game/garage/t_money.h"

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/garage/money_math.h"

namespace gw {

Ref<T_Money> T_Money::instance;

void T_Money::on_start() {
  // 1. The source on this object.
  audioSource = node().get<SoundSource>();
  // 2. The balance.
  totalMoney = engine().store().get(totalMoneyKey);
  // 3. The random reward, 1000 to 1999 inclusive, from the engine's seeded generator.
  paraverla = engine().random().range(1000, 2000);
  // 4. Its label.
  if (UiText* t = paras.get()) t->text = std::to_string(paraverla);
  // 5. The money label; its text keeps room for any balance so that redraws never allocate.
  if (UiText* t = totalMoneyText.get()) t->text.reserve(32);
  UpdateDisplay();
  // 6.
  instance = this;
}

void T_Money::on_frame() {
  // 1. The copy follows the store.
  totalMoney = engine().store().get(totalMoneyKey);
  // 2. The developer shortcut (E is also a machine key: development builds only). The copy
  //    catches up on the next frame.
  if (engine().services().dev_mode() && engine().input().key_down(keys::named("E")))
    add_to_balance(engine().store(), totalMoneyKey, kDevMoney);
  // 3.
  UpdateDisplay();
}

int T_Money::add(long long amount) {
  totalMoney = add_to_balance(engine().store(), totalMoneyKey, amount);
  return totalMoney;
}

bool T_Money::charge(int price) {
  if (engine().store().get(totalMoneyKey) < price) return false;
  add(-static_cast<long long>(price));
  return true;
}

void T_Money::bir() {
  add(500);
  UpdateDisplay();
}

void T_Money::deneme() {}

void T_Money::rastgelepara() {
  add(paraverla);
  engine().store().flush();
}

void T_Money::boya() {
  charge(50);
  UpdateDisplay();  // also when nothing was taken
}

void T_Money::kazass() {
  charge(150);
}

void T_Money::hgspara() {
  charge(150);
}

void T_Money::gunluk() {
  add(500);
}

void T_Money::rastgele() {
  add(2000);
}

void T_Money::elli() {
  add(250);
}

void T_Money::yuzellsssssi() {
  add(150000);
}

void T_Money::SetMoney(int value) {
  // From the stored balance rather than the copy, which may predate a change made this frame.
  totalMoney = saturating_add(engine().store().get(totalMoneyKey), value);
  UpdateDisplay();
  engine().store().set(totalMoneyKey, totalMoney);
}

void T_Money::ChangeMoney(int value) {
  SetMoney(value);
}

void T_Money::UpdateDisplay() {
  UiText* label = totalMoneyText.get();
  if (!label) return;
  char buf[24];
  std::size_t n = format_money(totalMoney, buf, sizeof buf - 2);
  buf[n++] = ' ';
  buf[n++] = '$';
  label->text.assign(buf, n);
}

void T_Money::PlayAudio(int id) {
  SoundSource* source = audioSource.get();
  if (!source) return;
  ClipRef clip = id == 0 ? buyClip : errorClip;
  if (clip) source->play_one_shot(std::move(clip));
}

void T_Money::describe(TypeBuilder<T_Money>& t) {
  using C = T_Money;
  t.field("totalMoney", &C::totalMoney)
      .field("totalMoneyKey", &C::totalMoneyKey)
      .field("paras", &C::paras)
      .field("totalMoneyText", &C::totalMoneyText)
      .field("showOfferWindow", &C::showOfferWindow)
      .field("audioSource", &C::audioSource)
      .field("buyClip", &C::buyClip)
      .field("errorClip", &C::errorClip)
      .field("paraverla", &C::paraverla)
      .state("instance", [](const C& c) { return C::instance.get() == &c; })
      .op("bir", &C::bir)
      .op("deneme", &C::deneme)
      .op("rastgelepara", &C::rastgelepara)
      .op("boya", &C::boya)
      .op("kazass", &C::kazass)
      .op("hgspara", &C::hgspara)
      .op("gunluk", &C::gunluk)
      .op("rastgele", &C::rastgele)
      .op("elli", &C::elli)
      .op("yuzellsssssi", &C::yuzellsssssi)
      .op("SetMoney", &C::SetMoney)
      .op("ChangeMoney", &C::ChangeMoney)
      .op("UpdateDisplay", &C::UpdateDisplay)
      .op("PlayAudio", &C::PlayAudio);
}

}  // namespace gw
