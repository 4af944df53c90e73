// Registration of the level flow's components.
#include "engine/serial/registry.h"
#include "game/shell/level_loader.h"
#include "game/shell/level_selection.h"
#include "game/shell/pause_menu.h"
#include "game/shell/statistics.h"
#include "game/shell/success.h"
#include "game/shell/timer.h"

namespace gw {

// Adds the level flow components to the given registry, each under a string that matches its class
// name; the string is written out separately, so renaming a class does not change it.
void register_level_flow_types(Registry& r) {
  r.add<LevelLoader>("LevelLoader");
  r.add<Timer>("Timer");
  r.add<Success>("Success");
  r.add<Statistics>("Statistics");
  r.add<LevelSelection>("LevelSelection");
  r.add<PauseMenu>("PauseMenu");
}

}  // namespace gw
