#include "game/shell/success.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/shell/level_loader.h"

namespace gw {

Ref<Success> Success::instance_;

void Success::on_start() {
  start_routine("Start", find_manager());
}

StagedRoutine Success::find_manager() {
  instance_ = this;
  // The manager is created in the same scene; by the end of the frame it exists.
  co_await end_of_frame();
  manager = nullptr;
  if (Node* n = engine().find_tag("Manager")) manager = n->get<LevelManagerLink>();
}

void Success::Continue() {
  SaveStore& store = engine().store();
  const int won = store.get("TruckLevelID");
  // 1 and 2. Both increments are unconditional.
  store.set("TruckLevelID", won + 1);
  store.set("TruckLevelNum", store.get("TruckLevelNum") + 1);
  // 3. The reload takes effect at the next frame, so the steps below run in this scene. After
  //    the last level of a site the menu is loaded instead.
  const LevelLoader* loader = engine().find_component<LevelLoader>();
  if (loader && won + 1 >= loader->level_count())
    continued_to_ = "giris";
  else
    continued_to_ = engine().active_scene_name();
  engine().load_scene(continued_to_);
  // 4.
  log().info("levelsuan" + std::to_string(store.get("TruckLevelNum")));
  // 5. The star of the level the player now enters.
  store.set("Star" + std::to_string(store.get("TruckLevelID")), 3);
}

void Success::Retry() {
  engine().load_scene(engine().active_scene_name());
}

void Success::Exit() {
  engine().load_scene("giris");
}

void Success::low() {
  engine().services().set_quality_level(0);
}

void Success::med() {
  engine().services().set_quality_level(1);
}

void Success::highgs() {
  engine().services().set_quality_level(2);
}

void Success::ActiveHelper() {
  // Without a level manager (the crane site) there is nothing to show or hide.
  if (!manager || !manager->Helper) return;
  manager->Helper->set_active(!manager->Helper->active_self());
}

void Success::describe(TypeBuilder<Success>& t) {
  t.field("manager", &Success::manager)
      .field("garageName", &Success::garageName)
      .field("finishler", &Success::finishler)
      .state("instance", [](const Success& s) { return instance() == &s; })
      .op("Continue", &Success::Continue)
      .op("Retry", &Success::Retry)
      .op("Exit", &Success::Exit)
      .op("low", &Success::low)
      .op("med", &Success::med)
      .op("highgs", &Success::highgs)
      .op("ActiveHelper", &Success::ActiveHelper);
}

}  // namespace gw
