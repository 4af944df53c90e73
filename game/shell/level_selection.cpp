/*
 * Draws the level buttons from saved progress and starts the level picked. Refresh and Choose each
 * read the unlock limit from the store when called, so a choice is checked against current
 * progress and not against what the labels last showed.
 */
#include "game/shell/level_selection.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/store/save_store.h"
#include "game/shell/main_menu.h"
#include "game/shell/success.h"

namespace gw {

int stars_of(int stored) {
  return stored >= 1 && stored <= 3 ? stored : 0;
}

void LevelSelection::Refresh() {
  const SaveStore& store = engine().store();
  const int unlocked = store.get("TruckLevelNum");
  const Success* success = Success::instance();
  // The -1 used when there is no success screen equals no button index, so only the stored
  // progress then counts as won.
  const int won_here = success ? success->won_level() : -1;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    UiButton* b = buttons[i].get();
    if (!b) continue;
    const int index = static_cast<int>(i);
    std::string label = "Level " + std::to_string(index + 1);
    if (index > unlocked) {
      label += "  locked";
      b->interactable = false;
    } else {
      // With 3 stored as unlocked, levels 0 to 2 show stars, and level 3 does so only if won_here
      // is 3.
      const bool won = index < unlocked || index == won_here;
      const int stars = won ? stars_of(store.get("Star" + std::to_string(index))) : 0;
      if (stars > 0) label += "  " + std::string(static_cast<std::size_t>(stars), '*');
      b->interactable = true;
    }
    b->label = label;
  }
}

void LevelSelection::Choose(int index) {
  SaveStore& store = engine().store();
  // Without buttons the stored limit alone bounds the index from above.
  if (index < 0 || index > store.get("TruckLevelNum") ||
      (!buttons.empty() && index >= static_cast<int>(buttons.size()))) {
    log().info("LevelSelection: level " + std::to_string(index + 1) + " is locked");
    return;
  }
  // Stored before the load is requested, because LevelLoader reads this key when it starts.
  store.set("TruckLevelID", index);
  engine().load_scene(site_of_vehicle(store.get("TruckID")));
}

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
  t.field("buttons", &LevelSelection::buttons)
      .op("Refresh", &LevelSelection::Refresh)
      .op("Choose", &LevelSelection::Choose);
}

}  // namespace gw
