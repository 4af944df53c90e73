#pragma once
// The engine's one random generator, seeded by `--seed N`, so that headless runs repeat.
#include <cstdint>

namespace gw {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 20261229;

  explicit Random(std::uint64_t seed = kDefaultSeed) { reseed(seed); }
  void reseed(std::uint64_t seed);

  // Integer in [min, max) (max exclusive); min when max <= min.
  int range(int min, int max);
  // Float in [min, max] (both inclusive).
  float range(float min, float max);
  // Float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::uint64_t next();
  std::uint64_t state_ = 0;
};

}  // namespace gw
