/*
 * Reads and writes real numbers as text with the C library's functions, keeping to the result
 * types and rules of from_chars and to_chars. Reading first measures how much of the text the
 * format allows, then hands only that part to strtof or strtod. Writing searches for the shortest
 * digits, builds both notations and keeps the shorter. The real_ functions at the end choose
 * between these and the standard ones when compiled.
 */
#include "engine/core/compat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace gw {

namespace {

// The longest prefix of [first, last) that from_chars's general format may read: an optional
// '-', then digits with at most one '.', then an exponent if it has digits; or "inf", "infinity"
// or "nan" with an optional "(chars)". Hex is not part of it ("0x1" reads as 0).
const char* general_prefix(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // Matches a lower-case word in any letter case; returning `p` itself means no match.
  auto lower_match = [&](const char* word) {
    const char* q = p;
    for (; *word; ++word, ++q)
      if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *word) return p;
    return q;
  };
  // The longer word goes first, or "infinity" would end after its first three letters.
  if (const char* q = lower_match("infinity"); q != p) return q;
  if (const char* q = lower_match("inf"); q != p) return q;
  if (const char* q = lower_match("nan"); q != p) {
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
      // Without the closing bracket only "nan" counts: "nan(x" ends before the bracket.
      if (r != last && *r == ')') return r + 1;
    }
    return q;
  }
  const char* digits = p;
  while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
  bool any = p != digits;
  if (p != last && *p == '.') {
    const char* after = p + 1;
    const char* q = after;
    while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
    // A point needs a digit on at least one side: "5." and ".5" pass, a lone "." does not.
    if (any || q != after) {
      any = true;
      p = q;
    }
  }
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exp_digits = q;
    while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
    // An exponent without digits is left unread, so "1e+" yields 1 and stops at the 'e'.
    if (q != exp_digits) p = q;
  }
  return p;
}

// `T` picks strtof or strtod, so a float is rounded once, straight from the text, and not by way
// of a double.
template <class T>
std::from_chars_result strtod_parse(const char* first, const char* last, T& out) {
  const char* end = general_prefix(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The input need not end in NUL, which strtod requires. Copying just the prefix also keeps
  // strtod from taking forms it knows but from_chars refuses, such as hex.
  const std::string text(first, end);
  // strtod sets errno on a range error but never clears it, so an old ERANGE would be taken for
  // this one.
  errno = 0;
  char* stop = nullptr;
  const T value = [&] {
    if constexpr (sizeof(T) == sizeof(float))
      return std::strtof(text.c_str(), &stop);
    else
      return std::strtod(text.c_str(), &stop);
  }();
  // strtod follows the C locale's decimal point; where that is a comma it stops at the '.', and
  // the text is refused instead of being cut to its whole part.
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // Overflow, and underflow to zero or a denormal, are out of range as from_chars says.
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  out = value;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result snprintf_to_chars(char* first, char* last, float value) {
  char text[64];
  std::size_t n = 0;
  auto put = [&](char c) { text[n++] = c; };
  // signbit also sees the sign of negative zero, which a comparison with 0 would miss: it is
  // written "-0".
  if (std::signbit(value) && !std::isnan(value)) put('-');
  const float magnitude = std::fabs(value);
  if (std::isnan(value)) {
    for (const char* c = "nan"; *c; ++c) put(*c);
  } else if (std::isinf(value)) {
    for (const char* c = "inf"; *c; ++c) put(*c);
  } else if (magnitude == 0) {
    put('0');
  } else {
    // The fewest significant digits that read back as the same float.
    char sci[32];
    // Precision counts the digits after the first, so the last try has nine significant digits,
    // enough to bring back any float.
    for (int precision = 0; precision < 9; ++precision) {
      std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(magnitude));
      if (std::strtof(sci, nullptr) == magnitude) break;
    }
    std::string digits;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    // `p` stands on the 'e', so this reads the signed decimal exponent after it.
    const int exponent = std::atoi(p + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= 0) {
      if (count <= exponent + 1) {
        // A whole number: fixed notation writes its exact digits (the float is an integer).
        char whole[64];
        // Padding the short digits with zeros would be wrong here: 1073741824 has the shortest
        // digits 10737418, which would give 1073741800.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
      } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
      }
    } else {
      // 0.001 has digit 1 and exponent -3, so two zeros go between the point and the digit.
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += exp_text;
    // 0.001 and 1e-03 tie at five characters, so fixed wins; 0.0001 takes six against five and
    // becomes 1e-04.
    for (char c : fixed.size() <= scientific.size() ? fixed : scientific) put(c);
  }
  // Too small a buffer is left untouched, and no NUL is added on success.
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

std::from_chars_result strtod_from_chars(const char* first, const char* last, double& out) {
  return strtod_parse(first, last, out);
}

std::from_chars_result strtod_from_chars(const char* first, const char* last, float& out) {
  return strtod_parse(first, last, out);
}

#if defined(_LIBCPP_VERSION)
// libc++'s own headers define the macro tested above, so the library in use makes the choice.
std::to_chars_result real_to_chars(char* first, char* last, float value) {
  return snprintf_to_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
  return strtod_parse(first, last, out);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& out) {
  return strtod_parse(first, last, out);
}
#else
std::to_chars_result real_to_chars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
  return std::from_chars(first, last, out);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& out) {
  return std::from_chars(first, last, out);
}
#endif

}  // namespace gw
