/*
 * Moves choices between the save store, the widgets and the engine. Settings fills its widgets
 * from the store at start, and its bound operations write changes back: toggles through a routine
 * that waits for the end of the frame, dropdowns directly. SettingsLoader and the volume functions
 * read the same store when a scene starts or is built, so both sides must agree on keys and number
 * forms. The other components push their values into a sound source or the follow camera.
 */
#include "game/shell/settings.h"

#include <algorithm>
#include <cmath>

#include "engine/routine/routine.h"
#include "engine/scene/engine.h"
#include "engine/store/save_store.h"

namespace gw {

namespace {

// Readers compare with this for equality, so any other stored number, such as 1, reads as off.
constexpr int kOn = 3;

int stored_flag(bool on) {
  return on ? kOn : 0;
}

// Waits for the end of the frame, then stores the toggle's state under `key`.
StagedRoutine save_toggle(Engine& engine, Ref<UiToggle> toggle, const char* key) {
  co_await end_of_frame();
  // The Ref and its state are read after the wait: several changes in one frame store the last
  // one, and a toggle that is gone by then stores nothing.
  if (UiToggle* t = toggle.get()) engine.store().set(key, stored_flag(t->is_on()));
}

// The same for the ambient sound, which also starts or stops the first SettingsLoader's source.
StagedRoutine save_ambient(Engine& engine, Ref<UiToggle> toggle) {
  co_await end_of_frame();
  UiToggle* t = toggle.get();
  if (!t) co_return;
  // Stored before the loader is looked up, so the choice is kept even in a scene without a
  // SettingsLoader or a source.
  engine.store().set("AmbientSound", stored_flag(t->is_on()));
  SettingsLoader* loader = engine.find_component<SettingsLoader>();
  SoundSource* source = loader ? loader->AmbiantSound.get() : nullptr;
  if (!source) co_return;
  if (t->is_on())
    source->play();
  else
    source->stop();
}

}  // namespace

void Settings::on_start() {
  SaveStore& s = engine().store();
  if (UiToggle* t = AmbientSound.get()) t->set_on_without_notify(s.get("AmbientSound") == kOn);
  if (UiToggle* t = Shaft.get()) t->set_on_without_notify(s.get("Shaft") == kOn);
  if (UiToggle* t = amplifyColor.get()) t->set_on_without_notify(s.get("amplifyColor") == kOn);
  if (UiDropdown* d = qualityDrop.get()) d->set_value_without_notify(s.get("Quality"));
  if (UiDropdown* d = resolutionDrop.get()) d->set_value_without_notify(s.get("Resolution"));
}

void Settings::Set_AmbientSound() {
  start_routine("AmbientSound", save_ambient(engine(), AmbientSound));
}

void Settings::Set_Shaft() {
  start_routine("Shaft", save_toggle(engine(), Shaft, "Shaft"));
}

void Settings::Set_AmplifyColor() {
  start_routine("amplifyColor", save_toggle(engine(), amplifyColor, "amplifyColor"));
}

void Settings::SetQualityLevel() {
  UiDropdown* d = qualityDrop.get();
  if (!d) return;
  engine().store().set("Quality", d->value());
  // Our quality levels have no expensive changes to hold back: the level applies at once.
  engine().services().set_quality_level(d->value());
}

void Settings::SetResolution() {
  if (UiDropdown* d = resolutionDrop.get()) engine().store().set("Resolution", d->value());
}

void Settings::describe(TypeBuilder<Settings>& t) {
  using C = Settings;
  t.field("AmbientSound", &C::AmbientSound)
      .field("Shaft", &C::Shaft)
      .field("amplifyColor", &C::amplifyColor)
      .field("resolutionDrop", &C::resolutionDrop)
      .field("qualityDrop", &C::qualityDrop)
      .op("Set_AmbientSound", &C::Set_AmbientSound)
      .op("Set_Shaft", &C::Set_Shaft)
      .op("Set_AmplifyColor", &C::Set_AmplifyColor)
      .op("SetQualityLevel", &C::SetQualityLevel)
      .op("SetResolution", &C::SetResolution);
}

void SettingsLoader::on_start() {
  SoundSource* source = AmbiantSound.get();
  if (!source) return;
  if (engine().store().get("AmbientSound") == kOn) {
    if (!source->playing()) source->play();
  } else {
    source->stop();
  }
}

void SettingsLoader::describe(TypeBuilder<SettingsLoader>& t) {
  t.field("AmbiantSound", &SettingsLoader::AmbiantSound)
      .field("mainCamera", &SettingsLoader::mainCamera);
}

float stored_volume(const SaveStore& store) {
  // Absence is tested first because a stored 0 is a real choice, silence.
  if (!store.has(kVolumeKey)) return 1;
  // Stored 35 gives 0.35, 250 gives 1 and -5 gives 0.
  return static_cast<float>(std::clamp(store.get(kVolumeKey), 0, 100)) / 100;
}

void store_volume(SaveStore& store, float volume) {
  // clamp lets NaN through and lround has no usable result for it, so a volume that is not finite
  // becomes full volume.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  // Rounded to whole hundredths: 0.356 is stored as 36, while the listener gets 0.356 until the
  // stored value is next applied.
  store.set(kVolumeKey, static_cast<int>(std::lround(v * 100)));
  audio_listener().volume = v;
}

void apply_stored_volume(const SaveStore& store) {
  audio_listener().volume = stored_volume(store);
}

Engine::SceneSource with_stored_volume(Engine::SceneSource source) {
  return [source = std::move(source)](Engine& engine, std::string_view name) {
    std::unique_ptr<Scene> scene = source(engine, name);
    // A source that returns no scene leaves the listener's volume as it was.
    if (scene) apply_stored_volume(engine.store());
    return scene;
  };
}

void ayar::on_frame() {
  // Written every frame, so a level set on the source by other code does not last.
  if (SoundSource* s = AudioSrc.get()) s->volume = AudioVolume;
}

void ayar::SetVolume(float vol) {
  // Changes the listener's volume and leaves AudioVolume, the source's own level, alone.
  store_volume(engine().store(), vol);
}

void ayar::describe(TypeBuilder<ayar>& t) {
  t.field("AudioSrc", &ayar::AudioSrc)
      .field("AudioVolume", &ayar::AudioVolume)
      .op("SetVolume", &ayar::SetVolume);
}

void kameraacisi::on_start() {
  kamera = engine().find_component<VehicleFollowCamera>();
}

void kameraacisi::on_frame() {
  // Repeated every frame, so setvolume only has to change deger, and a distance set elsewhere is
  // overwritten.
  if (VehicleFollowCamera* c = kamera.get()) c->distance = deger;
}

void kameraacisi::setvolume(float vol) {
  deger = vol;
}

void kameraacisi::setyukske(float vols) {
  yuksek = vols;
}

void kameraacisi::describe(TypeBuilder<kameraacisi>& t) {
  t.field("kamera", &kameraacisi::kamera)
      .field("deger", &kameraacisi::deger)
      .field("yuksek", &kameraacisi::yuksek)
      .op("setvolume", &kameraacisi::setvolume)
      .op("setyukske", &kameraacisi::setyukske);
}

void kameravinc::on_start() {
  vinc = engine().find_component<VehicleFollowCamera>();
  // Applied once at start, so later changes to the camera by other code stay.
  if (VehicleFollowCamera* c = vinc.get()) {
    c->pitch = kPitch;
    c->distance = kDistance;
    c->height = kHeight;
  }
}

void kameravinc::describe(TypeBuilder<kameravinc>& t) {
  t.field("vinc", &kameravinc::vinc);
}

void register_settings_types(Registry& r) {
  r.add<Settings>("Settings");
  r.add<SettingsLoader>("SettingsLoader");
  r.add<ayar>("ayar");
  r.add<kameraacisi>("kameraacisi");
  r.add<kameravinc>("kameravinc");
}

}  // namespace gw
