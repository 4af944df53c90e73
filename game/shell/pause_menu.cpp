#include "game/shell/pause_menu.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void PauseMenu::on_frame() {
  if (engine().input().key_down(menuKey)) Toggle();
}

void PauseMenu::Toggle() {
  if (panel) panel->set_active(!panel->active_self());
}

void PauseMenu::Close() {
  if (panel) panel->set_active(false);
}

void PauseMenu::ToMenu() {
  engine().load_scene("giris");
}

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
  t.field("panel", &PauseMenu::panel)
      .field("menuKey", &PauseMenu::menuKey)
      .op("Toggle", &PauseMenu::Toggle)
      .op("Close", &PauseMenu::Close)
      .op("ToMenu", &PauseMenu::ToMenu);
}

}  // namespace gw
