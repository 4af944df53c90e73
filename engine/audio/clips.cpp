// The synthesised clips: one table of recipes, one function per kind.
//
// A phone's speaker plays little below 500 Hz, so every cue carries most of its loudness in
// 500-4000 Hz, and the cues differ in what the ear uses to tell sounds apart: the engine is a
// train of firing pulses through the block's resonances (its pitch follows the revolutions), the
// hydraulics a steady pump whine with oil hiss, the beeper a pure tone switched on and off, the
// horn a loud two-tone chord, the warning a harsh hi-lo alert, the winch a buzz with a gear
// ratchet, the clanks of a load inharmonic metal partials that die away, the level's end a
// rising chime. Loops hold whole cycles of every tone and every pulse train, so they join
// without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/audio/audio.h"

namespace gw {

namespace {

struct Recipe {
  std::string_view word;  // a clip whose name contains this word gets this recipe
  ClipKind kind;
  float length;  // seconds
  float tone;    // the main frequency, Hz (a resonance, a pitch or a chord's root)
  float rate;    // pulses, strokes or steps per second (0: none)
  float peak;    // largest |sample| after synthesis
};

// More specific words first. The mix's balance is the scenes' source volumes; these peaks only
// leave room for the linear interpolation of the mixers.
constexpr Recipe kRecipes[] = {
    {"engine_start", ClipKind::EngineStart, 0.8f, 260, 7, 0.9f},
    {"start", ClipKind::EngineStart, 0.8f, 260, 7, 0.9f},
    {"engine_stop", ClipKind::EngineStop, 1.5f, 640, 30, 0.9f},
    {"stop", ClipKind::EngineStop, 1.5f, 640, 30, 0.9f},
    {"engine", ClipKind::EngineLoop, 1.0f, 640, 30, 0.9f},
    {"hydraulic", ClipKind::Hydraulic, 1.0f, 620, 45, 0.9f},
    {"door", ClipKind::Door, 0.6f, 180, 0, 0.9f},
    {"horn", ClipKind::Horn, 0.8f, 330, 0, 0.9f},
    {"air_brake", ClipKind::AirBrake, 0.7f, 2200, 0, 0.9f},
    {"brake", ClipKind::AirBrake, 0.7f, 2200, 0, 0.9f},
    {"click", ClipKind::Click, 0.03f, 3000, 0, 0.6f},
    {"beep", ClipKind::Beep, 1.0f, 1100, 1, 0.9f},
    {"signal", ClipKind::Signal, 0.8f, 2200, 1.25f, 0.9f},
    {"winch", ClipKind::Winch, 1.0f, 180, 20, 0.9f},
    {"connect", ClipKind::Connect, 0.6f, 1050, 0, 0.7f},
    {"release", ClipKind::Release, 0.5f, 780, 0, 0.8f},
    {"warning", ClipKind::Warning, 0.6f, 950, 6.67f, 0.9f},
    {"complete", ClipKind::Complete, 1.3f, 523.25f, 8, 0.9f},
};

const Recipe* recipe_for(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name.find(r.word) != std::string_view::npos) return &r;
  return nullptr;
}

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = static_cast<float>(kClipRate);

// A deterministic white noise in -1..1.
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }
  // A fixed value in 0..1 for an index (the jitter of pulse k is the same in every loop).
  static float hash(std::uint32_t k) {
    k ^= k >> 16;
    k *= 0x7feb352du;
    k ^= k >> 15;
    k *= 0x846ca68bu;
    k ^= k >> 16;
    return static_cast<float>(k >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_ = 12345;
};

// A band-pass biquad of 0 dB peak gain at its centre.
class BandPass {
 public:
  BandPass(float hz, float q) {
    const float w = kTwoPi * hz / kRate;
    const float alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float operator()(float x) {
    const float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  float b0_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filters `in` through `f` into `out` (added, times `gain`). A loop is filtered twice round, the
// first round only to settle the filter, so that its end runs on into its start.
void filter_into(const std::vector<float>& in, BandPass f, float gain, bool loop,
                 std::vector<float>& out) {
  if (loop)
    for (float x : in) f(x);
  for (std::size_t i = 0; i < in.size(); ++i) out[i] += gain * f(in[i]);
}

// A frequency moved to the nearest whole number of cycles in `length` seconds.
float whole(float hz, float length) {
  return std::max(1.0f, std::round(hz * length)) / length;
}

float seconds(std::size_t i) {
  return static_cast<float>(i) / kRate;
}

// sin(2 pi hz t) at sample i, its phase reckoned in double: a loop's tones then end exactly where
// they began, however many cycles they run.
float cycle(float hz, std::size_t i) {
  const double turns = static_cast<double>(hz) * static_cast<double>(i) / kClipRate;
  return static_cast<float>(std::sin(6.283185307179586 * (turns - std::floor(turns))));
}

// A decaying partial: a sine of `hz` started at `start` seconds dying with time constant `tau`.
float partial(float t, float start, float hz, float tau) {
  if (t < start) return 0;
  const float s = t - start;
  return std::exp(-s / tau) * std::sin(kTwoPi * hz * s);
}

// Firing pulses at a rate given per sample, through the resonances of an engine block whose
// main resonance is `tone`. `level` scales each pulse (per sample too).
void engine_pulses(const std::vector<float>& rate_hz, const std::vector<float>& level, float tone,
                   bool loop, std::vector<float>& out) {
  const std::size_t n = out.size();
  std::vector<float> excite(n, 0.0f);
  Noise noise;
  float phase = 0;
  std::uint32_t pulse = 0;
  float since = 1;  // seconds since the last pulse
  for (std::size_t i = 0; i < n; ++i) {
    phase += rate_hz[i] / kRate;
    if (phase >= 1 || i == 0) {
      if (i > 0) phase -= 1, ++pulse;
      since = 0;
    }
    const float jitter = 0.8f + 0.4f * Noise::hash(pulse);
    // A sharp burst of a few milliseconds: the combustion's rasp.
    excite[i] =
        level[i] * jitter * std::exp(-since / 0.007f) * (noise.next() + (since == 0 ? 1.5f : 0));
    since += 1 / kRate;
  }
  filter_into(excite, BandPass(95, 1.5f), 0.5f, loop, out);         // the block's thump
  filter_into(excite, BandPass(tone, 3), 1.0f, loop, out);          // valve clatter
  filter_into(excite, BandPass(tone * 2.07f, 4), 0.7f, loop, out);  // rattle
  filter_into(excite, BandPass(tone * 3.6f, 5), 0.45f, loop, out);  // exhaust crack
}

void engine_loop(const Recipe& r, std::vector<float>& out) {
  const std::vector<float> rate(out.size(), whole(r.rate, r.length));
  const std::vector<float> level(out.size(), 1.0f);
  engine_pulses(rate, level, r.tone, true, out);
}

void engine_start(const Recipe& r, std::vector<float>& out) {
  const std::size_t n = out.size();
  constexpr float kCatch = 0.42f;  // the engine fires from here on; the loop takes over at 0.64 s
  std::vector<float> rate(n), level(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = seconds(i);
    // Cranking: the starter motor's buzz, heaving with each compression stroke.
    const float crank =
        std::clamp(t / 0.015f, 0.0f, 1.0f) * std::clamp((0.5f - t) / 0.05f, 0.0f, 1.0f);
    const float stroke = 0.5f + 0.5f * std::sin(kTwoPi * r.rate * t);
    float buzz = 0;  // the motor's harmonics, its fundamental below what a phone plays
    for (int k = 3; k <= 12; ++k)
      buzz += std::sin(kTwoPi * r.tone * static_cast<float>(k) * t) / static_cast<float>(k - 2);
    out[i] += 0.6f * crank * (0.35f + 0.65f * stroke * stroke) * buzz;
    // Catching: firing from 10 to 30 pulses a second, swelling, fading as the loop comes in.
    const float u = std::clamp((t - kCatch) / (r.length - kCatch), 0.0f, 1.0f);
    rate[i] = 10 + 20 * u;
    level[i] =
        t < kCatch ? 0 : std::min(1.0f, u * 3) * std::clamp((r.length - t) / 0.12f, 0.0f, 1.0f);
  }
  engine_pulses(rate, level, 640, false, out);
}

void engine_stop(const Recipe& r, std::vector<float>& out) {
  const std::size_t n = out.size();
  constexpr float kHalt = 1.3f;  // the last stroke
  std::vector<float> rate(n), level(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = seconds(i);
    rate[i] = r.rate * std::exp(-1.6f * t);
    level[i] = std::pow(std::max(0.0f, 1 - t / kHalt), 0.7f);
  }
  engine_pulses(rate, level, r.tone, false, out);
  for (std::size_t i = 0; i < n; ++i) {  // the engine rocks once on its mounts
    const float t = seconds(i);
    out[i] += 0.2f * partial(t, kHalt, 70, 0.06f) + 0.4f * partial(t, kHalt, 1400, 0.015f) +
              0.3f * partial(t, kHalt, 900, 0.03f);
  }
}

void hydraulic(const Recipe& r, std::vector<float>& out) {
  const float f = whole(r.tone, r.length), ripple = whole(r.rate, r.length);
  std::vector<float> hiss(out.size());
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float whine = 0;
    constexpr float kHarmonics[] = {1, 0.6f, 0.45f, 0.3f, 0.2f};
    for (int k = 0; k < 5; ++k) whine += kHarmonics[k] * cycle(f * static_cast<float>(k + 1), i);
    out[i] = 0.5f * whine * (0.85f + 0.15f * cycle(ripple, i));  // piston ripple
    hiss[i] = noise.next();
  }
  filter_into(hiss, BandPass(2000, 2), 0.6f, true, out);  // oil through the valves
}

void door(const Recipe& r, std::vector<float>& out) {
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    out[i] = 0.5f * partial(t, 0, r.tone, 0.04f) + 0.8f * partial(t, 0.02f, 2000, 0.006f) +
             0.7f * partial(t, 0.02f, 1300, 0.03f) + 0.25f * noise.next() * std::exp(-t / 0.02f);
  }
}

void horn(const Recipe& r, std::vector<float>& out) {
  const float low = whole(r.tone, r.length), high = whole(r.tone * 1.26f, r.length);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A brassy spectrum: weak fundamentals (a phone cannot play them; the ear hears them from
    // the harmonics), strong harmonics up to 3 kHz: the blare of a horn.
    constexpr float kBrass[] = {0.3f, 1, 0.9f, 0.75f, 0.6f, 0.45f, 0.3f, 0.2f};
    float s = 0;
    for (int k = 0; k < 8; ++k) {
      const auto h = static_cast<float>(k + 1);
      s += kBrass[k] * (cycle(low * h, i) + cycle(high * h, i));
    }
    out[i] = s;
  }
}

void air_brake(const Recipe& r, std::vector<float>& out) {
  std::vector<float> burst(out.size());
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    burst[i] = noise.next() * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.25f);
  }
  filter_into(burst, BandPass(r.tone, 1.2f), 1.0f, false, out);
}

void click(const Recipe& r, std::vector<float>& out) {
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    out[i] = partial(t, 0, r.tone, 0.003f) + 0.3f * noise.next() * std::exp(-t / 0.001f);
  }
}

void beep(const Recipe& r, std::vector<float>& out) {
  const float f = whole(r.tone, r.length);
  const float period = 1 / r.rate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float in = std::fmod(t, period);
    // On for the first half of each period, with 5 ms edges.
    const float gate = std::clamp(std::min(in, period / 2 - in) / 0.005f, 0.0f, 1.0f);
    out[i] = gate * std::tanh(1.5f * cycle(f, i));
  }
}

void signal(const Recipe& r, std::vector<float>& out) {
  Noise noise;
  const float half = 1 / r.rate / 2;  // tick, then tock half a period later
  constexpr float kLead = 0.02f;      // the tick comes a little after the loop's start
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float in = std::fmod(t + 2 * half - kLead, 2 * half);
    const float tick = in < half ? partial(in, 0, r.tone, 0.004f)
                                 : 0.8f * partial(in, half, r.tone * 0.7f, 0.005f);
    const float since = in < half ? in : in - half;
    out[i] = tick + 0.4f * noise.next() * std::exp(-since / 0.0008f);
  }
}

void winch(const Recipe& r, std::vector<float>& out) {
  const float f = whole(r.tone, r.length);
  const float teeth = whole(r.rate, r.length);
  std::vector<float> buzz(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float saw = 0;
    for (int k = 1; k <= 16; ++k)
      saw += cycle(f * static_cast<float>(k), i) / static_cast<float>(k);
    buzz[i] = saw;
    const float in = std::fmod(t, 1 / teeth);
    out[i] = 0.15f * partial(in, 0, 2800, 0.003f);  // a gear tooth
  }
  // The drum's housing rings around 1 kHz; the buzz's fundamental hardly passes.
  filter_into(buzz, BandPass(1000, 2), 1.0f, true, out);
}

void clank(const float (&hz)[4], const float (&tau)[4], float t, float& s) {
  for (int k = 0; k < 4; ++k) s += partial(t, 0, hz[k], tau[k]) / static_cast<float>(k + 1);
}

void connect(const Recipe& r, std::vector<float>& out) {
  Noise noise;
  const float hz[4] = {r.tone, r.tone * 1.55f, r.tone * 2.27f, r.tone * 3.0f};
  const float tau[4] = {0.3f, 0.22f, 0.15f, 0.1f};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float s = 0.4f * noise.next() * std::exp(-t / 0.002f);
    clank(hz, tau, t, s);
    if (t >= 0.08f) clank(hz, tau, t - 0.08f, s);  // the latch closes
    out[i] = s;
  }
}

void release(const Recipe& r, std::vector<float>& out) {
  Noise noise;
  std::vector<float> slack(out.size());
  const float hz[4] = {r.tone, r.tone * 1.59f, r.tone * 2.44f, r.tone * 3.3f};
  const float tau[4] = {0.22f, 0.15f, 0.1f, 0.07f};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float s = 0.3f * noise.next() * std::exp(-t / 0.002f);
    clank(hz, tau, t, s);
    out[i] = s;
    slack[i] = noise.next() * std::clamp((t - 0.1f) / 0.05f, 0.0f, 1.0f) * std::exp(-t / 0.12f);
  }
  filter_into(slack, BandPass(1800, 1), 0.6f, false, out);
}

void warning(const Recipe& r, std::vector<float>& out) {
  const float step = 1 / r.rate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const int k = static_cast<int>(t / step);
    const float in = t - static_cast<float>(k) * step;
    const float gate = std::clamp(std::min(in, step * 0.8f - in) / 0.004f, 0.0f, 1.0f);
    const float f = k % 2 == 0 ? r.tone : r.tone * 0.74f;  // hi, lo, hi, lo
    out[i] = gate * std::tanh(3 * std::sin(kTwoPi * f * in));
  }
}

void complete(const Recipe& r, std::vector<float>& out) {
  constexpr float kSteps[] = {1, 1.26f, 1.5f, 2};  // a major chord, climbing
  const float step = 1 / r.rate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float s = 0;
    for (int k = 0; k < 4; ++k) {
      const float start = static_cast<float>(k) * step;
      const float tau = k == 3 ? 0.45f : 0.25f;
      const float f = r.tone * kSteps[k];
      s += partial(t, start, f, tau) + 0.5f * partial(t, start, 2 * f, tau / 2) +
           0.25f * partial(t, start, 3 * f, tau / 3);
    }
    out[i] = s;
  }
}

bool loops(ClipKind kind) {
  switch (kind) {
    case ClipKind::EngineLoop:
    case ClipKind::Hydraulic:
    case ClipKind::Horn:
    case ClipKind::Beep:
    case ClipKind::Signal:
    case ClipKind::Winch:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {
std::map<std::string, ClipRef, std::less<>>& named_clips() {
  static std::map<std::string, ClipRef, std::less<>> cache;
  return cache;
}
}  // namespace

std::size_t named_clip_count() {
  return named_clips().size();
}

void for_each_named_clip(const std::function<void(const ClipRef&)>& visit) {
  for (const auto& [name, clip] : named_clips()) visit(clip);
}

void synthesise_named_clips() {
  for (const auto& [name, clip] : named_clips()) synthesise(*clip);
}

ClipRef clip_named(std::string_view name) {
  if (name.empty()) return nullptr;
  auto& cache = named_clips();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::string(name);
  if (const Recipe* r = recipe_for(name)) {
    clip->kind = r->kind;
    clip->length = r->length;
  }
  cache.emplace(std::string(name), clip);
  return clip;
}

void synthesise(const SoundClip& clip) {
  if (!clip.samples.empty()) return;
  const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(clip.length * kRate));
  clip.samples.assign(n, 0.0f);
  const Recipe* r = recipe_for(clip.name);
  if (!r || r->kind != clip.kind) return;  // silence (or a kind changed by hand: silence too)
  std::vector<float>& s = clip.samples;
  switch (r->kind) {
    case ClipKind::Silence:
      break;
    case ClipKind::EngineLoop:
      engine_loop(*r, s);
      break;
    case ClipKind::EngineStart:
      engine_start(*r, s);
      break;
    case ClipKind::EngineStop:
      engine_stop(*r, s);
      break;
    case ClipKind::Hydraulic:
      hydraulic(*r, s);
      break;
    case ClipKind::Door:
      door(*r, s);
      break;
    case ClipKind::Horn:
      horn(*r, s);
      break;
    case ClipKind::AirBrake:
      air_brake(*r, s);
      break;
    case ClipKind::Click:
      click(*r, s);
      break;
    case ClipKind::Beep:
      beep(*r, s);
      break;
    case ClipKind::Signal:
      signal(*r, s);
      break;
    case ClipKind::Winch:
      winch(*r, s);
      break;
    case ClipKind::Connect:
      connect(*r, s);
      break;
    case ClipKind::Release:
      release(*r, s);
      break;
    case ClipKind::Warning:
      warning(*r, s);
      break;
    case ClipKind::Complete:
      complete(*r, s);
      break;
  }
  // A one-time clip fades in and out over 2 ms, so that it starts and ends without a click.
  if (!loops(r->kind)) {
    const std::size_t edge = std::min<std::size_t>(n / 2, kClipRate / 500);
    for (std::size_t i = 0; i < edge; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(edge);
      s[i] *= g;
      s[n - 1 - i] *= g;
    }
  }
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  if (peak > 0)
    for (float& x : s) x *= r->peak / peak;
  clip.peak = peak > 0 ? r->peak : 0;
}

}  // namespace gw
