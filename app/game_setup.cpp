#include "app/game_setup.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "engine/ui/pointer.h"
#include "game/register_all.h"

namespace gw {

std::filesystem::path asset_dir() {
  if (const char* env = std::getenv("GROUNDWORK_ASSETS"); env && *env) return env;
  return GW_ASSET_DIR;
}

std::unique_ptr<Engine> make_game_engine(const GameOptions& options) {
  register_game_types();
  EngineOptions eo;
  eo.seed = options.seed;
  std::string warning;
  if (!options.memory_store) {
    OpenedStore opened = open_file_store(default_store_dir(options.store_dir));
    eo.store = std::move(opened.store);
    warning = opened.warning;
  }
  auto engine = std::make_unique<Engine>(std::move(eo));
  if (!warning.empty()) log().warning(warning);
  engine->set_physics(make_physics_world());
  engine->set_scene_source(scene_directory_source(asset_dir() / "scenes"));
  install_pointer_input(*engine);  // mouse and touches on the canvases, headless and in the window
  return engine;
}

}  // namespace gw
