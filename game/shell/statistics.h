#pragma once
// The statistics screen: the stored totals, the money and the experience bar.
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class Statistics : public Component {
 public:
  Ref<UiText> TotalPassed;      // shows "TotalPassed"
  Ref<UiText> TotalFailed;      // shows "TotalFailed"
  Ref<UiText> PassedLevels;     // shows "PassedLevels"
  Ref<UiText> TotalCollisions;  // shows "TotalCollisions"
  Ref<UiText> TotalScores;      // shows the money "Coins" as "1400 $"
  Ref<UiText> levelXpTXT;       // shows the experience value as a number
  Ref<UiSlider> levelXP;        // shows "LevelXP" as a bar

  void on_start() override { LoadState(); }
  // Each time the panel opens again the figures are fresh (a win since the last look).
  void on_enable() override { LoadState(); }

  // Fills the labels from the store.
  void LoadState();

  static void describe(TypeBuilder<Statistics>& t);
};

}  // namespace gw
