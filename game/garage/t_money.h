#pragma once
// The money balance on screen and its fixed rewards and costs. The balance lives in the store
// under `totalMoneyKey` ("Coins"); `totalMoney` is a copy refreshed every frame for the label and
// for the shops that read it. Every change reads the stored balance fresh and saturates at the
// 32-bit limits, so a reward paid earlier in the same frame is never lost and nothing wraps.
#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class T_Money : public Component {
 public:
  int totalMoney = 0;                   // the balance as last read from the store
  std::string totalMoneyKey = "Coins";  // the store key of the balance
  Ref<UiText> paras;                    // shows the random reward's amount
  Ref<UiText> totalMoneyText;           // the money label, "1,400 $"
  Ref<Node> showOfferWindow;            // the offer panel the shop shows when money is short
  Ref<SoundSource> audioSource;         // the source on this object, found at start
  ClipRef buyClip;                      // purchase sound
  ClipRef errorClip;                    // refused purchase sound
  static Ref<T_Money> instance;         // the money component of the scene started last
  int paraverla = 0;                    // the random reward, 1000 to 1999, drawn at start

  static constexpr int kDevMoney = 1000000;  // the E key's gift, development builds only

  void on_start() override;
  void on_frame() override;

  // Rewards and costs (buttons; `bir` also pays the rewarded ad).
  void bir();
  void deneme();
  void rastgelepara();
  void boya();
  void kazass();
  void hgspara();
  void gunluk();
  void rastgele();
  void elli();
  void yuzellsssssi();

  int GetMoney() const { return totalMoney; }
  // Both add `value` (negative spends) to the stored balance, read fresh, and redraw.
  void SetMoney(int value);
  void ChangeMoney(int value);
  void UpdateDisplay();
  // 0: the purchase sound; any other id: the error sound.
  void PlayAudio(int id);

  static void describe(TypeBuilder<T_Money>& t);

 private:
  int add(long long amount);  // the stored balance + amount; returns the new one
  bool charge(int price);     // takes price if the stored balance holds it
};

}  // namespace gw
