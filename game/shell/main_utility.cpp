#include "game/shell/main_utility.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "game/garage/money_math.h"
#include "game/shell/main_menu.h"
#include "game/shell/settings.h"

namespace gw {

void MainUtility::on_create() {
  // 1. The screen resolution, full screen.
  engine().services().set_resolution(xx, yy, true);
  // 2. The main camera's aspect ratio. Cameras are enabled after this component is created, so
  //    it is found by its tag rather than among the enabled cameras.
  if (Node* n = engine().find_tag("MainCamera"))
    if (auto* cam = n->get<Camera>()) cam->aspect = kAspect;
  // 3. Defaults once.
  if (engine().store().get("FirstRun") != 3) write_first_run_defaults();
  // The stored quality (0 when absent, as the panel shows it) and the stored volume are the
  // engine's from the start (every scene start applies the volume too); the slider shows it.
  engine().services().set_quality_level(engine().store().get("Quality"));
  apply_stored_volume(engine().store());
  degis();
}

void MainUtility::write_first_run_defaults() {
  SaveStore& s = engine().store();
  // 4. In this order.
  s.set("FirstRun", 3);
  s.set("CarLevelNum", 1);
  s.set("BusLevelNum", 1);
  s.set("TruckLevelNum", 0);
  s.set("TruckColor0", 0);
  s.set("TruckColor1", 1);
  s.set("AmbientSound", 3);
  s.set("Sea", 3);
  s.set("Car0", 3);
  s.set("Bus0", 3);
  s.set("Truck0", 3);
  s.set("Coins", startingScore);
  s.set("LevelXP", 1);
  // 5. Item 0 of every accessory kind for car ids 0 to 9.
  for (int n = 0; n <= 9; ++n) {
    const std::string id = std::to_string(n);
    for (const char* kind : {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"}) s.set(id + kind, 3);
  }
  // Not flushed here: the defaults reach the disk with the next flush (scene change, quit).
}

void MainUtility::on_frame() {
  const Input& in = engine().input();
  // 1. Escape shows or hides the exit panel (a scene without one has nothing to toggle).
  if (in.key_down(keys::named("Escape")))
    if (Node* panel = exitMenu.get()) panel->set_active(!panel->active_self());
  // 2. The developer shortcut: E is also a machine key, so only in a development build.
  if (engine().services().dev_mode() && in.key_down(keys::named("E")))
    add_to_balance(engine().store(), "Coins", kDevCoins);
  // The loading bar shows the background load's progress; a load that failed (no such scene)
  // takes the overlay away again so that the menu can be used.
  if (!loading_) return;
  const Engine::LoadProgress& load = engine().background_load();
  if (UiImage* bar = loading_bar_.get()) bar->fill_amount = load.progress;
  if (load.done) {
    loading_ = false;
    if (Node* overlay = Loading.get()) overlay->set_active(false);
  }
}

void MainUtility::high() {
  engine().services().set_quality_level(2);
}

void MainUtility::med() {
  engine().services().set_quality_level(1);
}

void MainUtility::low() {
  engine().services().set_quality_level(0);
}

void MainUtility::degis() {
  // The slider shows the game's stored volume (the music keeps its own level under it).
  if (UiSlider* slider = ayar.get())
    slider->set_value_without_notify(stored_volume(engine().store()));
}

void MainUtility::Exit() {
  engine().services().quit();
}

Node* MainUtility::target_node(const std::string& path) const {
  Node* n = engine().find_path(path);
  if (!n) log().warning("MainUtility: no node at \"" + path + "\"");
  return n;
}

void MainUtility::SetTrue(const std::string& target) {
  if (Node* n = target_node(target)) n->set_active(true);
}

void MainUtility::SetFalse(const std::string& target) {
  if (Node* n = target_node(target)) n->set_active(false);
}

void MainUtility::ToggleObject(const std::string& target) {
  if (Node* n = target_node(target)) n->set_active(!n->active_self());
}

void MainUtility::LoadLevel(const std::string& name) {
  if (Node* overlay = Loading.get()) {
    overlay->set_active(true);
    if (Node* bar = overlay->find("Bar")) loading_bar_ = bar->get<UiImage>();
  }
  loading_ = true;
  engine().load_scene_in_background(name);
}

void MainUtility::OpenURL(const std::string& val) {
  engine().services().open_url(val);
}

void MainUtility::describe(TypeBuilder<MainUtility>& t) {
  using C = MainUtility;
  t.field("muzik", &C::muzik)
      .field("ayar", &C::ayar)
      .field("Loading", &C::Loading)
      .field("exitMenu", &C::exitMenu)
      .field("startingScore", &C::startingScore)
      .field("xx", &C::xx)
      .field("yy", &C::yy)
      .op("high", &C::high)
      .op("med", &C::med)
      .op("low", &C::low)
      .op("degis", &C::degis)
      .op("Exit", &C::Exit)
      .op("SetTrue", &C::SetTrue)
      .op("SetFalse", &C::SetFalse)
      .op("ToggleObject", &C::ToggleObject)
      .op("LoadLevel", &C::LoadLevel)
      .op("OpenURL", &C::OpenURL);
}

void register_shell_types(Registry& r) {
  r.add<MainUtility>("MainUtility");
  register_menu_types(r);
  register_settings_types(r);
}

}  // namespace gw
