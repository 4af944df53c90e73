#pragma once
// The logic's cost of each frame after the first kWarmUpFrames, up to kKept of them, for the
// median that `play` and the browser build both report: it is steady where the mean follows the
// machine's load, and the warm-up leaves out the first frames (in the browser, while the hot
// code is compiled again, optimised). Kept without allocating: the room is reserved at the start.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace gw {

class LateFrames {
 public:
  static constexpr long kWarmUpFrames = 600;
  static constexpr std::size_t kKept = 1 << 14;

  LateFrames() { ms_.reserve(kKept); }
  // The cost of frame `frame` (the first is 1).
  void add(long frame, double ms) {
    if (frame > kWarmUpFrames && ms_.size() < kKept) ms_.push_back(static_cast<float>(ms));
  }
  std::size_t size() const { return ms_.size(); }
  // The median of the kept frames; 0 when there are none.
  double median() const {
    if (ms_.empty()) return 0;
    std::vector<float> sorted = ms_;
    const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), mid, sorted.end());
    return *mid;
  }
  void clear() { ms_.clear(); }

 private:
  std::vector<float> ms_;
};

}  // namespace gw
