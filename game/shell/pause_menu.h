#pragma once
// The pause menu of a site (the node "SiteMenu" is the vehicle menu): its key (Escape) and its
// button open and close the panel; the panel's buttons resume, or leave to the entry menu
// "giris". The level selection and the statistics sit on the panel. While the panel is open the
// game is paused (the level timer, physics and timed routines stand) and closing it resumes the
// game where it was; a menu that goes away while open resumes it as well.
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class PauseMenu : public Component {
 public:
  Ref<Node> panel;  // the menu panel, hidden while playing
  Key menuKey;      // toggles the panel (Escape in the scenes)

  void on_frame() override;
  void on_disable() override;

  void Toggle();
  void Close();
  void ToMenu();

  static void describe(TypeBuilder<PauseMenu>& t);

 private:
  void show(bool open);

  bool paused_ = false;  // this menu paused the game and has not resumed it
};

}  // namespace gw
