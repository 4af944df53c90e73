#pragma once
// Build settings: the outside addresses and identifiers of the game (store and social pages, ad
// unit ids, the push application id). They live in one flat JSON object of strings,
// assets/build_settings.json, read once at start; components ask for an entry by name.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace gw {

class BuildSettings {
 public:
  // Reads `file`. Returns an empty string on success, else a one-line reason naming the file
  // and, where it applies, the entry ("build_settings.json: entry \"ads.banner\": expected a
  // string"). On failure the settings stay as they were.
  std::string load(const std::filesystem::path& file);

  // Sets one entry (tests, and code that builds settings without a file).
  void set(std::string name, std::string value) { entries_[std::move(name)] = std::move(value); }

  bool has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

  // The entry's value. A missing entry throws std::runtime_error with a one-line message naming
  // it, so a component that needs an address fails loudly at load rather than opening "".
  const std::string& get(std::string_view name) const;

  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
  std::string source_ = "build settings";  // the file name used in messages
};

}  // namespace gw
