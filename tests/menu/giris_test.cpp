// Play-throughs of the main menu "giris" from its scene file: the demo timeline on a fresh store,
// then a second run on the same store.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/timeline.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "tests/store/store_fixture.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

// "giris" on a store in `dir`, with a timeline; the crane sites are built by another part of the
// game, so here they are empty scenes of their names.
class MenuRun : public TimelineRun {
 public:
  MenuRun(const std::filesystem::path& dir, const std::string& timeline)
      : TimelineRun(store_in(dir)) {
    Engine::SceneSource files = scene_directory_source(asset_dir() / "scenes");
    engine_->set_scene_source([files](Engine& e, std::string_view name) -> std::unique_ptr<Scene> {
      if (name == "insaat" || name == "insaat 1") return std::make_unique<Scene>(std::string(name));
      return files(e, name);
    });
    start("giris", timeline, "test timeline");
  }
  ~MenuRun() { engine_->store().flush(); }
  void until(double seconds) { step_until(seconds, SceneRun::kFrame); }
  template <class T>
  T& get(const char* path) {
    return node_component<T>(*engine_, path);
  }
  Node& node(const char* path) {
    Node* n = engine_->find_path(path);
    if (!n) throw std::runtime_error(std::string("no node at ") + path);
    return *n;
  }
};

TEST(Giris, DemoOnAFreshStoreThenASecondRun) {
  testing::ScratchDir dir;
  {
    MenuRun run(dir.path(), timeline_text("menu-demo.txt"));
    run.until(0.1);
    EXPECT_EQ(run.get<UiText>("Canvas/MoneyLabel").text, "1,400 $");
    EXPECT_TRUE(run.get<SoundSource>("Music").playing());
    EXPECT_EQ(run.engine().services().quality_level(), 0);  // nothing stored: the first entry
    run.until(0.6);
    EXPECT_TRUE(run.node("Canvas/SettingsPanel").active_self());
    EXPECT_TRUE(run.get<UiToggle>("Canvas/SettingsPanel/AmbientSound").is_on());
    run.until(1.1);  // ambient off
    EXPECT_EQ(run.engine().store().get("AmbientSound"), 0);
    EXPECT_FALSE(run.get<SoundSource>("Music").playing());
    run.until(1.6);  // and on again
    EXPECT_EQ(run.engine().store().get("AmbientSound"), 3);
    EXPECT_TRUE(run.get<SoundSource>("Music").playing());
    run.until(3.1);
    EXPECT_EQ(run.engine().store().get("Quality"), 1);
    EXPECT_EQ(run.engine().services().quality_level(), 1);
    run.until(4.1);
    // The game's volume: stored and on the mixer; the music keeps its own level under it.
    EXPECT_EQ(run.engine().store().get("Volume"), 40);
    EXPECT_FLOAT_EQ(audio_listener().volume, 0.4f);
    EXPECT_FLOAT_EQ(run.get<SoundSource>("Music").volume, 0.35f);
    run.until(4.6);
    EXPECT_FALSE(run.node("Canvas/SettingsPanel").active_self());
    run.until(5.1);
    EXPECT_TRUE(run.node("Canvas/ExitPanel").active_self());
    run.until(6.1);
    EXPECT_FALSE(run.node("Canvas/ExitPanel").active_self());
    run.until(7.0);
    EXPECT_EQ(run.engine().active_scene_name(), "insaat");
    EXPECT_EQ(run.engine().store().get("Shaft"), 3);
    EXPECT_EQ(run.engine().store().get("amplifyColor"), 3);
    EXPECT_EQ(run.engine().store().get("Resolution"), 2);
    EXPECT_EQ(run.engine().store().get("TruckID"), 0);
    run.engine().store().set("Coins", 950);
  }
  {
    audio_listener().volume = 1;  // as a new process starts
    // Play offers the two site vehicles; the second opens "insaat 1" with taps only.
    MenuRun run(dir.path(),
                "0.5 button Canvas/Play click\n"
                "0.7 button Canvas/VehiclePanel/Site2 click\n");
    run.until(0.1);
    EXPECT_EQ(run.get<UiText>("Canvas/MoneyLabel").text, "950 $");  // no default rewritten
    // The volume set in the first run is the game's again, and the slider shows it.
    EXPECT_FLOAT_EQ(audio_listener().volume, 0.4f);
    EXPECT_FLOAT_EQ(run.get<UiSlider>("Canvas/SettingsPanel/Volume").value(), 0.4f);
    EXPECT_EQ(run.engine().services().quality_level(), 1);
    run.until(0.6);
    EXPECT_TRUE(run.node("Canvas/VehiclePanel").active_self());
    EXPECT_TRUE(run.get<UiButton>("Canvas/VehiclePanel/Site1").selected);  // the last choice
    EXPECT_EQ(run.engine().active_scene_name(), "giris");
    run.until(0.9);
    EXPECT_EQ(run.engine().active_scene_name(), "insaat 1");
    EXPECT_EQ(run.engine().store().get("TruckID"), 1);
  }
  {
    // The choice is kept: the panel opens with the second vehicle marked, Back leaves it.
    MenuRun run(dir.path(),
                "0.2 button Canvas/Play click\n"
                "0.4 button Canvas/VehiclePanel/Back click\n");
    run.until(0.3);
    EXPECT_TRUE(run.get<UiButton>("Canvas/VehiclePanel/Site2").selected);
    EXPECT_FALSE(run.get<UiButton>("Canvas/VehiclePanel/Site1").selected);
    run.until(0.6);
    EXPECT_FALSE(run.node("Canvas/VehiclePanel").active_self());
    EXPECT_EQ(run.engine().active_scene_name(), "giris");
    EXPECT_EQ(run.engine().store().get("TruckID"), 1);
  }
  {
    // The stored toggles show in the panel when it opens.
    MenuRun run(dir.path(), "0.2 button Canvas/Settings click\n");
    run.until(0.3);
    EXPECT_TRUE(run.get<UiToggle>("Canvas/SettingsPanel/Shaft").is_on());
    EXPECT_TRUE(run.get<UiToggle>("Canvas/SettingsPanel/AmplifyColor").is_on());
    EXPECT_EQ(run.get<UiDropdown>("Canvas/SettingsPanel/Quality").value(), 1);
    EXPECT_EQ(run.get<UiDropdown>("Canvas/SettingsPanel/Resolution").value(), 2);
  }
}

TEST(Giris, MenuButtonsLoadTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"Canvas/Garage", "Garage"}, Case{"Canvas/Excavator", "excavator"},
                        Case{"Canvas/Backhoe", "backhoe"}, Case{"Canvas/Yard", "yard"},
                        Case{"Canvas/Driving", "surus"}}) {
    testing::ScratchDir dir;
    MenuRun run(dir.path(), std::string("0.2 button ") + c.button + " click\n");
    run.until(0.4);
    EXPECT_EQ(run.engine().active_scene_name(), c.scene);
    // Every one of them has its way back: Escape asks, MENU goes.
    run.engine().input().press_key_for_one_frame(keys::named("Escape"));
    run.until(0.45);
    const std::string scene = c.scene;
    const char* panel = scene == "Garage"  ? "Canvas/BackPanel"
                        : scene == "surus" ? "Canvas/PausePanel"
                                           : "MenuCanvas/Panel";
    EXPECT_TRUE(run.node(panel).active_self()) << c.scene;
  }
  // A scene that is not there is refused in one line and the menu goes on without the overlay.
  testing::ScratchDir dir;
  MenuRun run(dir.path(), "0.2 call #MainUtility.LoadLevel nowhere\n");
  run.until(0.5);
  EXPECT_EQ(run.engine().active_scene_name(), "giris");
  EXPECT_EQ(run.engine().load_failure(), "scene \"nowhere\" not found; staying in \"giris\"");
  EXPECT_FALSE(run.node("Canvas/Loading").active_self());
}

}  // namespace
}  // namespace gw::test
