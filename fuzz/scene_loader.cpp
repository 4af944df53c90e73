// Scene files: any bytes load or are refused with a SceneError; a scene that loads is entered and
// runs a few frames with physics.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "game/register_all.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    gw::register_game_types();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  gw::Engine engine;
  engine.set_physics(gw::make_physics_world());
  std::unique_ptr<gw::Scene> scene;
  try {
    scene = gw::load_scene_json(engine, "fuzz", text, "fuzz.json");
  } catch (const gw::SceneError&) {
    return 0;
  }
  engine.enter_scene(std::move(scene));
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
  gw::log().clear();
  return 0;
}
