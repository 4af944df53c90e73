#pragma once
// The shell component of the first scene: screen settings and the first-run defaults on
// creation, the menu's button operations, and the Escape and developer keys every frame.
#include <string>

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
  static constexpr int kDevCoins = 14000;  // the E key's gift, development builds only

  // Applies the screen settings and, on the first run, writes the defaults; then applies the
  // stored quality level so that the settings panel and the engine agree.
  void on_create() override;
  // Escape toggles the exit panel; E (with --dev) adds kDevCoins to "Coins"; the loading bar
  // follows a background load.
  void on_frame() override;

  // Button operations.
  void high();
  void med();
  void low();
  void degis();
  void Exit();
  // The target is a node path from the scene root ("Canvas/Settings"); a missing node is
  // skipped with a warning.
  void SetTrue(const std::string& target);
  void SetFalse(const std::string& target);
  void ToggleObject(const std::string& target);
  void LoadLevel(const std::string& name);
  void OpenURL(const std::string& val);

  static void describe(TypeBuilder<MainUtility>& t);

 private:
  void write_first_run_defaults();
  Node* target_node(const std::string& path) const;

  Ref<UiImage> loading_bar_;  // "Bar" under Loading, filled with the load's progress
  bool loading_ = false;      // a background load asked for by LoadLevel is under way
};

}  // namespace gw
