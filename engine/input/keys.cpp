/*
 * Maps key names to small integer codes and back. A key's code is its position in a single table
 * of names, built on first use and constant after that. A hash index over the table serves lookups
 * by name, while lookups by code read the array directly. Codes follow the order in which the
 * constructor adds names, so a name inserted in the middle shifts those after it.
 */
#include "engine/input/keys.h"

#include <array>
#include <cstdlib>
#include <string>

namespace gw {

namespace {

std::size_t name_hash(std::string_view name) {
  std::size_t h = 2166136261u;  // FNV-1a
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

struct KeyTable {
  std::array<std::string, kKeyCount> names;
  std::uint16_t count = 0;
  // Open addressing by name: each slot holds a key code + 1, 0 when empty (names are looked up
  // every frame by code that names its keys).
  static constexpr std::size_t kSlots = 512;
  std::array<std::uint16_t, kSlots> slots{};

  // Claims the first free slot from the name's hash onward. Probing ends because 107 names leave
  // most of the 512 slots empty. The hash is taken before the name is moved away.
  void add(std::string name) {
    std::size_t at = name_hash(name) % kSlots;
    while (slots[at] != 0) at = (at + 1) % kSlots;
    slots[at] = static_cast<std::uint16_t>(count + 1);
    names[count++] = std::move(name);
  }
  std::optional<Key> find(std::string_view name) const {
    for (std::size_t at = name_hash(name) % kSlots; slots[at] != 0; at = (at + 1) % kSlots) {
      const std::uint16_t code = slots[at] - 1;
      if (names[code] == name) return Key{code};
    }
    return std::nullopt;
  }

  // None gets 0, A to Z 1 to 26, Alpha0 27, Keypad0 37, F1 47, UpArrow 59 and Mouse4 106; the
  // array has room for 160.
  KeyTable() {
    add("None");
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
    for (int i = 0; i <= 9; ++i) add("Alpha" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) add("Keypad" + std::to_string(i));
    for (int i = 1; i <= 12; ++i) add("F" + std::to_string(i));
    for (const char* n :
         {"UpArrow",      "DownArrow",      "LeftArrow",    "RightArrow",   "Space",
          "Tab",          "Escape",         "Return",       "Backspace",    "Delete",
          "Insert",       "Home",           "End",          "PageUp",       "PageDown",
          "LeftShift",    "RightShift",     "LeftControl",  "RightControl", "LeftAlt",
          "RightAlt",     "LeftCommand",    "RightCommand", "CapsLock",     "KeypadPlus",
          "KeypadMinus",  "KeypadMultiply", "KeypadDivide", "KeypadEnter",  "KeypadPeriod",
          "KeypadEquals", "Minus",          "Equals",       "Plus",         "Comma",
          "Period",       "Slash",          "Backslash",    "Semicolon",    "Quote",
          "BackQuote",    "LeftBracket",    "RightBracket", "Mouse0",       "Mouse1",
          "Mouse2",       "Mouse3",         "Mouse4"})
      add(n);
  }
};

const KeyTable& table() {
  static const KeyTable t;
  return t;
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  return table().find(name);
}

// The view points into the static table. Codes from count up read as "None".
std::string_view key_name(Key key) {
  const KeyTable& t = table();
  return key.code < t.count ? std::string_view(t.names[key.code]) : std::string_view("None");
}

Key keys::named(std::string_view name) {
  auto k = key_from_name(name);
  if (!k) std::abort();
  return *k;
}

}  // namespace gw
