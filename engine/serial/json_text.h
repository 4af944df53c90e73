#pragma once
// Reads JSON text (RFC 8259, strict) into a document, in one pass over the bytes, for the scene
// files: a key given twice in one object and nesting past a limit are refused while reading, so
// a file of brackets is turned away before it takes memory.
//
// The document is the one nlohmann::json::parse makes of the same text: the same values, a
// number without fraction or exponent an unsigned integer (an integer when negative) while it
// fits 64 bits and a double otherwise, the same accepted texts (a UTF-8 byte order mark at the
// start skipped, strings valid UTF-8 with paired surrogates, a zero byte after the document taken
// as the end of the text). A double that overflows is refused.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gw {

// A text that is not JSON, or breaks one of the limits.
struct JsonTextError : std::runtime_error {
  enum class Kind {
    Syntax,     // not JSON: `offset` is the byte where reading stopped (the text's size at its end)
    Structure,  // a key given twice or nesting too deep: `pointer` is where
  };
  JsonTextError(Kind k, std::size_t at, std::string where, const std::string& why)
      : std::runtime_error(why), kind(k), offset(at), pointer(std::move(where)) {}
  Kind kind;
  std::size_t offset;
  std::string pointer;  // JSON pointer ("/nodes/3/name") of the value being read
};

// Containers (objects and lists) may nest at most `max_depth` deep.
nlohmann::json parse_json_text(std::string_view text, int max_depth);

// The line and column (both from 1) of a byte offset: "line 3, column 7".
std::string text_line_column(std::string_view text, std::size_t offset);

}  // namespace gw
