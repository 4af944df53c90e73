/*
 * Polls Escape once a frame and either flips the confirmation panel or loads the menu scene; the
 * same actions are registered by name as ops.
 */
#include "game/shell/back_to_menu.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void BackToMenu::on_frame() {
  if (!engine().input().key_down(keys::named("Escape"))) return;
  // With a panel set, a second Escape closes it again.
  if (panel)
    Toggle();
  else
    Menu();
}

void BackToMenu::Toggle() {
  if (Node* p = panel.get()) p->set_active(!p->active_self());
}

void BackToMenu::Menu() {
  engine().load_scene(kMenuScene);
}

void BackToMenu::Stay() {
  if (Node* p = panel.get()) p->set_active(false);
}

void BackToMenu::describe(TypeBuilder<BackToMenu>& t) {
  t.field("panel", &BackToMenu::panel)
      .op("Toggle", &BackToMenu::Toggle)
      .op("Menu", &BackToMenu::Menu)
      .op("Stay", &BackToMenu::Stay);
}

}  // namespace gw
