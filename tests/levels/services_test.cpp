// The analytics and push kits as the game uses them: one JSON object a line in the data folder,
// progression names "level N", the push start with the build setting's application id; and the
// level selection panel.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/kits/push_kit.h"
#include "engine/ui/ui.h"
#include "game/services/push_notification_manager.h"
#include "game/shell/level_selection.h"
#include "tests/levels/levels_fixture.h"

namespace gw::test {
namespace {

// Drives the analytics and push kits, the level selection panel and the delivery goal through the
// game's own components, then checks what they leave in the log, the store or a folder on disk.
// Tests that write files do so in a temporary folder that lasts as long as the test. The panel
// tests put progress in the store first and then refresh or choose; the last test builds its own
// engine over a file store and reads it back through a second one.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // Process id and test name keep parallel runs apart. The name comes from the running test, so
    // this can only be built inside one, and two in the same test would share a folder.
    path = std::filesystem::temp_directory_path() /
           ("gw_levels_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Analytics lines are appended, so a file left by an earlier run would upset the line count.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST_F(LevelsTest, analytics_events_are_appended_as_one_json_object_a_line) {
  TempDir dir;
  analytics_kit().reset(dir.path);
  enter();
  analyticsControl* a = analytics();
  frames(1);
  EXPECT_TRUE(analytics_kit().initialized());
  a->sendStartLevel(1);
  a->sendComplateLevel(12);
  a->sendFailedLevel(3);
  EXPECT_EQ(events(), (Lines{"start level 1", "complete level 12", "fail level 3"}));
  // Read while the kit is still in use: each event has to reach the file when it is sent, not at
  // shutdown.
  std::ifstream in(dir.path / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], "start");
  EXPECT_EQ(lines[0]["progression"], "level 1");
  EXPECT_EQ(lines[1]["status"], "complete");
  EXPECT_EQ(lines[1]["progression"], "level 12");
  EXPECT_EQ(lines[2]["status"], "fail");
  // One frame has run since the scene was entered, so the event's time is 1/60 s.
  EXPECT_NEAR(lines[2]["time"].get<double>(), 1.0 / 60, 1e-9);
}

TEST_F(LevelsTest, a_folder_that_cannot_be_written_warns_once_and_keeps_the_events) {
  // The kernel refuses new folders under /proc even to root, whom ordinary permission bits would
  // not stop.
  analytics_kit().reset("/proc/gw-no-such-folder");
  enter();
  analyticsControl* a = analytics();
  a->sendStartLevel(1);
  a->sendStartLevel(2);
  EXPECT_EQ(events().size(), 2u);
  int warnings = 0;
  // Searching back from position 0 matches only at the start of the line; the result adds 0 or 1.
  for (const std::string& l : log().lines()) warnings += l.rfind("warning: analytics:", 0) == 0;
  EXPECT_EQ(warnings, 1);
}

TEST_F(LevelsTest, push_starts_once_with_the_build_settings_application_id) {
  enter();
  engine_->services().build_settings().set("push.app_id", "site-app-7");
  node("Push")->add<pushNotificationManager>();
  node("Push2")->add<pushNotificationManager>();
  frames(1);
  EXPECT_TRUE(push_kit().initialized());
  EXPECT_EQ(push_kit().app_id(), "site-app-7");
  EXPECT_EQ(log_count("push: started with application id \"site-app-7\""), 1);
}

TEST_F(LevelsTest, push_without_an_application_id_names_the_missing_setting) {
  enter();
  // Fresh settings drop the application id whatever was set up before.
  engine_->services().build_settings() = BuildSettings();
  node("Push")->add<pushNotificationManager>();
  frames(1);
  EXPECT_FALSE(push_kit().initialized());
  EXPECT_TRUE(log().contains("\"push.app_id\" is missing"));
}

// The level selection panel.

class LevelPanel : public LevelsTest {
 protected:
  LevelPanel() {
    // Empty scenes stand for the two sites, and other names are not found, so a wrong choice
    // cannot open anything.
    engine_->set_scene_source([](Engine&, std::string_view name) -> std::unique_ptr<Scene> {
      if (name != "insaat" && name != "insaat 1") return nullptr;
      return std::make_unique<Scene>(std::string(name));
    });
    enter("menu");
    Node* canvas = node("Canvas");
    canvas->add<UiCanvas>();
    panel = node("Panel", canvas)->add<LevelSelection>();
    for (int i = 0; i < 5; ++i)
      panel->buttons.push_back(node("Level" + std::to_string(i), canvas)->add<UiButton>());
  }
  // Belongs to the scene it was made in; a test that enters another scene has to set it again.
  LevelSelection* panel = nullptr;
};

TEST_F(LevelPanel, shows_the_unlocked_levels_with_their_stars) {
  // The highest unlocked index, counted from 0: buttons 0 to 2 are open, 3 and 4 locked. Star keys
  // count the same way, so Star1 rates "Level 2".
  store().set("TruckLevelNum", 2);
  store().set("Star0", 1);
  store().set("Star1", 3);
  store().set("Star2", 5);  // not a rating: no stars
  panel->Refresh();
  const Lines labels = [&] {
    Lines out;
    for (const auto& b : panel->buttons) out.push_back(b->label);
    return out;
  }();
  EXPECT_EQ(labels,
            (Lines{"Level 1  *", "Level 2  ***", "Level 3", "Level 4  locked", "Level 5  locked"}));
  EXPECT_TRUE(panel->buttons[2]->interactable);
  EXPECT_FALSE(panel->buttons[3]->interactable);
}

TEST_F(LevelPanel, choosing_an_unlocked_level_sets_it_and_opens_the_vehicles_site) {
  struct Case {
    int truck_id;  // -1: never written
    int choose;
    const char* scene;  // "" stays in the menu
    int level_id;
  };
  // Only truck 1 leads to "insaat 1"; an unwritten id and 2 both fall back to "insaat". Levels 3
  // and -1 lie outside 0 to 2 and are refused.
  for (const Case& c : {Case{-1, 1, "insaat", 1}, Case{1, 2, "insaat 1", 2},
                        Case{2, 0, "insaat", 0}, Case{0, 3, "", 9}, Case{0, -1, "", 9}}) {
    SCOPED_TRACE(c.choose);
    store().clear();
    store().set("TruckLevelNum", 2);
    // No case chooses 9, so finding it afterwards shows that a refused choice wrote nothing.
    store().set("TruckLevelID", 9);
    if (c.truck_id >= 0) store().set("TruckID", c.truck_id);
    engine_->load_scene_now("insaat");  // leave whatever site the last case opened
    enter("menu");
    // This panel has no buttons: the limit on a choice comes from the store, not from the button
    // list.
    panel = node("Panel")->add<LevelSelection>();
    panel->Choose(c.choose);
    frames(1);
    EXPECT_EQ(engine_->active_scene_name(), *c.scene ? c.scene : "menu");
    EXPECT_EQ(store().get("TruckLevelID"), c.level_id);
  }
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST(DeliveryGoalStore, a_counted_load_is_on_disk_at_once) {
  // Declared first and so destroyed last, after the engine and both stores are done with the
  // folder.
  TempDir dir;
  EngineOptions options;
  options.store = open_file_store(dir.path).store;
  Engine engine(std::move(options));
  engine.set_physics(make_physics_world());
  Scene& scene = engine.enter_scene(std::make_unique<Scene>("site"));
  engine.store().set("TruckLevelID", 3);
  Node* zone = scene.create_node("Zone");
  auto* box = zone->add<BoxCollider>();
  box->size = Vec3(4, 2, 4);
  box->is_trigger = true;
  // Two loads wanted, one delivered: the count must be saved without the goal being completed.
  zone->add<kargosistem1>()->kargosayisi = 2;
  Node* crate = scene.create_node("Crate");
  // Well outside the zone, whose box reaches 2 to either side of its centre.
  crate->set_position(Vec3(10, 0, 0));
  crate->set_tag("Cargo");
  crate->add<RigidBody>()->set_kinematic(true);
  crate->add<BoxCollider>();
  // A frame with the crate outside makes the move that follows an entry into the zone.
  engine.frame(1.0 / 60);
  crate->set_position(Vec3(0, 0, 0));
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
  // What another process reading the file now would find (the game killed here).
  const OpenedStore reader = open_file_store(dir.path);
  EXPECT_EQ(reader.store->get("sayi"), 1);
  EXPECT_EQ(reader.store->get("TruckLevelID"), 3);
}

}  // namespace
}  // namespace gw::test
