#pragma once
// Keyboard keys by the names scene files use ("W", "Tab", "UpArrow", "RightShift", ...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gw {

struct Key {
  std::uint16_t code = 0;  // 0 is "None": never held
  bool operator==(const Key&) const = default;
  explicit operator bool() const { return code != 0; }
};

inline constexpr std::uint16_t kKeyCount = 160;

// The key named `name` (case-sensitive, as scene files write it); nullopt for an unknown name.
std::optional<Key> key_from_name(std::string_view name);
// The name of a key ("None" for code 0).
std::string_view key_name(Key key);

// A key named in a table of code: what it does (several entries may share a name: alternatives)
// and the key's name.
struct NamedKey {
  std::string_view name;
  std::string_view key;
};
// The key of the first entry called `name` in `table`; aborts when there is none (tables in code
// only).
template <std::size_t N>
Key named_key(const NamedKey (&table)[N], std::string_view name);

// A key the player presses for a key the scene names (the player's bindings).
struct KeyRemap {
  Key scene;    // the key the scene's tables name
  Key pressed;  // the key the player presses for it
};

// Frequently used keys, for code that names them directly.
namespace keys {
Key named(std::string_view name);  // aborts on an unknown name: for constants in code only
}

template <std::size_t N>
Key named_key(const NamedKey (&table)[N], std::string_view name) {
  for (const NamedKey& k : table)
    if (k.name == name) return keys::named(k.key);
  return keys::named("");  // aborts: a name the table lacks
}

}  // namespace gw
