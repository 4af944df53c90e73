#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace gw {

float mix_gain(float volume_setting) {
  return kMixHeadroom * std::clamp(volume_setting, 0.0f, 1.0f);
}

float source_gain(const SoundSource& source, float scale) {
  return source.mute ? 0.0f : std::clamp(source.volume * scale, 0.0f, 1.0f);
}

OfflineMixer::OfflineMixer(Sink sink, std::size_t max_block)
    : sink_(std::move(sink)), block_(std::max<std::size_t>(1, max_block), 0.0f) {}

void OfflineMixer::update(Engine&, float dt) {
  if (named_clip_count() != clips_made_) {  // a scene has named new clips: make them now
    synthesise_named_clips();
    clips_made_ = named_clip_count();
  }
  // The next sample lies `owed_` samples before the game time of this frame's start: the
  // sources are read that far back, so that the samples run on evenly from frame to frame.
  const double lead = owed_;
  owed_ += static_cast<double>(dt) * kClipRate;
  auto count = static_cast<std::size_t>(owed_);
  owed_ -= static_cast<double>(count);
  const bool paused = audio_listener().paused;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t n = std::min(count - done, block_.size());
    std::fill_n(block_.begin(), n, 0.0f);
    if (!paused)
      render(static_cast<double>(done) - lead, n);  // paused: silence, and nothing advances
    if (sink_) sink_(std::span<const float>(block_.data(), n));
    written_ += static_cast<long long>(n);
    done += n;
  }
  if (paused) return;
  for (SoundSource* s : SoundSource::all()) s->advance(dt);
}

void OfflineMixer::render(double from, std::size_t count) {
  // The sources' playback times are those at the start of the frame; this block starts `from`
  // samples after it (a block after the first of a long frame further on).
  const auto later = static_cast<float>(from / kClipRate);
  const float master = mix_gain(audio_listener().volume);
  if (master <= 0) return;
  for (const SoundSource* s : SoundSource::all()) {
    const float rate = source_rate(*s);
    if (rate <= 0) continue;
    if (s->playing() && s->clip)
      add_voice(*s->clip, s->playback_time() + later * rate, rate, s->loop,
                master * source_gain(*s, 1), count);
    for (const SoundSource::OneShot& shot : s->one_shots())
      if (shot.clip)
        add_voice(*shot.clip, shot.time + later * rate, rate, false,
                  master * source_gain(*s, shot.volume), count);
  }
}

void OfflineMixer::add_voice(const SoundClip& clip, float time, float rate, bool loop, float gain,
                             std::size_t count) {
  if (gain <= 0) return;
  synthesise(clip);  // a clip not named (made in code) is made the first time it is heard
  const std::vector<float>& samples = clip.samples;
  const double size = static_cast<double>(samples.size());
  double at = static_cast<double>(time) * kClipRate;  // position in the clip, in samples
  const double step = rate;
  for (std::size_t i = 0; i < count; ++i, at += step) {
    if (at < 0) {  // before the clip's start (a fraction of a sample)
      if (!loop) continue;
      at += size;
    }
    if (at >= size) {
      if (!loop) return;
      at = std::fmod(at, size);
    }
    const auto i0 = static_cast<std::size_t>(at);
    const auto frac = static_cast<float>(at - static_cast<double>(i0));
    const std::size_t i1 = i0 + 1 < samples.size() ? i0 + 1 : 0;
    const float next = i0 + 1 < samples.size() || loop ? samples[i1] : 0.0f;
    block_[i] += gain * (samples[i0] + frac * (next - samples[i0]));
  }
}

}  // namespace gw
