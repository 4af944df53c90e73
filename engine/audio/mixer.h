#pragma once
// The mix rules, and a mixer that renders them to samples without a sound device.
//
// What a player hears of a source is its clip read at its playback time and pitch (linear
// interpolation between samples), times its volume (0 to 1; 0 when muted), plus each of its
// one-shots the same way at volume × the one-shot's scale. The sum of all sources is scaled by
// the listener's volume setting and by a fixed headroom, so that the sources of a scene playing
// all at once stay below full scale. The window's OpenAL mixer sets the same gains and pitches
// from the same functions; the offline mixer renders them itself, mono at kClipRate.
//
// The offline mixer advances every source exactly as the silent mixer does (it is the silent
// mixer plus rendering), so that a run with it reads the same game state as a run without.
// Nothing in its frame path allocates: its block is made when it is made, and the clips a scene
// names are synthesised in the frame after it loads.
#include <functional>
#include <span>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/engine.h"

namespace gw {

// The whole mix's gain: the headroom times the volume setting (kept in 0..1).
inline constexpr float kMixHeadroom = 0.3f;
float mix_gain(float volume_setting);
// A source's gain for its clip (scale 1) or a one-shot (the one-shot's scale): 0 when muted.
float source_gain(const SoundSource& source, float scale);
// The playback rate of a source: |pitch|; a source at pitch 0 is silent and does not advance.
inline float source_rate(const SoundSource& source) {
  return source.pitch < 0 ? -source.pitch : source.pitch;
}

class OfflineMixer final : public AudioBackend {
 public:
  // Receives each frame's samples, in blocks of at most `max_block` samples; the span is the
  // mixer's own buffer and valid only during the call.
  using Sink = std::function<void(std::span<const float>)>;
  explicit OfflineMixer(Sink sink, std::size_t max_block = kClipRate / 4);

  void update(Engine& engine, float dt) override;
  long long samples_written() const { return written_; }

 private:
  void render(double from, std::size_t count);
  void add_voice(const SoundClip& clip, float time, float rate, bool loop, float gain,
                 std::size_t count);

  Sink sink_;
  std::vector<float> block_;
  double owed_ = 0;  // samples of game time not yet rendered (a fraction of one)
  long long written_ = 0;
  std::size_t clips_made_ = 0;  // named clips synthesised so far
};

}  // namespace gw
