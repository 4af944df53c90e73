#pragma once
// A colour gradient over 0..1: colour keys at times, evaluated by straight-line blending of the
// two keys around a time (colour and alpha together). Before the first key it reads the first
// key's colour, after the last the last one's; with no key it reads white.
//
// Scene files write it as a list of [time, colour] pairs, times 0 to 1 in increasing order:
//   [[0, "#FF2020"], [0.5, [1, 0.8, 0, 1]], [1, "#2060FF"]]
#include <vector>

#include "engine/core/math.h"

namespace gw {

struct ColorKey {
  float time = 0;  // 0 to 1
  Color color{1, 1, 1, 1};
};

class ColorGradient {
 public:
  static constexpr std::size_t kMaxKeys = 8;

  ColorGradient() = default;
  // Keys in increasing time; at most kMaxKeys.
  explicit ColorGradient(std::vector<ColorKey> keys) : keys_(std::move(keys)) {}
  Color evaluate(float time) const;
  const std::vector<ColorKey>& keys() const { return keys_; }

 private:
  std::vector<ColorKey> keys_;
};

}  // namespace gw
