/*
 * Carries out the menu's operations: opening scenes, choosing a vehicle, showing panels and
 * opening outside links. The vehicle choice travels through the store: VehicleSelection writes
 * "TruckID", and SahneYukleme reads it back when asked to open the site. Both turn the id into a
 * scene name through site_of_vehicle, so they agree on the destination. The link buttons hand a
 * setting key to one shared function that checks it before opening anything.
 */
#include "game/shell/main_menu.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/shell/back_to_menu.h"

namespace gw {

void MainMenu::LoadLevel(const std::string& name) {
  // The overlay is optional; with an empty reference the scene is still loaded.
  if (Node* overlay = Loading.get()) overlay->set_active(true);
  engine().load_scene(name);
}

void MainMenu::Exit() {
  engine().services().quit();
}

void MainMenu::describe(TypeBuilder<MainMenu>& t) {
  t.field("Loading", &MainMenu::Loading)
      .op("LoadLevel", &MainMenu::LoadLevel)
      .op("Exit", &MainMenu::Exit);
}

// LevelSelection::Choose uses this mapping too, so a change here also moves where chosen levels
// open. The result points to a string literal and needs no freeing.
const char* site_of_vehicle(int truck_id) {
  return truck_id == 1 ? "insaat 1" : "insaat";
}

void SahneYukleme::sahneyiAc() {
  engine().load_scene(site_of_vehicle(engine().store().get("TruckID")));
}

void VehicleSelection::mark() {
  const int chosen = engine().store().get("TruckID");
  // Writes selected on every button present, so the earlier mark is cleared along with setting the
  // new one. A stored id that matches no button leaves them all unmarked.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (UiButton* b = buttons[i].get()) b->selected = static_cast<int>(i) == chosen;
}

void VehicleSelection::Open() {
  mark();
  if (Node* p = panel.get()) p->set_active(true);
}

void VehicleSelection::Close() {
  if (Node* p = panel.get()) p->set_active(false);
}

void VehicleSelection::Choose(int id) {
  // With 2 buttons, ids 0 and 1 pass while -1 and 2 are refused; with an empty list every id is
  // refused.
  if (id < 0 || id >= static_cast<int>(buttons.size())) {
    log().error("VehicleSelection: no vehicle " + std::to_string(id) + " (there are " +
                std::to_string(buttons.size()) + ")");
    return;
  }
  // Must precede mark(), which takes the chosen id from the store and would otherwise highlight
  // the previous vehicle.
  engine().store().set("TruckID", id);
  mark();
  if (Node* overlay = Loading.get()) overlay->set_active(true);
  engine().load_scene(site_of_vehicle(id));
}

void VehicleSelection::describe(TypeBuilder<VehicleSelection>& t) {
  t.field("panel", &VehicleSelection::panel)
      .field("buttons", &VehicleSelection::buttons)
      .field("Loading", &VehicleSelection::Loading)
      .op("Open", &VehicleSelection::Open)
      .op("Close", &VehicleSelection::Close)
      .op("Choose", &VehicleSelection::Choose);
}

void SahneYukleme::describe(TypeBuilder<SahneYukleme>& t) {
  t.op("sahneyiAc", &SahneYukleme::sahneyiAc);
}

void SahneYuklesene::sahneyiAc(const std::string& sceneName) {
  engine().load_scene(sceneName);
}

void SahneYuklesene::describe(TypeBuilder<SahneYuklesene>& t) {
  t.op("sahneyiAc", &SahneYuklesene::sahneyiAc);
}

void MenuCamera::on_start() {
  // find gives a position, and a name that starts with "Garage" matches at 0, so the test has to
  // be against npos and not against zero.
  if (engine().active_scene_name().find("Garage") != std::string::npos) node().set_active(false);
}

void bolumac::on_start() {
  if (Node* p = panel.get()) p->set_active(true);
}

void bolumac::describe(TypeBuilder<bolumac>& t) {
  t.field("panel", &bolumac::panel);
}

void more::on_create() {
  const BuildSettings& settings = engine().services().build_settings();
  // Checks all the links at once, so several missing settings show up together in the log; the
  // links that are present keep working.
  for (const char* entry : {kMoreGames, kRate, kFacebook, kTiktok, kYoutube, kInstagram})
    if (!settings.has(entry))
      log().error(std::string("more: build setting \"") + entry +
                  "\" is missing (add it to assets/build_settings.json)");
}

void more::open(const char* entry) {
  const BuildSettings& settings = engine().services().build_settings();
  // Tested again on each click, since on_create only logs a missing entry and does not disable its
  // button.
  if (!settings.has(entry)) {
    log().error(std::string("more: build setting \"") + entry + "\" is missing; nothing opened");
    return;
  }
  engine().services().open_url(settings.get(entry));
}

void more::moreasd() {
  open(kMoreGames);
}
void more::ratess() {
  open(kRate);
}
void more::face() {
  open(kFacebook);
}
void more::tiktok() {
  open(kTiktok);
}
void more::youtube() {
  open(kYoutube);
}
void more::instagram() {
  open(kInstagram);
}

void more::describe(TypeBuilder<more>& t) {
  t.op("moreasd", &more::moreasd)
      .op("ratess", &more::ratess)
      .op("face", &more::face)
      .op("tiktok", &more::tiktok)
      .op("youtube", &more::youtube)
      .op("instagram", &more::instagram);
}

// BackToMenu is registered here as well, although its class comes from a separate header.
void register_menu_types(Registry& r) {
  r.add<MainMenu>("MainMenu");
  r.add<SahneYukleme>("SahneYukleme");
  r.add<SahneYuklesene>("SahneYuklesene");
  r.add<VehicleSelection>("VehicleSelection");
  r.add<MenuCamera>("MenuCamera");
  r.add<bolumac>("bolumac");
  r.add<more>("more");
  r.add<BackToMenu>("BackToMenu");
}

}  // namespace gw
