/*
 * Reads a flat JSON object into a map of strings and looks entries up by name. Loading reports
 * trouble as a returned text, while a missing entry in get() throws.
 */
#include "engine/core/build_settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace gw {

std::string BuildSettings::load(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return name + ": cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    return name + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
  }
  if (!doc.is_object()) return name + ": expected one JSON object of strings";
  // Entries gather in a local map, so a bad value halfway through returns without having touched
  // `entries_` or `source_`.
  std::map<std::string, std::string, std::less<>> read;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) return name + ": entry \"" + key + "\": expected a string";
    read[key] = value.get<std::string>();
  }
  // Replaces all earlier entries, those made by set() included; nothing is merged.
  entries_ = std::move(read);
  source_ = name;
  return {};
}

const std::string& BuildSettings::get(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end())
    throw std::runtime_error(source_ + ": missing entry \"" + std::string(name) + "\"");
  return it->second;
}

}  // namespace gw
