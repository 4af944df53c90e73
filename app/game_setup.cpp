/*
 * Builds the engine that a run starts from and checks the screen options. make_game_engine
 * registers the game's types, opens the save store, resets the kits, then creates the engine
 * around the store and gives it settings, physics, a scene source and pointer input. It loads no
 * scene; the caller does that. The two parsers write their results only on success, so a refused
 * value leaves the caller's default in place.
 */
#include "app/game_setup.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/compat.h"
#include "engine/core/log.h"
#include "engine/kits/analytics_kit.h"
#include "engine/kits/push_kit.h"
#include "engine/physics/physics_world.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "engine/ui/pointer.h"
#include "game/register_all.h"
#include "game/shell/settings.h"

namespace gw {

bool parse_screen_size(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, end, h);
  // Each number must fill its side of the first x completely. "1280x720" passes; "1280x720x2"
  // fails because the second number stops at the second x, and "x720" because the first is empty.
  if (e1 != std::errc() || p1 != text.data() + x || e2 != std::errc() || p2 != end) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

bool parse_screen_dpi(const std::string& text, float& dpi) {
  float d = 0;
  auto [p, ec] = real_from_chars(text.data(), text.data() + text.size(), d);
  // The isfinite test is needed for NaN, which would pass both range comparisons since each of
  // them is false for it.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(d) || d < 20 ||
      d > 2000)
    return false;
  dpi = d;
  return true;
}

std::filesystem::path asset_dir() {
  std::filesystem::path dir = GW_ASSET_DIR;
  // A variable that is set but empty is treated as not set, so the built-in folder is kept.
  if (const char* env = std::getenv("GROUNDWORK_ASSETS"); env && *env) dir = env;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    throw std::runtime_error("assets folder \"" + escape_control(dir.string()) +
                             "\" does not exist (set GROUNDWORK_ASSETS to the folder that holds "
                             "scenes/ and timelines/)");
  return dir;
}

std::unique_ptr<Engine> make_game_engine(const GameOptions& options) {
  register_game_types();
  EngineOptions eo;
  eo.seed = options.seed;
  std::string warning;
  std::filesystem::path data_dir;  // the store's folder; analytics.jsonl goes beside save.db
  if (!options.memory_store) {
    data_dir = default_store_dir(options.store_dir);
    OpenedStore opened = open_file_store(data_dir);
    eo.store = std::move(opened.store);
    warning = opened.warning;
  }
  // With a memory store data_dir is still empty here, so the kit is given no folder.
  analytics_kit().reset(data_dir);
  push_kit().reset();
  auto engine = std::make_unique<Engine>(std::move(eo));
  if (!warning.empty()) log().warning(warning);
  // A missing file leaves the settings empty (test asset folders have none); asking for an entry
  // then fails with its name. A file that is there must be well formed.
  const auto settings_file = asset_dir() / "build_settings.json";
  // A missing assets folder has already thrown from asset_dir above, so only the file itself can
  // be absent here.
  if (std::filesystem::exists(settings_file)) {
    if (std::string error = engine->services().build_settings().load(settings_file); !error.empty())
      throw std::runtime_error(error);
  }
  if (engine->services().build_settings().has("store.scheme"))
    engine->services().set_extra_url_scheme(
        engine->services().build_settings().get("store.scheme"));
  engine->services().set_dev_mode(options.dev);
  engine->set_physics(make_physics_world());
  // Every scene starts at the stored volume.
  engine->set_scene_source(with_stored_volume(scene_directory_source(asset_dir() / "scenes")));
  install_pointer_input(*engine);  // mouse and touches on the canvases, headless and in the window
  return engine;
}

}  // namespace gw
