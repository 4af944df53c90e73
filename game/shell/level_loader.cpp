/*
 * Turns the stored level index into one visible level and a start report, and works out what a win
 * pays. on_start hides everything before showing the chosen level, so one left active in the scene
 * cannot stay visible beside it. The pay and star queries take any index and read their tables
 * through one bounds-checked helper, so they do not depend on on_start having run.
 */
#include "game/shell/level_loader.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/services/analytics_control.h"

namespace gw {

void LevelLoader::on_start() {
  // 1. Hide every level, first to last.
  for (const Ref<Node>& level : Levels)
    if (level) level->set_active(false);
  // With no levels the clamp below would produce index -1, so this leaves shown_ at -1 and sends
  // no report.
  if (Levels.empty()) return;
  // 2. The stored index, kept inside the list.
  const int stored = engine().store().get("TruckLevelID");
  int index = stored;
  // With 5 levels and a stored 5, index becomes 4 and the log names level 5; the store itself
  // keeps 5.
  if (index >= level_count()) {
    index = level_count() - 1;
    log().info("LevelLoader: stored level index " + std::to_string(stored) +
               " is past the last level; showing level " + std::to_string(index + 1));
  } else if (index < 0) {
    index = 0;
  }
  shown_ = index;
  if (Levels[static_cast<std::size_t>(index)])
    Levels[static_cast<std::size_t>(index)]->set_active(true);
  // 3. The start report.
  if (analyticsControl* a = analyticsControl::instance())
    a->sendStartLevel(index + 1);
  else
    log().warning("LevelLoader: no analytics component; level " + std::to_string(index + 1) +
                  " start is not reported");
}

namespace {

template <class T>
T entry(const std::vector<T>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return T{};
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

int LevelLoader::reward_of(int index) const {
  return entry(reward, index);
}

int LevelLoader::xp_of(int index) const {
  return entry(rewardXP, index);
}

int LevelLoader::stars_for(int index, float seconds) const {
  const float par = entry(parTime, index);
  // Must come before the comparisons, or a par of 0 would give 3 stars at 0 seconds. With a par of
  // 60, 60 seconds earns 3 stars, 120 earns 2 and 121 earns 1.
  if (par <= 0) return 1;
  if (seconds <= par) return 3;
  if (seconds <= 2 * par) return 2;
  return 1;
}

void LevelLoader::describe(TypeBuilder<LevelLoader>& t) {
  t.field("Levels", &LevelLoader::Levels)
      .field("reward", &LevelLoader::reward)
      .field("rewardXP", &LevelLoader::rewardXP)
      .field("parTime", &LevelLoader::parTime)
      .state("shown", [](const LevelLoader& l) { return l.shown_; });
}

}  // namespace gw
