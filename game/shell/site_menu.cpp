/*
 * Opens and closes a panel by key or bound operation, and loads another scene on ToMenu. It never
 * touches the engine's pause state.
 */
#include "game/shell/site_menu.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void SiteMenu::on_frame() {
  if (engine().input().key_down(menuKey)) Toggle();
}

void SiteMenu::Toggle() {
  // The panel's own active flag is the only state kept.
  if (panel) panel->set_active(!panel->active_self());
}

void SiteMenu::Close() {
  if (panel) panel->set_active(false);
}

void SiteMenu::ToMenu() {
  engine().load_scene("giris");
}

void SiteMenu::describe(TypeBuilder<SiteMenu>& t) {
  t.field("panel", &SiteMenu::panel)
      .field("menuKey", &SiteMenu::menuKey)
      .op("Toggle", &SiteMenu::Toggle)
      .op("Close", &SiteMenu::Close)
      .op("ToMenu", &SiteMenu::ToMenu);
}

}  // namespace gw
