#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gw {

std::vector<SoundSource*> SoundSource::all_;

ClipRef clip_named(std::string_view name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, ClipRef, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::string(name);
  struct Kind {
    std::string_view word;
    ClipKind kind;
    float length;
  };
  // More specific words first.
  static constexpr Kind kKinds[] = {
      {"engine_start", ClipKind::EngineStart, 1.2f},
      {"start", ClipKind::EngineStart, 1.2f},
      {"engine_stop", ClipKind::EngineStop, 1.0f},
      {"stop", ClipKind::EngineStop, 1.0f},
      {"engine", ClipKind::EngineLoop, 1.0f},
      {"hydraulic", ClipKind::Hydraulic, 1.0f},
      {"door", ClipKind::Door, 0.6f},
      {"horn", ClipKind::Horn, 0.8f},
      {"air_brake", ClipKind::AirBrake, 0.7f},
      {"brake", ClipKind::AirBrake, 0.7f},
      {"click", ClipKind::Click, 0.05f},
      {"beep", ClipKind::Beep, 0.2f},
  };
  for (const Kind& k : kKinds)
    if (name.find(k.word) != std::string_view::npos) {
      clip->kind = k.kind;
      clip->length = k.length;
      break;
    }
  cache.emplace(std::string(name), clip);
  return clip;
}

void synthesise(const SoundClip& clip) {
  if (!clip.samples.empty()) return;
  constexpr int kRate = 22050;
  const int n = std::max(1, static_cast<int>(clip.length * kRate));
  clip.samples.resize(static_cast<std::size_t>(n));
  const float two_pi = 6.2831853f;
  std::uint32_t noise = 12345;
  auto rnd = [&] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
  };
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float u = static_cast<float>(i) / static_cast<float>(n);
    float s = 0;
    switch (clip.kind) {
      case ClipKind::Silence:
        break;
      case ClipKind::EngineLoop:  // whole cycles of 40 Hz so that the loop is seamless
        s = 0.5f * std::sin(two_pi * 40 * t) + 0.25f * std::sin(two_pi * 80 * t) +
            0.1f * std::sin(two_pi * 120 * t);
        break;
      case ClipKind::EngineStart:
        s = 0.5f * std::sin(two_pi * (20 + 30 * u) * t) * u;
        break;
      case ClipKind::EngineStop:
        s = 0.5f * std::sin(two_pi * (50 - 30 * u) * t) * (1 - u);
        break;
      case ClipKind::Hydraulic:
        s = 0.2f * rnd() + 0.3f * std::sin(two_pi * 180 * t);
        break;
      case ClipKind::Door:
        s = 0.6f * rnd() * std::exp(-8 * u);
        break;
      case ClipKind::Horn:
        s = 0.4f * (std::sin(two_pi * 400 * t) + std::sin(two_pi * 500 * t));
        break;
      case ClipKind::AirBrake:
        s = 0.5f * rnd() * (1 - u);
        break;
      case ClipKind::Click:
        s = 0.8f * std::exp(-60 * u) * rnd();
        break;
      case ClipKind::Beep:
        s = 0.4f * std::sin(two_pi * 880 * t);
        break;
    }
    clip.samples[static_cast<std::size_t>(i)] = s;
  }
}

void SoundSource::play() {
  playing_ = clip != nullptr;
  paused_ = false;
  time_ = 0;
  ++plays_;
}

void SoundSource::stop() {
  playing_ = false;
  time_ = 0;
}

void SoundSource::play_one_shot(ClipRef one_shot, float volume_scale) {
  ++one_shot_count_;
  if (!one_shot) return;
  if (one_shots_.size() < one_shots_.capacity() || one_shots_.size() < 8)
    one_shots_.push_back(OneShot{std::move(one_shot), volume_scale, 0});
}

void SoundSource::on_create() {
  one_shots_.reserve(8);
  if (play_on_awake && enabled()) play();
}

void SoundSource::on_enable() {
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void SoundSource::on_disable() {
  auto it = std::find(all_.begin(), all_.end(), this);
  if (it != all_.end()) all_.erase(it);
  playing_ = false;
}

void SoundSource::advance(float dt) {
  float rate = std::abs(pitch);
  if (playing_ && !paused_ && clip) {
    time_ += dt * rate;
    if (time_ >= clip->length) {
      if (loop)
        time_ = std::fmod(time_, clip->length);
      else
        playing_ = false, time_ = 0;
    }
  }
  for (auto& s : one_shots_) s.time += dt * rate;
  std::erase_if(one_shots_, [](const OneShot& s) { return s.time >= s.clip->length; });
}

AudioListenerState& audio_listener() {
  static AudioListenerState state;
  return state;
}

namespace {
class SilentMixer final : public AudioBackend {
 public:
  void update(Engine&, float dt) override {
    if (audio_listener().paused) return;
    for (SoundSource* s : SoundSource::all()) s->advance(dt);
  }
};
}  // namespace

std::unique_ptr<AudioBackend> make_silent_mixer() {
  return std::make_unique<SilentMixer>();
}

}  // namespace gw
