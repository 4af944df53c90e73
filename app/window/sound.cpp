#include "app/window/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace gw {

namespace {

constexpr int kSampleRate = kClipRate;  // the rate synthesise() writes
constexpr std::size_t kSourceVoices = 48;
constexpr std::size_t kOneShotVoices = 24;

// AL refuses a pitch of 0 or less; a source at pitch 0 is silent (and does not advance) instead.
constexpr float kMinPitch = 0.01f;

class OpenAlMixer final : public AudioBackend {
 public:
  OpenAlMixer(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    std::array<ALuint, kSourceVoices + kOneShotVoices> ids{};
    alGenSources(static_cast<ALsizei>(ids.size()), ids.data());
    for (std::size_t i = 0; i < kSourceVoices; ++i) tracks_[i].voice = ids[i];
    for (std::size_t i = 0; i < kOneShotVoices; ++i) one_shots_[i] = ids[kSourceVoices + i];
    for (ALuint id : ids) alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    buffers_.reserve(32);
  }

  ~OpenAlMixer() override {
    for (Track& t : tracks_) alDeleteSources(1, &t.voice);
    for (ALuint v : one_shots_) alDeleteSources(1, &v);
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void update(Engine&, float dt) override {
    const AudioListenerState& listener = audio_listener();
    if (listener.paused != paused_) {
      paused_ = listener.paused;
      for (Track& t : tracks_)
        if (t.owner) paused_ ? alSourcePause(t.voice) : resume(t.voice);
      for (ALuint v : one_shots_) paused_ ? alSourcePause(v) : resume(v);
    }
    if (paused_) return;                      // as the silent mixer: nothing advances
    if (named_clip_count() != clips_made_) {  // a scene has named new clips: their buffers now
      for_each_named_clip([this](const ClipRef& clip) { buffer(clip); });
      clips_made_ = named_clip_count();
    }
    alListenerf(AL_GAIN, mix_gain(listener.volume));  // the offline mixer's rule

    for (Track& t : tracks_) t.seen = false;
    for (SoundSource* s : SoundSource::all()) {
      Track* t = track(*s);
      if (!t) {
        s->advance(dt);  // more sources than voices: it runs silent
        continue;
      }
      t->seen = true;
      start_one_shots(*s, *t);
      const bool restarted = s->plays() != t->plays;
      t->plays = s->plays();
      s->advance(dt);
      sync(*s, *t, restarted);
    }
    for (Track& t : tracks_)
      if (t.owner && !t.seen) {  // the source went away (disabled or destroyed)
        alSourceStop(t.voice);
        alSourcei(t.voice, AL_BUFFER, 0);
        t.owner = nullptr;
      }
  }

 private:
  struct Track {
    ALuint voice = 0;
    const SoundSource* owner = nullptr;
    std::uint64_t owner_id = 0;  // tells a new source at a freed address from the old one
    int plays = 0;
    int one_shots = 0;
    const SoundClip* clip = nullptr;  // the clip bound to the voice
    bool seen = false;
  };

  static void resume(ALuint voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(voice);
  }

  Track* track(const SoundSource& s) {
    Track* free = nullptr;
    for (Track& t : tracks_) {
      if (t.owner == &s && t.owner_id == s.id()) return &t;
      if (!t.owner && !free) free = &t;
    }
    if (!free) return nullptr;
    free->owner = &s;
    free->owner_id = s.id();
    free->plays = s.playing() ? s.plays() - 1 : s.plays();  // a source already playing starts now
    free->one_shots = s.one_shot_count();
    free->clip = nullptr;
    return free;
  }

  ALuint buffer(const ClipRef& clip) {
    for (auto& [c, b] : buffers_)
      if (c.get() == clip.get()) return b;
    // First use of a clip: synthesise it and hand it to AL (load-time work, once per clip).
    synthesise(*clip);
    std::vector<std::int16_t> pcm(clip->samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), kSampleRate);
    buffers_.emplace_back(clip, b);
    return b;
  }

  static float gain(const SoundSource& s, float scale) { return source_gain(s, scale); }

  void start_one_shots(const SoundSource& s, Track& t) {
    const int fresh = s.one_shot_count() - t.one_shots;
    t.one_shots = s.one_shot_count();
    if (fresh <= 0 || s.pitch == 0) return;
    const auto& list = s.one_shots();
    const std::size_t n = std::min(static_cast<std::size_t>(fresh), list.size());
    for (std::size_t i = list.size() - n; i < list.size(); ++i) {
      const SoundSource::OneShot& shot = list[i];
      if (!shot.clip || shot.time > 0) continue;
      ALuint v = free_one_shot_voice();
      if (!v) return;
      alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer(shot.clip)));
      alSourcei(v, AL_LOOPING, AL_FALSE);
      alSourcef(v, AL_GAIN, gain(s, shot.volume));
      alSourcef(v, AL_PITCH, std::max(std::abs(s.pitch), kMinPitch));
      alSourcePlay(v);
    }
  }

  ALuint free_one_shot_voice() const {
    for (ALuint v : one_shots_) {
      ALint state = 0;
      alGetSourcei(v, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) return v;
    }
    return 0;
  }

  void sync(const SoundSource& s, Track& t, bool restarted) {
    ALint state = 0;
    alGetSourcei(t.voice, AL_SOURCE_STATE, &state);
    const bool audible = s.playing() && s.clip && s.pitch != 0;
    if (!audible) {
      if (state == AL_PLAYING) alSourcePause(t.voice);  // stopped or paused; a new play() rewinds
      return;
    }
    if (t.clip != s.clip.get()) {
      alSourceStop(t.voice);
      alSourcei(t.voice, AL_BUFFER, static_cast<ALint>(buffer(s.clip)));
      t.clip = s.clip.get();
      restarted = true;
    }
    alSourcei(t.voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(t.voice, AL_GAIN, gain(s, 1));
    alSourcef(t.voice, AL_PITCH, std::max(std::abs(s.pitch), kMinPitch));
    if (restarted) {
      alSourceRewind(t.voice);
      alSourcef(t.voice, AL_SEC_OFFSET, std::max(s.playback_time(), 0.0f));
      alSourcePlay(t.voice);
    } else if (state == AL_PAUSED || state == AL_INITIAL || (state == AL_STOPPED && s.loop)) {
      alSourcePlay(t.voice);  // unpaused; a stopped one-time clip is not played again
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::array<Track, kSourceVoices> tracks_{};
  std::array<ALuint, kOneShotVoices> one_shots_{};
  std::vector<std::pair<ClipRef, ALuint>> buffers_;
  std::size_t clips_made_ = 0;  // named clips with a buffer so far
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> make_openal_mixer() {
  // The sound libraries print their own complaints while they look for a device; the one line
  // below says what matters, so their stderr is hushed for the look.
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    log().info("audio: no sound device; the game runs silent");
    return make_silent_mixer();
  }
  return std::make_unique<OpenAlMixer>(device, context);
}

}  // namespace gw
