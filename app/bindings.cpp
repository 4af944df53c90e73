/*
 * Turns the player's bindings.json into per-scene key remaps. load_bindings finds or creates the
 * file and hands its text to parse_bindings, which checks each entry and throws on the first bad
 * one; load_bindings turns that throw into a logged warning and an empty result. The scene side
 * then asks KeyBindings::of for its remaps by name.
 */
#include "app/bindings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace gw {

const std::vector<KeyRemap>* KeyBindings::of(std::string_view scene) const {
  for (const SceneBindings& s : scenes)
    if (s.scene == scene) return s.keys.empty() ? nullptr : &s.keys;
  return nullptr;
}

std::string default_bindings_text() {
  return "{\n  \"excavator\": {},\n  \"backhoe\": {},\n  \"yard\": {},\n  \"insaat\": {},\n  "
         "\"insaat 1\": {},\n"
         "  \"surus\": {}\n}\n";
}

KeyBindings parse_bindings(const std::string& text, const std::string& origin) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The byte offset as a line and column.
    std::size_t line = 1, column = 1;
    // Walks up to the byte before the reported one, which counts from 1. A newline sets column to
    // 0 because the loop's own increment then makes it 1. For a brace, a newline, a space and a
    // stray x, e.byte is 4 and the result is 2:2, the place of the x.
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i, ++column)
      if (text[i] == '\n') line += 1, column = 0;
    throw std::runtime_error(origin + ":" + std::to_string(line) + ":" + std::to_string(column) +
                             ": not JSON");
  }
  if (!j.is_object())
    throw std::runtime_error(origin + ": expected an object of scene: {scene key: pressed key}");
  KeyBindings b;
  for (const auto& item : j.items()) {
    const std::string& scene = item.key();  // named, not bound: lambdas may capture it
    const auto& remaps = item.value();
    auto bad = [&](const std::string& why) {
      return std::runtime_error(origin + ": " + scene + ": " + why);
    };
    if (!remaps.is_object()) throw bad("expected an object of scene key: pressed key");
    SceneBindings s{scene, {}};
    for (const auto& [from, to] : remaps.items()) {
      const auto scene_key = key_from_name(from);
      // A name that maps to the zero key is refused like an unknown one.
      if (!scene_key || !*scene_key) throw bad("unknown key \"" + from + "\"");
      if (!to.is_string()) throw bad(from + ": expected a key name");
      const auto pressed = key_from_name(to.get<std::string>());
      if (!pressed || !*pressed)
        throw bad(from + ": unknown key \"" + to.get<std::string>() + "\"");
      // Within one scene a pressed key may stand for one scene key only; another scene may use it
      // again, since s.keys starts empty for each.
      for (const KeyRemap& r : s.keys)
        if (r.pressed == *pressed)
          throw bad("\"" + to.get<std::string>() + "\" is given to two keys");
      s.keys.push_back({*scene_key, *pressed});
    }
    b.scenes.push_back(std::move(s));
  }
  return b;
}

KeyBindings load_bindings(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / "bindings.json";
  std::error_code ec;
  // The default is written only when the file is known to be absent. If the check itself fails, ec
  // is set and the read below is tried instead.
  if (!std::filesystem::exists(path, ec) && !ec) {
    std::ofstream out(path, std::ios::binary);
    out << default_bindings_text();
    if (!out) log().warning("bindings: cannot write the default " + path.string());
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log().warning("bindings: cannot read " + path.string() + "; the default keys are used");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return parse_bindings(text.str(), path.string());
  } catch (const std::runtime_error& e) {
    // One bad entry drops the whole file: parse_bindings returns nothing when it throws, so scenes
    // read before the bad one lose their remaps too.
    log().warning(std::string("bindings: ") + e.what() + "; the default keys are used");
    return {};
  }
}

}  // namespace gw
