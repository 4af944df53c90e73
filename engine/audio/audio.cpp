/*
 * Keeps the playback clocks of sound sources and makes no samples itself. Enabling a source adds
 * it to one shared list; each mixer update walks that list and advances the main clip and the
 * one-shots. A disabled source leaves the list, so its clocks stand still.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace gw {

std::vector<SoundSource*> SoundSource::all_;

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
  // Once the list holds eight or more and has no spare capacity, a new one-shot is dropped, though
  // already counted.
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
      // A loop keeps its overshoot: 1.25 s into a 1 s clip becomes 0.25 s.
      if (loop)
        time_ = std::fmod(time_, clip->length);
      else
        playing_ = false, time_ = 0;
    }
  }
  // One-shots run on through pause() and stop(); their clips are non-null because play_one_shot()
  // turns null away.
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
