#pragma once
// Money arithmetic shared by everything that pays or charges: sums saturate at the 32-bit limits
// instead of wrapping, and the balance label is formatted into a caller's buffer (no heap).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gw {

class SaveStore;

// a + b, held to [INT32_MIN, INT32_MAX].
std::int32_t saturating_add(std::int32_t a, std::int64_t b);

// Reads `key` fresh from the store, adds `amount` (saturating) and writes it back; returns the
// new balance.
std::int32_t add_to_balance(SaveStore& store, std::string_view key, std::int64_t amount);

// The money label's number: above 50 in groups of three with commas ("1,400"), otherwise plain
// decimal ("50", "0", "-20"). Writes at most `size` - 1 characters and a terminating NUL; returns
// the length. 16 characters hold every 32-bit value.
std::size_t format_money(std::int32_t value, char* out, std::size_t size);

}  // namespace gw
