#pragma once
// The way back to the main menu from a scene that has no menu of its own (the machine
// sandboxes): Escape, or the scene's Menu button, shows a confirmation panel; its buttons go to
// "giris" or close the panel. Without a panel, Escape goes straight to the menu.
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class BackToMenu : public Component {
 public:
  static constexpr const char* kMenuScene = "giris";
  Ref<Node> panel;  // "Back to the menu?"; may be empty

  void on_frame() override;
  void Toggle();  // shows or hides the panel
  void Menu();    // loads the menu at the end of this frame
  void Stay();    // hides the panel

  static void describe(TypeBuilder<BackToMenu>& t);
};

}  // namespace gw
