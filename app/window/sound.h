#pragma once
// Sound through OpenAL Soft: every playing SoundSource has a voice with its clip, volume, pitch and
// loop; one-shots get voices of their own. Playback state advances exactly as in the silent mixer,
// so components read the same playing() and playback_time() in the window as headless.
#include <memory>

#include "engine/scene/engine.h"

namespace gw {

// The OpenAL mixer, or, when no audio device can be opened, the silent mixer after one log line
// saying so.
std::unique_ptr<AudioBackend> make_openal_mixer();

}  // namespace gw
