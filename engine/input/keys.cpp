#include "engine/input/keys.h"

#include <array>
#include <cstdlib>
#include <string>

namespace gw {

namespace {

struct KeyTable {
  std::array<std::string, kKeyCount> names;
  std::uint16_t count = 0;

  void add(std::string name) { names[count++] = std::move(name); }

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
  const KeyTable& t = table();
  for (std::uint16_t i = 0; i < t.count; ++i)
    if (t.names[i] == name) return Key{i};
  return std::nullopt;
}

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
