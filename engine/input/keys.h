#pragma once
// Keyboard keys by the names scene files use ("W", "Tab", "UpArrow", "RightShift", ...).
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

// Frequently used keys, for code that names them directly.
namespace keys {
Key named(std::string_view name);  // aborts on an unknown name: for constants in code only
}

}  // namespace gw
