#pragma once
// Shows the level object picked by the stored "TruckLevelID" and reports the level start.
//
// A stored index past the last level (the player continued after the last one) shows the last
// level and a negative one the first, so that entering the site never shows an empty level; the
// report names the level shown.
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class LevelLoader : public Component {
 public:
  std::vector<Ref<Node>> Levels;  // the level objects, in level order (0-based index)

  void on_start() override;

  // The index shown at start (-1 before, or with no levels).
  int shown() const { return shown_; }
  int level_count() const { return static_cast<int>(Levels.size()); }

  static void describe(TypeBuilder<LevelLoader>& t);

 private:
  int shown_ = -1;
};

}  // namespace gw
