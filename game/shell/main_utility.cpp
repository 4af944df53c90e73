#include "game/shell/main_utility.h"

#include <string>

#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"

namespace gw {

void MainUtility::on_create() {
  // 1. The screen resolution, full screen.
  engine().services().set_resolution(xx, yy, true);
  // 2. The main camera's aspect ratio. Cameras are enabled after this component is created, so
  //    it is found by its tag rather than among the enabled cameras.
  if (Node* n = engine().find_tag("MainCamera"))
    if (auto* cam = n->get<Camera>()) cam->aspect = kAspect;
  // 3. Defaults once.
  if (engine().store().get("FirstRun") == 3) return;
  write_first_run_defaults();
}

void MainUtility::write_first_run_defaults() {
  SaveStore& s = engine().store();
  // 4. In this order.
  s.set("FirstRun", 3);
  s.set("CarLevelNum", 1);
  s.set("BusLevelNum", 1);
  s.set("TruckLevelNum", 0);
  s.set("TruckColor0", 0);
  s.set("TruckColor1", 1);
  s.set("AmbientSound", 3);
  s.set("Sea", 3);
  s.set("Car0", 3);
  s.set("Bus0", 3);
  s.set("Truck0", 3);
  s.set("Coins", startingScore);
  s.set("LevelXP", 1);
  // 5. Item 0 of every accessory kind for car ids 0 to 9.
  for (int n = 0; n <= 9; ++n) {
    const std::string id = std::to_string(n);
    for (const char* kind : {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"}) s.set(id + kind, 3);
  }
  // Not flushed here: the defaults reach the disk with the next flush (scene change, quit).
}

void MainUtility::describe(TypeBuilder<MainUtility>& t) {
  t.field("muzik", &MainUtility::muzik)
      .field("ayar", &MainUtility::ayar)
      .field("Loading", &MainUtility::Loading)
      .field("exitMenu", &MainUtility::exitMenu)
      .field("startingScore", &MainUtility::startingScore)
      .field("xx", &MainUtility::xx)
      .field("yy", &MainUtility::yy);
}

void register_shell_types(Registry& r) {
  r.add<MainUtility>("MainUtility");
}

}  // namespace gw
