#pragma once
// Shows the level object picked by the stored "TruckLevelID" and reports the level start.
//
// A stored index past the last level (the player continued after the last one) shows the last
// level and a negative one the first, so that entering the site never shows an empty level; the
// report names the level shown.
//
// The level data also holds what winning a level pays: `reward` money, `rewardXP` experience and
// the par time `parTime` that rates it (3 stars within par, 2 within twice par, else 1). A level
// past the end of a table pays 0 and has no par (1 star).
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class LevelLoader : public Component {
 public:
  std::vector<Ref<Node>> Levels;  // the level objects, in level order (0-based index)
  std::vector<int> reward;        // money paid for winning level i ("Coins")
  std::vector<int> rewardXP;      // experience added for winning level i ("LevelXP")
  std::vector<float> parTime;     // seconds within which level i earns 3 stars; <= 0: no par

  void on_start() override;

  // The index shown at start (-1 before, or with no levels).
  int shown() const { return shown_; }
  int level_count() const { return static_cast<int>(Levels.size()); }

  // What winning level `index` pays (0 past the end of the table).
  int reward_of(int index) const;
  int xp_of(int index) const;
  // The stars level `index` earns when won in `seconds`: 3 within its par, 2 within twice its
  // par, else 1 (1 for a level with no par).
  int stars_for(int index, float seconds) const;

  static void describe(TypeBuilder<LevelLoader>& t);

 private:
  int shown_ = -1;
};

}  // namespace gw
