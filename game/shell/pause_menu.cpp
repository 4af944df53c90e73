/*
 * Shows or hides one panel and pauses the engine in step with it. The key, Toggle and Close all
 * end in show, which sets both.
 */
#include "game/shell/pause_menu.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void PauseMenu::on_frame() {
  if (engine().input().key_down(menuKey)) Toggle();
}

void PauseMenu::on_disable() {
  // Disabling a closed menu must not lift a pause that something else has set.
  if (paused_) engine().set_paused(false);
  paused_ = false;
}

void PauseMenu::show(bool open) {
  if (panel) panel->set_active(open);
  engine().set_paused(open);
  paused_ = open;
}

void PauseMenu::Toggle() {
  // Without a panel, paused_ decides the direction.
  show(!(panel ? panel->active_self() : paused_));
}

void PauseMenu::Close() {
  show(false);
}

void PauseMenu::ToMenu() {
  engine().load_scene("giris");
}

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
  t.field("panel", &PauseMenu::panel)
      .field("menuKey", &PauseMenu::menuKey)
      .field("paused", &PauseMenu::paused_)
      .op("Toggle", &PauseMenu::Toggle)
      .op("Close", &PauseMenu::Close)
      .op("ToMenu", &PauseMenu::ToMenu);
}

}  // namespace gw
