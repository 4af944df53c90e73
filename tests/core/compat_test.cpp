#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace gw {
namespace {

// The strtod stand-in reads what std::from_chars reads, stops where it stops and reports what it
// reports, real number or not, for both widths.
template <class T>
void expect_same_as_std(const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  // Both start from the same odd value, so a text that matches nothing, such as "" or "-", must
  // leave -7 in place to pass.
  T want = T(-7), got = T(-7);
  const auto w = std::from_chars(b, e, want);
  const auto g = strtod_from_chars(b, e, got);
  EXPECT_EQ(g.ptr - b, w.ptr - b) << '"' << text << '"';
  EXPECT_EQ(g.ec, w.ec) << '"' << text << '"';
  // A NaN never equals itself and its bits may differ, so being one is enough. Other values are
  // compared by bytes, which tells -0 from 0.
  if (std::isnan(want))
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
  else
    EXPECT_EQ(std::memcmp(&got, &want, sizeof(T)), 0)
        << '"' << text << "\": " << got << " vs " << want;
}

TEST(RealFromChars, ReadsWhatTheStandardOneReads) {
  // Several texts are ones that plain strtod reads differently: it accepts "+1" and " 1", which
  // from_chars refuses, and reads "0x1A" as 26, where from_chars stops after the 0. "3.4028236e38"
  // is in range for a double but overflows a float.
  const char* cases[] = {"0",
                         "1.5",
                         "-2.25",
                         "1e3",
                         "1E-3",
                         "2.5e+2",
                         ".5",
                         "5.",
                         "-.5",
                         "1e",
                         "1e+",
                         "1.5x",
                         "12 ",
                         "0x1A",
                         "-0x1",
                         "+1",
                         " 1",
                         "",
                         "-",
                         ".",
                         "e5",
                         "inf",
                         "-INF",
                         "infinity",
                         "infin",
                         "nan",
                         "nan(x1)",
                         "nan(",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "0.1",
                         "3.4028236e38",
                         "0.30000000000000004",
                         "123456789012345678901234567890",
                         "1e-5000",
                         "00012",
                         "1..2"};
  for (const char* c : cases) {
    expect_same_as_std<double>(c);
    expect_same_as_std<float>(c);
  }
}

// The snprintf stand-in writes the text std::to_chars writes: the shortest that reads back, fixed
// or scientific by length.
TEST(RealToChars, WritesWhatTheStandardOneWrites) {
  // Many values sit near the switch of notation: 1000 stays fixed (4 characters against 5 for
  // 1e+03), 1e6 turns scientific (5 against 7), and 0.00012 ties at 7, where fixed wins.
  const float cases[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.5f,
                         0.1f,
                         120.0f,
                         100.0f,
                         1e6f,
                         1e7f,
                         1.5e7f,
                         12345678.0f,
                         123456.0f,
                         0.0001f,
                         0.00012f,
                         1e-5f,
                         3.4028235e38f,
                         1.17549435e-38f,
                         1e-45f,
                         0.3f,
                         2.0f / 3.0f,
                         37.5f,
                         1000.0f,
                         9999999.0f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float v : cases) {
    char want[64], got[64];
    const auto w = std::to_chars(want, want + sizeof want, v);
    const auto g = snprintf_to_chars(got, got + sizeof got, v);
    ASSERT_EQ(g.ec, std::errc());
    // to_chars writes no terminating zero, so the text ends at the returned pointer.
    EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << v;
  }
  // Random floats across the exponent range.
  std::uint32_t bits = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed start gives the same sequence on each
    // run, so a failure can be repeated from the printed bits.
    bits = bits * 1664525u + 1013904223u;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    char want[64], got[64];
    const auto w = std::to_chars(want, want + sizeof want, v);
    const auto g = snprintf_to_chars(got, got + sizeof got, v);
    ASSERT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << bits;
  }
  char small[3];
  // "1234" needs four characters and the scientific form more, so neither fits in three.
  EXPECT_EQ(snprintf_to_chars(small, small + sizeof small, 1234.0f).ec, std::errc::value_too_large);
}

TEST(RealFromChars, TheBridgedOneReadsWholeNumbers) {
  const std::string text = "-12.5e1;";
  double d = 0;
  const auto r = real_from_chars(text.data(), text.data() + text.size(), d);
  EXPECT_EQ(r.ec, std::errc());
  // The seven characters of "-12.5e1" are consumed and the semicolon is left.
  EXPECT_EQ(r.ptr, text.data() + 7);
  EXPECT_EQ(d, -125.0);
}

}  // namespace
}  // namespace gw
