/*
 * Copies stored numbers into text labels and a slider. LoadState rereads the store on each call
 * and handles the experience last, because its label shows the bar's value and not the stored
 * number. A widget that is not set is skipped.
 */
#include "game/shell/statistics.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/compat.h"
#include "engine/scene/engine.h"
#include "engine/store/save_store.h"

namespace gw {

void Statistics::LoadState() {
  const SaveStore& store = engine().store();
  // 1. The counters, as decimal text.
  const std::pair<Ref<UiText>*, const char*> counters[] = {{&TotalPassed, "TotalPassed"},
                                                           {&TotalFailed, "TotalFailed"},
                                                           {&PassedLevels, "PassedLevels"},
                                                           {&TotalCollisions, "TotalCollisions"}};
  for (const auto& [label, key] : counters)
    if (*label) (*label)->text = std::to_string(store.get(key));
  // 2. The money, without digit grouping.
  if (TotalScores) TotalScores->text = std::to_string(store.get("Coins")) + " $";
  // The experience label takes its text from the bar, so without a bar it is left unchanged too.
  if (!levelXP) return;
  // 3. The experience, kept between 0 and the bar's maximum.
  const float xp = static_cast<float>(store.get("LevelXP"));
  // A negative maximum is raised to 0 because clamp needs ordered bounds. A stored 1200 with a
  // maximum of 1000 sets 1000.
  levelXP->set_value(std::clamp(xp, 0.0f, std::max(0.0f, levelXP->max_value)));
  // 4. The bar's value as the shortest decimal text.
  if (levelXpTXT) {
    char buf[32];
    auto [end, ec] = real_to_chars(buf, buf + sizeof buf, levelXP->value());
    // The length comes from the end pointer, and a failed conversion gives an empty label.
    levelXpTXT->text.assign(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  }
}

void Statistics::describe(TypeBuilder<Statistics>& t) {
  t.field("TotalPassed", &Statistics::TotalPassed)
      .field("TotalFailed", &Statistics::TotalFailed)
      .field("PassedLevels", &Statistics::PassedLevels)
      .field("TotalCollisions", &Statistics::TotalCollisions)
      .field("TotalScores", &Statistics::TotalScores)
      .field("levelXpTXT", &Statistics::levelXpTXT)
      .field("levelXP", &Statistics::levelXP)
      .op("LoadState", &Statistics::LoadState);
}

}  // namespace gw
