/*
 * Checks a JSON reader against the nlohmann library, used here as the reference. Accepted texts
 * must give the same document from both, down to the kind of each number and the bits of each
 * double. Refused texts must raise a JsonTextError whose kind says which field to look at: a byte
 * offset for syntax, a JSON pointer for repeated keys and excessive nesting. The second argument
 * of the parse call is the nesting limit, set to 512 wherever depth is not the subject.
 */
#include "engine/serial/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace gw {
namespace {

using nlohmann::json;

// The same document, kinds of number included (nlohmann's == holds 1 and 1.0 equal).
void expect_same(const json& a, const json& b, const std::string& at = "") {
  // An ASSERT leaves only the current call, so after a mismatch deeper down the callers go on to
  // compare the remaining members.
  ASSERT_EQ(a.type(), b.type()) << "at " << at << ": " << a.dump() << " vs " << b.dump();
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << "at " << at;
    for (auto it = a.begin(); it != a.end(); ++it) {
      // Equal sizes plus every key of a being present in b means the key sets match. The check
      // also comes before b.at, which throws on an absent key.
      ASSERT_TRUE(b.contains(it.key())) << "at " << at << ": no " << it.key();
      expect_same(*it, b.at(it.key()), at + "/" + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << "at " << at;
    for (std::size_t i = 0; i < a.size(); ++i)
      expect_same(a[i], b[i], at + "/" + std::to_string(i));
  } else if (a.is_number_float()) {
    EXPECT_EQ(a.get<double>(), b.get<double>()) << "at " << at;
    // Needed because -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(a.get<double>()), std::signbit(b.get<double>())) << "at " << at;
  } else {
    EXPECT_EQ(a, b) << "at " << at;
  }
}

TEST(JsonText, ReadsEveryValueAsTheJsonLibraryDoes) {
  std::string many = "[";
  // Each round appends an element with a trailing comma, and the final 0 makes the text valid,
  // giving an array of 301 elements.
  for (int i = 0; i < 300; ++i) many += "[" + std::to_string(i) + ", [[], {\"k\": [1.5]}]],";
  many += "0]";
  // The text with zero bytes passes its length, 17, because a string built from the bare literal
  // would end at the first zero. Those 17 bytes are the 12 of the object, a space, two zeros, a
  // space and a brace.
  const std::string cases[] = {
      R"({"n": [1, -2, 3.5, 1e2, -0, 0.0, -0.0, 0, 2.5E+3, 7e-1, 123456789012345678]})",
      // Past 64 bits an integer becomes a double; the smallest doubles round to 0 or a tiny one.
      R"([18446744073709551615, 18446744073709551616, -9223372036854775808,
          -9223372036854775809, 1e-400, 4.9e-324, 1.7976931348623157e308])",
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "a\u0000b", "", "é€😀"])",
      R"(["a b", "\u007f\u0080\u07FF\u0800\uFFFF\uDBFF\uDFFF", "\u00E9x"])",
      "[\"\xF4\x8F\xBF\xBF\", \"\xF0\x90\x80\x80\", \"\xED\x9F\xBF\", \"\xC2\x80\"]",
      "\xEF\xBB\xBF {\"bom\": true}",
      " \t\r\n{\"\": {}, \"a/b~c\": [], \"x\": null, \"t\": true, \"f\": false} \n",
      "\"top\"",
      std::string("{\"zeros\": 1} \0\0 {", 17),  // a zero byte ends the text
      "-12",
      R"([[1, [2, [3, [4, []]]]], [5], [], {"a": [[6], 7]}])",
      many,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    expect_same(parse_json_text(text, 512), json::parse(text));
  }
}

// Among the fixed numbers, 9007199254740993 is 2^53 + 1, which no double holds; it lies halfway
// between two doubles and rounds to the even one, 9007199254740992. The last one lies just under
// halfway between 1 and the next double, so it must round down to 1.
TEST(JsonText, NumbersWithAFractionOrAnExponentRoundAsStrtodDoes) {
  // Edges of the exact path (2^53, powers of ten up to 22) and past them, then numbers of every
  // length and scale from a fixed sequence.
  std::string text =
      "[9007199254740992.0, 9007199254740993.0, 9007199254740991e0, 90071992547409921e-1, "
      "1e22, 1e23, 123e-22, 1e-23, 5e-324, 0.1, 0.3, 2.5e-1, -0.0e5, 1.7976931348623157e308, "
      "4503599627370497.5, 0.000000000000000000000000000001, 1.00000000000000011102230246251565";
  std::uint64_t state = 12345;
  // The constant seed makes every run test the same numbers, so a failing index can be reproduced.
  // Only the upper 31 bits of the state are handed out.
  auto next = [&] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(next() % 9 + 1);
    const auto length = next() % 20;
    for (std::uint64_t k = 0; k < length; ++k) digits += static_cast<char>('0' + next() % 10);
    // The point may fall anywhere from before the first digit to after the last. With digits
    // "123", position 0 gives "0.123", 1 gives "1.23" and 3 gives "123" with no fraction. The
    // first digit is 1 to 9, so no number gets a forbidden leading zero.
    const auto point = next() % (digits.size() + 1);
    std::string number = (next() % 2 ? "-" : "") + digits.substr(0, point);
    if (point == 0) number += "0";
    if (point < digits.size()) number += "." + digits.substr(point);
    if (next() % 2) number += "e" + std::to_string(static_cast<int>(next() % 61) - 30);
    text += ", " + number;
  }
  text += "]";
  const json ours = parse_json_text(text, 512), theirs = json::parse(text);
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].type(), theirs[i].type()) << i;  // a few are integers
    const double a = ours[i].get<double>(), b = theirs[i].get<double>();
    // Compares the bytes, so a difference in the last bit or in the sign of zero fails.
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i << ": " << a << " vs " << b;
  }
}

// The offset depends on how far reading got. In "[01]" the 0 is a complete number, so the 1 at
// offset 2 is refused, and "[nulls]" likewise fails at the s. A broken word such as "tru", or a
// number too large for a double, is reported at its first byte. A lone surrogate escape is
// reported just after the escape, at 7.
TEST(JsonText, TextThatIsNotJsonIsRefusedWhereItStops) {
  struct Case {
    std::string text;
    std::size_t offset;  // of the byte that cannot be read
  } cases[] = {
      {"", 0},
      {"  ", 2},
      {"{", 1},
      {"{\"a\" 1}", 5},
      {"{\"a\": 1,}", 8},
      {"[1,]", 3},
      {"[1 2]", 3},
      {"{1: 2}", 1},
      {"[01]", 2},
      {"[1.]", 3},
      {"[.5]", 1},
      {"[-]", 2},
      {"[1e]", 3},
      {"[1e+]", 4},
      {"[+1]", 1},
      {"[tru]", 1},
      {"[nulls]", 5},
      {"[NaN]", 1},
      {"['a']", 1},
      {"[1] // note", 4},
      {"{} x", 3},
      {"[1e400]", 1},
      {"[-1e400]", 1},
      {"\"abc", 4},
      {"\"a\x01z\"", 2},
      {"\"a\nz\"", 2},
      {R"("\x")", 2},
      {R"("\u12")", 3},
      {R"("\ud800")", 7},
      {R"("\udc00")", 7},
      {R"("\ud800\u0041")", 13},
      {"\"\xC0\x80\"", 1},  // overlong forms
      {"\"\xE0\x9F\xBF\"", 1},
      {"\"\xF0\x8F\xBF\xBF\"", 1},
      {"\"\xED\xA0\x80\"", 1},      // a surrogate written in UTF-8
      {"\"\xF4\x90\x80\x80\"", 1},  // past U+10FFFF
      {"\"\x80\"", 1},
      {"\"\xE2\x82\"", 1},  // cut short
      {"\xEF\xBB{}", 0},
      {std::string("\0{}", 3), 0},
      {std::string("[1,\0]", 5), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // With exceptions turned off the library returns a discarded value on bad input. This confirms
    // that each case is invalid for the reference too.
    EXPECT_TRUE(json::parse(c.text, nullptr, false).is_discarded()) << "the library reads it";
    try {
      parse_json_text(c.text, 512);
      ADD_FAILURE() << "accepted";
    } catch (const JsonTextError& e) {
      EXPECT_EQ(e.kind, JsonTextError::Kind::Syntax) << e.what();
      EXPECT_EQ(e.offset, c.offset) << e.what();
      EXPECT_NE(std::string(e.what()), "");
    }
  }
}

// The pointer names the offending value from the root, with array indexes as steps and with "~"
// written as ~0 and "/" as ~1, so key "x/y~" becomes "x~1y~0". Only arrays and objects count as
// levels: in the fifth case the 5 inside the third level is fine, but the {} beside it would be a
// fourth.
TEST(JsonText, AKeyGivenTwiceAndNestingTooDeepAreRefusedWithTheirPointer) {
  struct Case {
    std::string text;
    int depth;
    std::string pointer, why;
  } cases[] = {
      {R"({"a": 1, "a": 2})", 512, "/a", "the key \"a\" is given twice in this object"},
      {R"({"a": [0, {"b": 1, "c": {}, "b": 2}]})", 512, "/a/1/b", "\"b\" is given twice"},
      {R"({"x/y~": {"k": 1, "k": 2}})", 512, "/x~1y~0/k", "\"k\" is given twice"},
      {"[[[[]]]]", 3, "/0/0/0", "JSON nests more than 3 deep"},
      {R"({"a": {"b": [5, {}]}})", 3, "/a/b/1", "JSON nests more than 3 deep"},
      {"{}", 0, "", "JSON nests more than 0 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_json_text(c.text, c.depth);
      ADD_FAILURE() << "accepted";
    } catch (const JsonTextError& e) {
      EXPECT_EQ(e.kind, JsonTextError::Kind::Structure) << e.what();
      EXPECT_EQ(e.pointer, c.pointer) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  // The limit itself is fine, and so is one key in two objects.
  EXPECT_NO_THROW(parse_json_text("[[[]]]", 3));
  EXPECT_NO_THROW(parse_json_text(R"({"a": {"a": {"a": 1}}, "b": [{"a": 1}, {"a": 2}]})", 512));
}

TEST(JsonText, LinesAndColumnsCountFromOne) {
  const std::string text = "ab\ncd\n\nx";
  EXPECT_EQ(text_line_column(text, 0), "line 1, column 1");
  EXPECT_EQ(text_line_column(text, 2), "line 1, column 3");
  EXPECT_EQ(text_line_column(text, 3), "line 2, column 1");
  EXPECT_EQ(text_line_column(text, 7), "line 4, column 1");
  EXPECT_EQ(text_line_column(text, 99), "line 4, column 2");
}

}  // namespace
}  // namespace gw
