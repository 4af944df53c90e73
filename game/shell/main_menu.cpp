#include "game/shell/main_menu.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/shell/back_to_menu.h"

namespace gw {

void MainMenu::LoadLevel(const std::string& name) {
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

void SahneYukleme::sahneyiAc() {
  engine().load_scene(engine().store().get("TruckID") == 1 ? "insaat 1" : "insaat");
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
  for (const char* entry : {kMoreGames, kRate, kFacebook, kTiktok, kYoutube, kInstagram})
    if (!settings.has(entry))
      log().error(std::string("more: build setting \"") + entry +
                  "\" is missing (add it to assets/build_settings.json)");
}

void more::open(const char* entry) {
  const BuildSettings& settings = engine().services().build_settings();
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

void register_menu_types(Registry& r) {
  r.add<MainMenu>("MainMenu");
  r.add<SahneYukleme>("SahneYukleme");
  r.add<SahneYuklesene>("SahneYuklesene");
  r.add<MenuCamera>("MenuCamera");
  r.add<bolumac>("bolumac");
  r.add<more>("more");
  r.add<BackToMenu>("BackToMenu");
}

}  // namespace gw
