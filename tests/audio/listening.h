// Listening to a mix offline: the band a phone's speaker plays (500-4000 Hz) cut out of samples by
// a band filter of its own (not the clips' filters), and levels in dB over stretches of time.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/audio/audio.h"

namespace gw::test {

inline constexpr float kPhoneLow = 500, kPhoneHigh = 4000;  // Hz
inline constexpr float kNoClip = 0.891f;                    // -1 dBFS

// A second-order Butterworth section (RBJ), high- or low-pass.
class Butterworth {
 public:
  Butterworth(float hz, bool high) {
    const double w = 2 * 3.14159265358979 * hz / kClipRate, c = std::cos(w);
    const double alpha = std::sin(w) / (2 * 0.70710678), a0 = 1 + alpha;
    const double b = high ? (1 + c) / 2 : (1 - c) / 2;
    b0_ = b / a0, b1_ = (high ? -2 * b : 2 * b) / a0, b2_ = b / a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The samples through 500-4000 Hz: two high-pass and two low-pass sections (24 dB an octave
// outside the band).
inline std::vector<float> phone_band(std::span<const float> in) {
  Butterworth h1(kPhoneLow, true), h2(kPhoneLow, true), l1(kPhoneHigh, false),
      l2(kPhoneHigh, false);
  std::vector<float> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(l2(l1(h2(h1(in[i])))));
  return out;
}

inline double decibels(double rms) {
  return 20 * std::log10(std::max(rms, 1e-9));
}

// RMS level in dBFS of samples [from, to) seconds (clamped to the samples).
inline double level(std::span<const float> s, double from, double to) {
  const auto a = std::min(s.size(), static_cast<std::size_t>(std::max(0.0, from) * kClipRate));
  const auto b = std::min(s.size(), static_cast<std::size_t>(std::max(0.0, to) * kClipRate));
  if (b <= a) return decibels(0);
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return decibels(std::sqrt(sum / static_cast<double>(b - a)));
}

inline double peak_dbfs(std::span<const float> s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return decibels(p);
}

// How strongly `clip` (at pitch 1) sounds in `mix` starting near `at` seconds (within `slack`):
// the largest least-squares gain of the clip against the mix over those starts. Sounds that are
// not the clip hardly correlate with it, so another clip reads near 0.
inline double heard_gain(std::span<const float> mix, const SoundClip& clip, double at,
                         double slack = 0.05) {
  synthesise(clip);
  const std::vector<float>& c = clip.samples;
  double energy = 0;
  for (float x : c) energy += static_cast<double>(x) * x;
  if (energy <= 0) return 0;
  const auto first = static_cast<long>(std::max(0.0, at - slack) * kClipRate);
  const auto last = static_cast<long>((at + slack) * kClipRate);
  double best = 0;
  for (long start = first; start <= last; ++start) {
    if (static_cast<std::size_t>(start) + c.size() > mix.size()) break;
    double dot = 0;
    for (std::size_t i = 0; i < c.size(); ++i) dot += static_cast<double>(mix[start + i]) * c[i];
    best = std::max(best, dot / energy);
  }
  return best;
}

}  // namespace gw::test
