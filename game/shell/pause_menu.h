#pragma once
// The pause menu of a site (the node "SiteMenu" is the vehicle menu): its key (Escape) and its
// button open and close the panel; the panel's buttons resume, or leave to the entry menu
// "giris". The level selection and the statistics sit on the panel.
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class PauseMenu : public Component {
 public:
  Ref<Node> panel;  // the menu panel, hidden while playing
  Key menuKey;      // toggles the panel (Escape in the scenes)

  void on_frame() override;

  void Toggle();
  void Close();
  void ToMenu();

  static void describe(TypeBuilder<PauseMenu>& t);
};

}  // namespace gw
