#pragma once
// What both the headless run and the window player set up before the first frame.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/engine.h"

namespace gw {

// The folder that holds scenes/ and timelines/ ($GROUNDWORK_ASSETS, else the source tree's).
// Throws std::runtime_error with a one-line reason when that folder does not exist.
std::filesystem::path asset_dir();

struct GameOptions {
  std::optional<std::filesystem::path> store_dir;  // --store
  bool memory_store = false;                       // tests: nothing on disk
  std::uint64_t seed = Random::kDefaultSeed;
  bool dev = false;  // --dev: the developer shortcut keys work
};

// "WIDTHxHEIGHT" with each side 16 to 16384 pixels (--size on run and play).
bool parse_screen_size(const std::string& text, int& width, int& height);
// Dots per inch, 20 to 2000 (--dpi on run and play).
bool parse_screen_dpi(const std::string& text, float& dpi);

// An engine with every type registered, the store opened (a broken store file is moved aside
// with a one-line warning in the log), physics installed and scenes read from the asset folder.
// Throws std::runtime_error with a one-line reason when the store cannot be used.
std::unique_ptr<Engine> make_game_engine(const GameOptions& options);

}  // namespace gw
