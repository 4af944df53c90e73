#pragma once
// The shell component of the first scene: screen settings and the first-run defaults.
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class MainUtility : public Component {
 public:
  Ref<SoundSource> muzik;    // the menu music source
  Ref<UiSlider> ayar;        // the volume slider
  Ref<Node> Loading;         // the loading overlay shown while a scene loads
  Ref<Node> exitMenu;        // the exit confirmation panel
  int startingScore = 1400;  // money given on the first run
  int xx = 1280;             // screen width requested on creation, pixels
  int yy = 720;              // screen height requested on creation, pixels

  static constexpr float kAspect = 16.0f / 9.0f;

  // Applies the screen settings and, on the first run, writes the defaults.
  void on_create() override;

  static void describe(TypeBuilder<MainUtility>& t);

 private:
  void write_first_run_defaults();
};

}  // namespace gw
