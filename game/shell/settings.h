#pragma once
// The settings panel and its helpers. `Settings` shows the stored choices when it starts and
// stores every change: the three toggles at the end of the frame in which they changed (after
// all of that frame's input), the two lists at once. `SettingsLoader` carries a scene's ambient
// sound and starts or stops it by the stored choice when the scene starts. `ayar` keeps a
// source (the menu music) at its level and takes the game's volume from the settings slider;
// `kameraacisi` and `kameravinc` set the follow camera.
//
// The game's volume is stored like the other settings, under "Volume" in hundredths (0 to 100;
// absent: full volume), and applied to the mixer (the listener's volume) whenever it changes and
// at every scene start, so that it survives a restart.
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/render/follow_camera.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class Settings : public Component {
 public:
  Ref<UiToggle> AmbientSound;
  Ref<UiToggle> Shaft;
  Ref<UiToggle> amplifyColor;
  Ref<UiDropdown> resolutionDrop;  // value: the chosen entry's index
  Ref<UiDropdown> qualityDrop;     // value: the chosen quality level

  // Shows the stored settings (without calling the widgets' change bindings).
  void on_start() override;

  void Set_AmbientSound();
  void Set_Shaft();
  void Set_AmplifyColor();
  void SetQualityLevel();
  void SetResolution();

  static void describe(TypeBuilder<Settings>& t);
};

class SettingsLoader : public Component {
 public:
  Ref<SoundSource> AmbiantSound;  // the scene's ambient sound
  Ref<Camera> mainCamera;         // the scene's main camera (carried for the scene, unused here)

  // The stored choice applies when the scene starts: "AmbientSound" 3 plays, else stops.
  void on_start() override;

  static void describe(TypeBuilder<SettingsLoader>& t);
};

class SaveStore;

inline constexpr const char* kVolumeKey = "Volume";
// The stored volume, 0 to 1 (1 when absent; a stored value outside 0..100 is held to it).
float stored_volume(const SaveStore& store);
// Stores `volume` (held to 0..1) under "Volume" and applies it to the mixer.
void store_volume(SaveStore& store, float volume);
// Applies the stored volume to the mixer.
void apply_stored_volume(const SaveStore& store);
// A scene source that applies the stored volume to every scene it builds.
Engine::SceneSource with_stored_volume(Engine::SceneSource source);

class ayar : public Component {
 public:
  Ref<SoundSource> AudioSrc;  // the source held at AudioVolume (the menu music)

  void on_frame() override;
  // The settings slider: the game's volume, 0 to 1, stored and applied at once.
  void SetVolume(float vol);

  static void describe(TypeBuilder<ayar>& t);

 private:
  float AudioVolume = 1;  // AudioSrc's own level, 0 to 1
};

class kameraacisi : public Component {
 public:
  Ref<VehicleFollowCamera> kamera;  // found at start

  void on_start() override;
  void on_frame() override;
  void setvolume(float vol);   // the follow distance, metres
  void setyukske(float vols);  // a height that nothing applies

  static void describe(TypeBuilder<kameraacisi>& t);

 private:
  float deger = 14.72f;  // follow distance to apply, metres
  float yuksek = 6.38f;  // stored only
};

class kameravinc : public Component {
 public:
  Ref<VehicleFollowCamera> vinc;  // found at start

  static constexpr float kPitch = 12.2f;  // degrees
  static constexpr float kDistance = 18;  // metres
  static constexpr float kHeight = 7;     // metres

  void on_start() override;

  static void describe(TypeBuilder<kameravinc>& t);
};

void register_settings_types(Registry& r);

}  // namespace gw
