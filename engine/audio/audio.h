#pragma once
// Sound sources and clips. There are no audio assets: every clip is synthesised from a kind and
// a few parameters of one table (clips.cpp), so that each cue can be told apart and carries its
// energy in 500-4000 Hz, the band a phone's small speaker plays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace gw {

enum class ClipKind {
  Silence,
  EngineLoop,   // running engine: firing pulses through the block's resonances (loops)
  EngineStart,  // starter cranking, then the engine catching
  EngineStop,   // the engine running down to a stop
  Hydraulic,    // pump whine with oil hiss (loops)
  Door,
  Horn,  // two-tone horn (loops)
  AirBrake,
  Click,    // a button's tick
  Beep,     // reversing beeper: half a second on, half off (loops)
  Signal,   // turn-signal relay: tick, tock (loops)
  Winch,    // winch motor buzz with gear ratchet (loops)
  Connect,  // metal clank of a load hooked on
  Release,  // lighter clank and slack hiss of a load let go
  Warning,  // two-tone alert for a refused motion
  Complete  // rising chime of a level won
};

// Samples per second of every clip and of the offline mix.
inline constexpr int kClipRate = 22050;

struct SoundClip {
  std::string name;
  ClipKind kind = ClipKind::Silence;
  float length = 1;  // seconds at pitch 1
  // Mono samples at kClipRate, made once by the first mixer that plays the clip.
  mutable std::vector<float> samples;
  mutable float peak = 0;  // largest |sample|, known once synthesised
};
using ClipRef = std::shared_ptr<const SoundClip>;

// The clip of that name: "engine", "engine_start", "engine_stop", "hydraulic", "door", "horn",
// "air_brake", "click", "beep", "signal", "winch", "connect", "release", "warning", "complete" (a
// name that contains one of these words gets that kind). nullptr for an empty name.
ClipRef clip_named(std::string_view name);
// Fills clip.samples (and clip.peak) if empty.
void synthesise(const SoundClip& clip);
// How many clips have been named so far (scenes name theirs as they load), and the synthesis of
// all of them: a mixer makes them all when the count grows, so that no frame of play does.
std::size_t named_clip_count();
void synthesise_named_clips();
void for_each_named_clip(const std::function<void(const ClipRef&)>& visit);

class SoundSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;   // playback rate
  bool loop = false;
  bool play_on_awake = false;
  bool mute = false;

  void play();
  void stop();
  void pause() { paused_ = true; }
  void unpause() { paused_ = false; }
  // Plays `clip` once over whatever this source plays, at `volume_scale`.
  void play_one_shot(ClipRef one_shot, float volume_scale = 1);
  bool playing() const { return playing_ && !paused_; }
  float playback_time() const { return time_; }  // seconds into the clip

  struct OneShot {
    ClipRef clip;
    float volume = 1;
    float time = 0;
  };
  const std::vector<OneShot>& one_shots() const { return one_shots_; }
  // Counts every start (play and one-shot), for tests and the dump.
  int plays() const { return plays_; }
  int one_shot_count() const { return one_shot_count_; }

  static const std::vector<SoundSource*>& all() { return all_; }
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

  // The mixer advances playback.
  void advance(float dt);

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int plays_ = 0;
  int one_shot_count_ = 0;
  std::vector<OneShot> one_shots_;
  static std::vector<SoundSource*> all_;
};

// Global listener volume (0 to 1) and pause, as the settings and pause menus set them.
struct AudioListenerState {
  float volume = 1;
  bool paused = false;
};
AudioListenerState& audio_listener();

std::unique_ptr<AudioBackend> make_silent_mixer();

}  // namespace gw
