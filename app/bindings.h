#pragma once
// The player's key bindings: bindings.json in the data folder (the save store's folder). Each
// scene may give some of its keys to other keys:
//
//   {"excavator": {"Q": "U", "E": "O"}}     (press U where the scene says Q, O for E)
//
// The file is written with the defaults (no scene remapped) when it is not there, and never
// written over. A file that cannot be used is reported in one line with its place; the scene's
// own keys are used then.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/keys.h"

namespace gw {

struct SceneBindings {
  std::string scene;
  std::vector<KeyRemap> keys;
};

struct KeyBindings {
  std::vector<SceneBindings> scenes;
  // The remaps of `scene`; nullptr when it has none.
  const std::vector<KeyRemap>* of(std::string_view scene) const;
};

// Reads `text` as a bindings file; throws std::runtime_error "ORIGIN:LINE:COLUMN: reason" (or
// "ORIGIN: SCENE: reason" for a bad entry).
KeyBindings parse_bindings(const std::string& text, const std::string& origin);

// Reads DIR/bindings.json, writing it with the defaults first when it is not there. A problem is
// logged in one line and gives no remaps.
KeyBindings load_bindings(const std::filesystem::path& dir);

// The scenes a default file lists (the machines and the driving levels), each with no remap.
std::string default_bindings_text();

}  // namespace gw
