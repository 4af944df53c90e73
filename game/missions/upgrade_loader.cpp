/*
 * Copies upgrade values into the truck once, at start. on_start() leaves early in scenes without
 * driving or on a node without a DriveController; otherwise it builds the store keys from the
 * vehicle id and lets apply() overwrite one truck value per table.
 */
#include "game/missions/upgrade_loader.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/missions/drive_controller.h"

namespace gw {

namespace {
// table[level] into `out`; a level outside the table changes nothing and is logged.
void apply(const std::vector<float>& table, int level, float& out, const char* what) {
  // Levels count from 0: a table of three entries accepts 0 to 2, and an empty table accepts none.
  if (level >= 0 && static_cast<std::size_t>(level) < table.size()) {
    out = table[static_cast<std::size_t>(level)];
    return;
  }
  log().warning(std::string("UpgradeLoader: stored ") + what + " upgrade " + std::to_string(level) +
                " is outside its table of " + std::to_string(table.size()) + "; kept " +
                std::to_string(out));
}
}  // namespace

void UpgradeLoader::on_start() {
  // 1. Not in the garage or the menus.
  const std::string& scene = engine().active_scene_name();
  if (scene.find("Garage") != std::string::npos) return;
  if (scene.find("Menu") != std::string::npos) return;
  // 2. The truck; 3. its upgrades.
  truck = node().get<DriveController>();
  DriveController* t = truck.get();
  if (!t) return;
  SaveStore& store = engine().store();
  // The id becomes the key's suffix: for id 2, a stored "Engine2" of 1 selects enginePower[1].
  const std::string car = std::to_string(store.get("TruckID"));
  apply(enginePower, store.get("Engine" + car), t->enginePower, "engine");
  apply(maxSpeed, store.get("Speed" + car), t->maxSpeed, "speed");
  apply(brakeUpgrade, store.get("Brake" + car), t->brakePower, "brake");
}

void UpgradeLoader::describe(TypeBuilder<UpgradeLoader>& t) {
  t.field("enginePower", &UpgradeLoader::enginePower)
      .field("maxSpeed", &UpgradeLoader::maxSpeed)
      .field("brakeUpgrade", &UpgradeLoader::brakeUpgrade)
      .field("truck", &UpgradeLoader::truck);
}

}  // namespace gw
