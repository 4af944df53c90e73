#pragma once
// The level selection panel of a site: one button per level. Levels 0 to the stored
// "TruckLevelNum" are unlocked; each button shows its level number and, for a level that has been
// won, the stars stored under "Star" + index (3, 2 or 1 stars; any other value none). A level is
// won when it lies below "TruckLevelNum" or the scene's success screen paid for it; the level
// just unlocked shows none (Continue stores 3 under it before it is played). Choosing an unlocked
// level sets "TruckLevelID" and loads the site of the chosen vehicle ("insaat 1" when "TruckID" is
// 1, else "insaat"); a locked one does nothing.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class LevelSelection : public Component {
 public:
  std::vector<Ref<UiButton>> buttons;  // button i chooses level index i

  void on_enable() override { Refresh(); }

  // Relabels the buttons from the store ("Level 2  **", "Level 5  locked").
  void Refresh();
  // Plays level `index` when it is unlocked.
  void Choose(int index);

  static void describe(TypeBuilder<LevelSelection>& t);
};

// The stars a stored "Star" value shows: 3, 2 or 1; 0 for any other value.
int stars_of(int stored);

}  // namespace gw
