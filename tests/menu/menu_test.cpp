/*
 * Drives the menu-side components through a real Engine built for the test: a test presses a key
 * or calls a button method, runs frames, then reads back node activity, stored values, recorded
 * requests and the active scene's name. A scene change is only asked for by the call and takes
 * effect in a later frame, so frame() stands between the request and the check. References such as
 * panels are assigned after add() and before the first frame, while the store and build settings
 * are prepared before add(), because some components read them on creation. The last test builds
 * its own Engine instead of using the rig, since it needs a store that counts flushes.
 */
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/shell/back_to_menu.h"
#include "game/shell/main_menu.h"
#include "game/shell/main_utility.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// The shell component with an exit panel, a loading overlay with its bar, a music source and the
// volume slider.
struct ShellRig : MenuRig {
  // These initialisers run after the MenuRig base has built its scene and in the order written, so
  // Loading has to stand before the bar that becomes its child.
  Node* exit_panel = node("ExitPanel");
  Node* loading = node("Loading");
  UiImage* bar = node("Bar", loading)->add<UiImage>();
  SoundSource* music = node("Music")->add<SoundSource>();
  UiSlider* slider = node("Volume")->add<UiSlider>();
  MainUtility* shell = nullptr;

  // With with_panels false the nodes still exist but exitMenu and Loading stay unset, which gives
  // the component without references. The closing frame() lets the component run once with its
  // references in place before a test presses anything.
  explicit ShellRig(bool with_panels = true) {
    exit_panel->set_active(false);
    loading->set_active(false);
    shell = node("MainUtility")->add<MainUtility>();
    if (with_panels) shell->exitMenu = exit_panel, shell->Loading = loading;
    shell->muzik = music;
    shell->ayar = slider;
    frame();
  }
};

TEST(MainUtility, EscapeTogglesTheExitPanel) {
  ShellRig r;
  r.tap("Escape");
  r.frame();
  EXPECT_TRUE(r.exit_panel->active_self());
  r.frame();  // held edges last one frame only
  EXPECT_TRUE(r.exit_panel->active_self());
  r.tap("Escape");
  r.frame();
  EXPECT_FALSE(r.exit_panel->active_self());
  // Without an exit panel or a loading overlay, Escape and LoadLevel are skipped, not a crash.
  ShellRig bare(false);
  bare.tap("Escape");
  bare.frame();
  bare.shell->LoadLevel("Garage");
  // The background load needs more than one frame: the old scene is still active after the first,
  // as LoadLevelShowsLoadingAndLoadsInTheBackground checks.
  bare.frames(3);
  EXPECT_EQ(bare.active(), "Garage");
}

// The 1400 is the balance a first start leaves, as the rig stores no coins itself. Two separate
// presses add 28000 together in dev mode, so 1400 becomes 29400; without the flag the same presses
// leave 1400.
TEST(MainUtility, DeveloperKeyAddsCoinsOnlyWithTheDevFlag) {
  for (bool dev : {false, true}) {
    ShellRig r;
    r.engine->services().set_dev_mode(dev);
    const int before = r.stored("Coins");
    EXPECT_EQ(before, 1400);
    r.tap("E");
    r.frames(2);  // down, then up
    r.tap("E");
    r.frames(2);
    EXPECT_EQ(r.stored("Coins"), before + (dev ? 28000 : 0)) << dev;
  }
}

TEST(MainUtility, ButtonOperations) {
  ShellRig r;
  // The order is low, high, med, so that each call has to move the level away from what the
  // previous one set.
  r.shell->low();
  EXPECT_EQ(r.engine->services().quality_level(), 0);
  r.shell->high();
  EXPECT_EQ(r.engine->services().quality_level(), 2);
  r.shell->med();
  EXPECT_EQ(r.engine->services().quality_level(), 1);

  // degis shows the stored volume on the slider (full when none is stored), without storing.
  r.shell->degis();
  EXPECT_FLOAT_EQ(r.slider->value(), 1.0f);
  EXPECT_FALSE(r.engine->store().has("Volume"));
  // The source's own level of 0.3 differs from the stored one on purpose: the slider has to show
  // 50 / 100 = 0.5, taken from the store and not from the source.
  r.music->volume = 0.3f;
  r.store("Volume", 50);
  r.shell->degis();
  EXPECT_FLOAT_EQ(r.slider->value(), 0.5f);

  // The panel is inactive here, so this also checks that the lookup by name finds hidden nodes.
  r.shell->SetTrue("ExitPanel");
  EXPECT_TRUE(r.exit_panel->active_self());
  r.shell->ToggleObject("ExitPanel");
  EXPECT_FALSE(r.exit_panel->active_self());
  r.shell->ToggleObject("ExitPanel");
  EXPECT_TRUE(r.exit_panel->active_self());
  r.shell->SetFalse("ExitPanel");
  EXPECT_FALSE(r.exit_panel->active_self());
  r.shell->SetTrue("Nowhere");  // a warning, nothing else
  EXPECT_TRUE(log().contains("no node at \"Nowhere\""));

  // The engine's services record the address, so the test can read back exactly what was asked
  // for.
  r.shell->OpenURL("https://example.org/page");
  ASSERT_EQ(r.engine->services().opened_urls().size(), 1u);
  EXPECT_EQ(r.engine->services().opened_urls()[0], "https://example.org/page");

  EXPECT_FALSE(r.engine->services().quit_requested());
  r.shell->Exit();
  EXPECT_TRUE(r.engine->services().quit_requested());
}

TEST(MainUtility, LoadLevelShowsLoadingAndLoadsInTheBackground) {
  ShellRig r;
  r.shell->LoadLevel("Garage");
  EXPECT_TRUE(r.loading->active_self());
  r.frame();
  EXPECT_EQ(r.active(), "giris");
  // Compared with the engine's own progress and not with a fixed number, so the test doesn't
  // depend on how far one frame brings the load. The next check rules out the case where both are
  // still zero.
  EXPECT_FLOAT_EQ(r.bar->fill_amount, r.engine->background_load().progress);
  EXPECT_GT(r.bar->fill_amount, 0.0f);
  r.frame();
  EXPECT_EQ(r.active(), "Garage");
}

// No frame runs in this test: adding the component is enough to replace the engine's level 2 with
// the stored 1. The stored FirstRun of 3 marks a start that is not the first, which is why no
// Coins entry appears.
TEST(MainUtility, StoredQualityIsTheEnginesFromTheStart) {
  MenuRig r;
  r.store("FirstRun", 3);
  r.store("Quality", 1);
  r.engine->services().set_quality_level(2);
  r.node("MainUtility")->add<MainUtility>();
  EXPECT_EQ(r.engine->services().quality_level(), 1);
  EXPECT_FALSE(r.engine->store().has("Coins"));  // a second start writes no default
}

TEST(SceneOpeners, TruckIdChoosesTheCraneSite) {
  // Only the id 1 leads to "insaat 1". Other values and an absent key fall back to "insaat", so a
  // new id opens that site until the choice is extended.
  struct Case {
    int truck_id;  // -1: absent
    const char* scene;
  };
  for (const Case& c :
       std::vector<Case>{{1, "insaat 1"}, {0, "insaat"}, {2, "insaat"}, {-1, "insaat"}}) {
    MenuRig r;
    // For -1 nothing is written, which tests a missing key and not a stored -1.
    if (c.truck_id >= 0) r.store("TruckID", c.truck_id);
    auto* opener = r.node("Menu")->add<SahneYukleme>();
    opener->sahneyiAc();
    EXPECT_EQ(r.active(), "giris");  // the old scene finishes its frame
    r.frame();
    EXPECT_EQ(r.active(), c.scene) << c.truck_id;
  }
  MenuRig r;
  // This opener takes the scene name from its caller and needs no stored id.
  r.node("Menu")->add<SahneYuklesene>()->sahneyiAc("backhoe");
  r.frame();
  EXPECT_EQ(r.active(), "backhoe");
}

TEST(SceneOpeners, TheVehicleChoiceStoresTheIdAndOpensItsSiteAndRefusesAnIdWithoutAButton) {
  struct Case {
    int id;
    const char* scene;  // "giris": refused, nothing stored
    int stored;         // "TruckID" after the choice (it held 1 before)
  };
  for (const Case& c :
       {Case{0, "insaat", 0}, Case{1, "insaat 1", 1}, Case{2, "giris", 1}, Case{-1, "giris", 1}}) {
    SCOPED_TRACE(c.id);
    MenuRig r;
    // Starting from 1 lets a refusal be told from a stored 0: after the ids 2 and -1 the key still
    // holds 1.
    r.store("TruckID", 1);
    Node* loading = r.node("Loading");
    loading->set_active(false);
    auto* choice = r.node("Menu")->add<VehicleSelection>();
    choice->Loading = loading;
    Node* canvas = r.node("Panel");
    // The number of buttons sets the valid range. With two of them the ids 0 and 1 are accepted, 2
    // is one past the end and -1 lies below it.
    for (int i = 0; i < 2; ++i)
      choice->buttons.push_back(r.node(i == 0 ? "Site0" : "Site1", canvas)->add<UiButton>());
    choice->Choose(c.id);
    // The overlay appears within the call itself, before any frame, and stays hidden for a refused
    // id.
    EXPECT_EQ(loading->active_self(), c.id == 0 || c.id == 1);
    r.frame();
    EXPECT_EQ(r.active(), c.scene);
    EXPECT_EQ(r.engine->store().get("TruckID"), c.stored);
  }
}

TEST(SceneOpeners, MainMenuShowsLoadingAndLoadsNextFrame) {
  MenuRig r;
  Node* loading = r.node("Loading");
  loading->set_active(false);
  auto* menu = r.node("Menu")->add<MainMenu>();
  menu->Loading = loading;
  menu->LoadLevel("yard");
  EXPECT_TRUE(loading->active_self());
  // One frame is enough here, unlike the background load of MainUtility, which needs two.
  r.frame();
  EXPECT_EQ(r.active(), "yard");
  menu = nullptr;
  MenuRig q;
  q.node("Menu")->add<MainMenu>()->Exit();
  EXPECT_TRUE(q.engine->services().quit_requested());
}

TEST(MenuCamera, HidesItselfOnlyWhereTheSceneNameHoldsGarage) {
  struct Case {
    const char* scene;
    bool visible;
  };
  // The match is a case-sensitive substring: "NewGarage2" holds "Garage" and hides the camera,
  // "garage" doesn't.
  for (const Case& c : std::vector<Case>{
           {"giris", true}, {"Garage", false}, {"NewGarage2", false}, {"garage", true}}) {
    MenuRig r(c.scene);
    Node* cam = r.node("Menu Camera");
    cam->add<MenuCamera>();
    r.frame();
    EXPECT_EQ(cam->active_self(), c.visible) << c.scene;
  }
}

TEST(PanelOpener, ShowsItsPanelAtStart) {
  MenuRig r;
  Node* panel = r.node("Panel");
  panel->set_active(false);
  auto* opener = r.node("Opener")->add<bolumac>();
  opener->panel = panel;
  // Adding the opener changes nothing yet, so its panel can still be assigned before the first
  // frame.
  EXPECT_FALSE(panel->active_self());
  r.frame();
  EXPECT_TRUE(panel->active_self());
}

TEST(Links, OpenTheirBuildSettingAddresses) {
  MenuRig r;
  BuildSettings& b = r.engine->services().build_settings();
  // The addresses go in before the component is added, because a missing one is reported on
  // creation. The Instagram address is left out for that check.
  b.set(more::kMoreGames, "https://example.org/more");
  b.set(more::kRate, "market://details?id=x");
  b.set(more::kFacebook, "https://example.org/f");
  b.set(more::kTiktok, "https://example.org/t");
  b.set(more::kYoutube, "https://example.org/y");
  auto* links = r.node("Links")->add<more>();
  // The missing one is reported when the component is created.
  EXPECT_TRUE(log().contains("\"links.instagram\" is missing"));
  links->moreasd();
  links->ratess();
  links->face();
  links->tiktok();
  links->youtube();
  links->instagram();  // nothing to open
  const std::vector<std::string> want = {"https://example.org/more", "market://details?id=x",
                                         "https://example.org/f", "https://example.org/t",
                                         "https://example.org/y"};
  // Six calls give five addresses, in call order; the one without an address leaves no empty entry
  // behind.
  EXPECT_EQ(r.engine->services().opened_urls(), want);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST(BackToMenu, EscapeOrTheButtonAsksThenGoesToTheMenu) {
  MenuRig r("excavator");
  Node* panel = r.node("Panel");
  panel->set_active(false);
  auto* back = r.node("Back")->add<BackToMenu>();
  back->panel = panel;
  r.tap("Escape");
  r.frame();
  EXPECT_TRUE(panel->active_self());
  // A frame without the key must not toggle the panel again; Stay then hides it and Toggle shows
  // it.
  r.frame();
  back->Stay();
  EXPECT_FALSE(panel->active_self());
  back->Toggle();
  EXPECT_TRUE(panel->active_self());
  back->Menu();
  r.frame();
  EXPECT_EQ(r.active(), "giris");
  // Without a panel Escape goes straight back.
  MenuRig q("yard");
  q.node("Back")->add<BackToMenu>();
  q.frame();
  q.tap("Escape");
  // Two frames leave room for the key to be seen and for the scene change it asks for.
  q.frames(2);
  EXPECT_EQ(q.active(), "giris");
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// A memory store that counts its flushes.
class CountingStore : public SaveStore {
 public:
  int flushes = 0;
  int32_t get(std::string_view key) const override { return inner_->get(key); }
  bool has(std::string_view key) const override { return inner_->has(key); }
  void set(std::string_view key, int32_t value) override { inner_->set(key, value); }
  void remove(std::string_view key) override { inner_->remove(key); }
  void clear() override { inner_->clear(); }
  // Counted but not passed on, so the count shows just the engine's requests to flush.
  void flush() override { ++flushes; }
  std::vector<std::pair<std::string, int32_t>> entries() const override {
    return inner_->entries();
  }
  const std::string& last_error() const override { return inner_->last_error(); }
  std::string describe() const override { return "a counting store"; }
  std::uint64_t writes() const override { return inner_->writes(); }

 private:
  std::unique_ptr<SaveStore> inner_ = make_memory_store();
};

class PauseWatcher : public Component {
 public:
  // Holds the notices in the order they came, so a test can check both their number and their
  // values.
  std::vector<bool> seen;
  void on_application_pause(bool paused) override { seen.push_back(paused); }
};

TEST(AppPause, ReachesLiveComponentsAndFlushesTheStoreOnPause) {
  register_game_types();
  EngineOptions o;
  auto owned = std::make_unique<CountingStore>();
  // The engine takes ownership below. This plain pointer stays valid only while the engine keeps
  // the store.
  CountingStore* store = owned.get();
  o.store = std::move(owned);
  Engine engine(std::move(o));
  Scene& scene = engine.enter_scene(std::make_unique<Scene>("s"));
  auto* on = scene.create_node("On")->add<PauseWatcher>();
  auto* off = scene.create_node("Off")->add<PauseWatcher>();
  off->set_enabled(false);
  // This node belongs to the engine's kept set and not to scene "s", so the notice has to reach
  // beyond the active scene.
  Node* kept = engine.kept().create_node("Kept");
  auto* across = kept->add<PauseWatcher>();
  engine.frame(kDt);
  // Read after the first frame, so a flush made while starting up doesn't count towards the pause.
  const int before = store->flushes;
  engine.application_pause(true);
  EXPECT_TRUE(engine.application_paused());
  EXPECT_EQ(store->flushes, before + 1);
  engine.application_pause(false);
  EXPECT_FALSE(engine.application_paused());
  EXPECT_EQ(store->flushes, before + 1);  // resuming writes nothing
  EXPECT_EQ(on->seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(across->seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off->seen.empty());
}

}  // namespace
}  // namespace gw::test
