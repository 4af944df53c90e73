#pragma once
#include <cstdint>

namespace gw {

// Game time as components read it.
struct Time {
  static constexpr float kFixedStep = 0.02f;  // seconds per physics step
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  double time = 0;           // seconds since the game started (scaled)
  float delta_time = 0;      // seconds this frame (0.02 inside a physics step)
  float frame_delta = 0;     // this frame's delta, also inside a physics step
  float time_scale = 1;      // 0 pauses game time
  double unscaled_time = 0;  // seconds since the game started, ignoring time_scale
  float unscaled_delta = 0;
  std::uint64_t frame = 0;  // frames begun so far; the first frame is 1
  bool in_fixed_step = false;
};

}  // namespace gw
