/*
 * Adds a fixed odd step to a 64-bit counter and scrambles the sum into each output, so the seed
 * alone fixes the sequence that both range overloads draw from.
 */
#include "engine/core/random.h"

namespace gw {

void Random::reseed(std::uint64_t seed) {
  state_ = seed ^ 0x9E3779B97F4A7C15ull;
  next();
}

// splitmix64: small, fast and well distributed.
std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widening before the subtraction keeps max - min from overflowing int, as INT_MIN to INT_MAX
  // would.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

float Random::range(float min, float max) {
  double unit = static_cast<double>(next() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace gw
