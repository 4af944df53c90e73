#include "engine/core/compat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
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
  auto lower_match = [&](const char* word) {
    const char* q = p;
    for (; *word; ++word, ++q)
      if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *word) return p;
    return q;
  };
  if (const char* q = lower_match("infinity"); q != p) return q;
  if (const char* q = lower_match("inf"); q != p) return q;
  if (const char* q = lower_match("nan"); q != p) {
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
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
    if (q != exp_digits) p = q;
  }
  return p;
}

template <class T>
std::from_chars_result strtod_parse(const char* first, const char* last, T& out) {
  const char* end = general_prefix(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const T value = [&] {
    if constexpr (sizeof(T) == sizeof(float))
      return std::strtof(text.c_str(), &stop);
    else
      return std::strtod(text.c_str(), &stop);
  }();
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // Overflow, and underflow to zero or a denormal, are out of range as from_chars says.
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  out = value;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result strtod_from_chars(const char* first, const char* last, double& out) {
  return strtod_parse(first, last, out);
}

std::from_chars_result strtod_from_chars(const char* first, const char* last, float& out) {
  return strtod_parse(first, last, out);
}

#if defined(_LIBCPP_VERSION)
std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
  return strtod_parse(first, last, out);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& out) {
  return strtod_parse(first, last, out);
}
#else
std::from_chars_result real_from_chars(const char* first, const char* last, double& out) {
  return std::from_chars(first, last, out);
}
std::from_chars_result real_from_chars(const char* first, const char* last, float& out) {
  return std::from_chars(first, last, out);
}
#endif

}  // namespace gw
