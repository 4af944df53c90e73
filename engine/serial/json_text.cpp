#include "engine/serial/json_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace gw {

using nlohmann::json;

namespace {

// What a byte is to the scanner: white space between tokens, and a byte that stands for itself
// in a string (printable ASCII other than the quote and the backslash); a space is both.
constexpr unsigned char kSpace = 1;
constexpr unsigned char kPlain = 2;
constexpr auto kClass = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t c = 0x20; c < 0x80; ++c) table[c] = kPlain;
  table['"'] = 0;
  table['\\'] = 0;
  table[' '] = kSpace | kPlain;
  table['\n'] = kSpace;
  table['\r'] = kSpace;
  table['\t'] = kSpace;
  return table;
}();

class Reader {
 public:
  Reader(std::string_view text, int max_depth)
      : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), max_(max_depth) {}

  json document() {
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
        static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
      p_ += 3;
    json out;
    skip_space();
    value(out);
    skip_space();
    // A zero byte after the document ends the text, as it does for nlohmann::json::parse (a
    // file padded with zeros still loads).
    if (p_ != end_ && *p_ != '\0')
      syntax("unexpected " + describe_here() + " after the end of the document");
    return out;
  }

 private:
  // An open container, for the pointer of a structural fault.
  struct Level {
    bool list;
    std::size_t index;       // of the item being read, in a list
    const std::string* key;  // of the member being read, in an object
  };

  [[noreturn]] void syntax(const std::string& why) const {
    throw JsonTextError(JsonTextError::Kind::Syntax, static_cast<std::size_t>(p_ - begin_), {},
                        why);
  }

  [[noreturn]] void structure(const std::string& why) const {
    std::string where;
    for (const Level& level : open_) {
      where += '/';
      if (level.list) {
        where += std::to_string(level.index);
        continue;
      }
      for (char c : *level.key) {
        if (c == '~')
          where += "~0";
        else if (c == '/')
          where += "~1";
        else
          where += c;
      }
    }
    throw JsonTextError(JsonTextError::Kind::Structure, static_cast<std::size_t>(p_ - begin_),
                        std::move(where), why);
  }

  std::string describe_here() const {
    if (p_ == end_) return "end of text";
    const auto u = static_cast<unsigned char>(*p_);
    if (u >= 0x21 && u < 0x7f) return std::string("'") + *p_ + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
  }

  void skip_space() {
    while (p_ != end_) {
      if (*p_ == ' ') {
        // Indentation comes in long runs of spaces: eight at a time while they last.
        for (std::uint64_t eight; end_ - p_ >= 8; p_ += 8) {
          std::memcpy(&eight, p_, 8);
          if (eight != 0x2020202020202020u) break;
        }
        while (p_ != end_ && *p_ == ' ') ++p_;
      } else if (kClass[static_cast<unsigned char>(*p_)] & kSpace) {
        ++p_;
      } else {
        return;
      }
    }
  }

  void expect(char c, const char* what) {
    skip_space();
    if (p_ == end_ || *p_ != c)
      syntax(std::string("expected ") + what + ", got " + describe_here());
    ++p_;
  }

  void open_container() {
    if (static_cast<int>(open_.size()) >= max_)
      structure("JSON nests more than " + std::to_string(max_) + " deep");
  }

  void value(json& out) {
    if (p_ == end_) syntax("expected a value, got the end of text");
    switch (*p_) {
      case '{':
        object(out);
        return;
      case '[':
        list(out);
        return;
      case '"': {
        ++p_;
        out = json(json::value_t::string);
        string(*out.get_ptr<json::string_t*>());
        return;
      }
      case 't':
        word("true");
        out = true;
        return;
      case 'f':
        word("false");
        out = false;
        return;
      case 'n':
        word("null");
        out = nullptr;
        return;
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
          number(out);
          return;
        }
        syntax("expected a value, got " + describe_here());
    }
  }

  void word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
      syntax("expected a value, got " + describe_here());
    p_ += w.size();
  }

  void object(json& out) {
    open_container();
    ++p_;
    out = json(json::value_t::object);
    json::object_t& members = *out.get_ptr<json::object_t*>();
    open_.push_back(Level{false, 0, nullptr});
    skip_space();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      open_.pop_back();
      return;
    }
    for (;;) {
      skip_space();
      if (p_ == end_ || *p_ != '"') syntax("expected a key string, got " + describe_here());
      ++p_;
      key_.clear();
      string(key_);
      auto [it, added] = members.try_emplace(key_);
      open_.back().key = &it->first;
      if (!added) {
        open_.back().key = &key_;
        structure("the key \"" + key_ + "\" is given twice in this object");
      }
      expect(':', "':'");
      skip_space();
      value(it->second);
      skip_space();
      if (p_ != end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ != end_ && *p_ == '}') {
        ++p_;
        break;
      }
      syntax("expected ',' or '}', got " + describe_here());
    }
    open_.pop_back();
  }

  // Items gather on one stack shared by every open list, so that a list is made once at its
  // final size.
  void list(json& out) {
    open_container();
    ++p_;
    open_.push_back(Level{true, 0, nullptr});
    const std::size_t first = items_.size();
    skip_space();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        skip_space();
        json item;  // not made in place: the items of a list inside it may move the stack
        value(item);
        items_.push_back(std::move(item));
        ++open_.back().index;
        skip_space();
        if (p_ != end_ && *p_ == ',') {
          ++p_;
          continue;
        }
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          break;
        }
        syntax("expected ',' or ']', got " + describe_here());
      }
    }
    const auto from = items_.begin() + static_cast<std::ptrdiff_t>(first);
    out = json(json::value_t::array);
    json::array_t& array = *out.get_ptr<json::array_t*>();
    array.reserve(items_.size() - first);
    array.insert(array.end(), std::make_move_iterator(from), std::make_move_iterator(items_.end()));
    items_.erase(from, items_.end());
    open_.pop_back();
  }

  static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u".
  unsigned hex4() {
    if (end_ - p_ < 4) syntax("expected four hex digits after \\u");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hex_value(p_[i]);
      if (d < 0) syntax("expected four hex digits after \\u");
      v = v * 16 + static_cast<unsigned>(d);
    }
    p_ += 4;
    return v;
  }

  static void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The bytes of one UTF-8 sequence of 2 to 4 bytes starting at p_ (RFC 3629: no overlong
  // forms, no surrogates, nothing past U+10FFFF); 0 when it is not one.
  std::size_t utf8_length() const {
    const auto at = [&](std::ptrdiff_t i) {
      return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u;
    };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(0);
    if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
    if (in(b0, 0xE0, 0xEF)) {
      const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (in(b0, 0xF0, 0xF4)) {
      const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
      return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  // The rest of a string after its opening quote, decoded into `out`.
  void string(std::string& out) {
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && (kClass[static_cast<unsigned char>(*p_)] & kPlain)) ++p_;
      out.append(run, p_);
      if (p_ == end_) syntax("a string is not closed before the end of text");
      const auto u = static_cast<unsigned char>(*p_);
      if (u == '"') {
        ++p_;
        return;
      }
      if (u < 0x20) syntax("a control character in a string must be written as an escape");
      if (u >= 0x80) {
        const std::size_t n = utf8_length();
        if (n == 0) syntax("a string holds invalid UTF-8");
        out.append(p_, n);
        p_ += n;
        continue;
      }
      ++p_;  // the backslash
      if (p_ == end_) syntax("a string is not closed before the end of text");
      const char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) syntax("\\u escape of a lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              syntax("\\u escape of a high surrogate not followed by a low one");
            p_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF)
              syntax("\\u escape of a high surrogate not followed by a low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default:
          --p_;
          syntax("unknown escape in a string: \\ then " + describe_here());
      }
    }
  }

  // The double of the number text [start, stop) (already checked as JSON) when its digits make
  // an integer of at most 2^53 and its power of ten is at most 22 either way: both are exact
  // doubles, so the one multiplication or division rounds the exact value as strtod does. False
  // for the other numbers, which are read the slow way.
  static bool exact_double(const char* start, const char* stop, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    const char* d = start;
    const bool negative = *d == '-';
    if (negative) ++d;
    std::uint64_t digits = 0;
    int scale = 0;  // the power of ten that `digits` is multiplied by
    const auto is_digit = [&] { return d != stop && *d >= '0' && *d <= '9'; };
    for (; is_digit(); ++d) {
      if (digits > kExact / 10) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
    }
    if (d != stop && *d == '.') {
      for (++d; is_digit(); ++d) {
        if (digits > kExact / 10) return false;
        digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
        --scale;
      }
    }
    if (d != stop && (*d == 'e' || *d == 'E')) {
      ++d;
      const bool down = d != stop && *d == '-';
      if (d != stop && (*d == '+' || *d == '-')) ++d;
      int exponent = 0;
      for (; is_digit(); ++d) {
        if (exponent > 1000) return false;
        exponent = exponent * 10 + (*d - '0');
      }
      scale += down ? -exponent : exponent;
    }
    if (digits > kExact || scale < -22 || scale > 22) return false;
    double v = static_cast<double>(digits);
    v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
    out = negative ? -v : v;
    return true;
  }

  void number(json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    const auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
    if (!digit()) syntax("expected a digit, got " + describe_here());
    if (*p_ == '0') {
      ++p_;
    } else {
      while (digit()) ++p_;
    }
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (!digit()) syntax("expected a digit after '.', got " + describe_here());
      while (digit()) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digit()) syntax("expected a digit in the exponent, got " + describe_here());
      while (digit()) ++p_;
    }
    if (integral) {
      // Exact while it fits: an unsigned 64-bit integer, or a signed one when negative.
      std::uint64_t v = 0;
      bool fits = true;
      for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
        const auto x = static_cast<std::uint64_t>(*d - '0');
        if (v > (UINT64_MAX - x) / 10) {
          fits = false;
          break;
        }
        v = v * 10 + x;
      }
      if (fits && !negative) {
        out = static_cast<json::number_unsigned_t>(v);
        return;
      }
      if (fits && v <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
        out = v == static_cast<std::uint64_t>(INT64_MAX) + 1
                  ? INT64_MIN
                  : -static_cast<json::number_integer_t>(v);
        return;
      }
    }
    double d = 0;
    if (exact_double(start, p_, d)) {
      out = d;
      return;
    }
    // The other numbers are read by strtod, as nlohmann's parser reads them (the program keeps
    // the "C" locale, so the decimal point is '.'), from a copy that ends in a zero byte. Too
    // small rounds to a tiny number or 0; too large is refused.
    const auto length = static_cast<std::size_t>(p_ - start);
    char small[64];
    std::string large;
    const char* digits = small;
    if (length < sizeof small) {
      std::memcpy(small, start, length);
      small[length] = '\0';
    } else {
      large.assign(start, p_);
      digits = large.c_str();
    }
    char* stop = nullptr;
    d = std::strtod(digits, &stop);
    if (stop != digits + length) {
      p_ = start;
      syntax("a number that cannot be read");
    }
    if (!std::isfinite(d)) {
      const std::string token(start, p_ - start <= 40 ? p_ : start + 40);
      p_ = start;
      syntax("the number " + token + " is too large");
    }
    out = d;
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  int max_;
  std::vector<Level> open_;
  std::vector<json> items_;  // items of the open lists
  std::string key_;
};

}  // namespace

nlohmann::json parse_json_text(std::string_view text, int max_depth) {
  return Reader(text, max_depth).document();
}

std::string text_line_column(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace gw
