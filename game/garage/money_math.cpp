/*
 * Sums money in 64 bits and clamps the result to 32, so a balance stops at the limit. A balance
 * change is a read, a saturating sum and a write back. The label's characters are built last to
 * first in a local buffer, then reversed into the caller's.
 */
#include "game/garage/money_math.h"

#include <algorithm>
#include <limits>

#include "engine/store/save_store.h"

namespace gw {

std::int32_t saturating_add(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // b is clamped first so that a + b cannot overflow 64 bits either.
  const std::int64_t sum = static_cast<std::int64_t>(a) + std::clamp(b, 2 * lo, 2 * hi);
  return static_cast<std::int32_t>(std::clamp(sum, lo, hi));
}

std::int32_t add_to_balance(SaveStore& store, std::string_view key, std::int64_t amount) {
  const std::int32_t balance = saturating_add(store.get(key), amount);
  store.set(key, balance);
  return balance;
}

std::size_t format_money(std::int32_t value, char* out, std::size_t size) {
  if (size == 0) return 0;
  char digits[16];
  std::size_t n = 0;
  // Digits backwards, from a 64-bit magnitude (INT32_MIN has no 32-bit one).
  std::int64_t v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  const bool grouped = value > 50;
  do {
    // Every fourth character is a comma: for 1400 the digits 0, 0, 4 fill places 0 to 2, the comma
    // takes 3 and the 1 follows.
    if (grouped && n % 4 == 3) digits[n++] = ',';
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  if (negative) digits[n++] = '-';
  // A short buffer keeps the leading characters and loses the last ones.
  const std::size_t len = std::min(n, size - 1);
  for (std::size_t i = 0; i < len; ++i) out[i] = digits[n - 1 - i];
  out[len] = '\0';
  return len;
}

}  // namespace gw
