#include "engine/serial/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gw {
namespace {

using nlohmann::json;

// The same document, kinds of number included (nlohmann's == holds 1 and 1.0 equal).
void expect_same(const json& a, const json& b, const std::string& at = "") {
  ASSERT_EQ(a.type(), b.type()) << "at " << at << ": " << a.dump() << " vs " << b.dump();
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << "at " << at;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << "at " << at << ": no " << it.key();
      expect_same(*it, b.at(it.key()), at + "/" + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << "at " << at;
    for (std::size_t i = 0; i < a.size(); ++i)
      expect_same(a[i], b[i], at + "/" + std::to_string(i));
  } else if (a.is_number_float()) {
    EXPECT_EQ(a.get<double>(), b.get<double>()) << "at " << at;
    EXPECT_EQ(std::signbit(a.get<double>()), std::signbit(b.get<double>())) << "at " << at;
  } else {
    EXPECT_EQ(a, b) << "at " << at;
  }
}

TEST(JsonText, ReadsEveryValueAsTheJsonLibraryDoes) {
  std::string many = "[";
  for (int i = 0; i < 300; ++i) many += "[" + std::to_string(i) + ", [[], {\"k\": [1.5]}]],";
  many += "0]";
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
