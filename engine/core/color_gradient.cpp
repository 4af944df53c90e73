/*
 * Finds the first key at or after the time and blends it with the one before; times outside the
 * keys take an end colour.
 */
#include "engine/core/color_gradient.h"

#include <cmath>

namespace gw {

Color ColorGradient::evaluate(float time) const {
  if (keys_.empty()) return Color{1, 1, 1, 1};
  if (!(time > keys_.front().time)) return keys_.front().color;  // NaN reads the first key too
  if (time >= keys_.back().time) return keys_.back().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const ColorKey& b = keys_[i];
    if (time > b.time) continue;
    const ColorKey& a = keys_[i - 1];
    const float span = b.time - a.time;
    // With keys at 0.5 and 1, time 0.6 gives f = 0.2, a fifth of the way to the later colour.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
            mix(a.color.a, b.color.a)};
  }
  return keys_.back().color;
}

}  // namespace gw
