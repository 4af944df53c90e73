// The controls legend shows the keys the machines' own key settings and key tables hold, only
// the rows of the machine and the mode in use, the pad buttons for them once a pad is used, the
// keys the player's bindings moved them to; it is shown on a scene's first entry only, and F1
// hides and shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/yard_controls.h"
#include "game/machines/excavator_script.h"
#include "game/shell/controls_legend.h"

namespace gw {
namespace {

constexpr double kDt = 1.0 / 60;

class Legend : public ::testing::Test {
 protected:
  // A fresh game with `scene` loaded; its components start in the first frame.
  void load(const char* scene, bool start = true) {
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
    // The crane sites' first-level guide folds the legend while it teaches; these are the sites
    // after their first level was won, where the legend shows on a first visit.
    engine->store().set("Guide0", 3);
    engine->store().set("Guide1", 3);
    engine->load_scene_now(scene);
    if (start) engine->frame(kDt);
  }
  void frames_until(const char* line) {
    for (int i = 0; i < 300 && !has(line); ++i) engine->frame(kDt);
  }
  const std::string& text() {
    auto* t = dynamic_cast<UiText*>(find_component_path(*engine, "PadControls/Legend#UiText"));
    EXPECT_NE(t, nullptr);
    static const std::string none;
    return t ? t->text : none;
  }
  bool shown() {
    Node* n = engine->find_path("PadControls/Legend");
    return n && n->active_in_hierarchy();
  }
  // One press of a key: down for a frame, then up.
  void tap(const char* key) {
    engine->input().press_key_for_one_frame(keys::named(key));
    engine->frame(kDt);
    engine->frame(kDt);
  }
  // Whether `line` is in the legend, read one entry a line (the sites put three on a line).
  bool has(const std::string& line) {
    std::string entries = text();
    for (std::size_t at; (at = entries.find("     ")) != std::string::npos;)
      entries.replace(at, 5, "\n");
    return entries.find(line) != std::string::npos;
  }

  std::unique_ptr<Engine> engine;
};

// The sites' legend is compact: arrows as arrows and a shared modifier written once.
TEST_F(Legend, ShowsTheKeysTheCraneUsesThenThePadsButtonsAndF1TogglesIt) {
  load("insaat", false);
  // A key moved in the crane's settings moves in the legend: it is read, not written twice.
  Component* crane = find_component_path(*engine, "#OrvCompactCrane");
  ASSERT_NE(crane, nullptr);
  crane->type_info()->field("AB_UpEndDown")->read(*crane, "G", LoadContext{});
  engine->frame(kDt);
  // No vehicle taken yet: how to choose one.
  EXPECT_TRUE(has("Tab  menu: crane or truck")) << text();
  EXPECT_FALSE(has("crane power")) << text();
  engine->find_path("SiteMenu")->get<MenuSceneSym>()->OnClick_Crane_Compact();
  frames_until("crane power");
  EXPECT_TRUE(has("\nP  crane power")) << text();
  EXPECT_FALSE(has("boom up")) << text();  // the crane is off: the carrier drives
  EXPECT_TRUE(has("  drive/brake")) << text();
  engine->input().press_key_for_one_frame(keys::named("P"));  // the crane on: its motions
  frames_until("boom up");
  EXPECT_TRUE(shown());
  EXPECT_TRUE(has("\nG+\u2191/\u2193  boom up/down\n")) << text();
  EXPECT_TRUE(has("\nP  crane power\n")) << text();
  EXPECT_FALSE(has("menu: pick")) << text();
  EXPECT_FALSE(has("body up")) << text();  // the truck's rows wait for the truck

  // A pad in use: the buttons the scene's pad table gives those keys.
  Input& in = engine->input();
  in.set_pad_connected(true);
  in.set_pad_button(pad_input_from_name("A"), true);
  engine->frame(kDt);
  EXPECT_TRUE(has("\nA  crane power\n")) << text();
  EXPECT_FALSE(engine->find_path("canvasTruck/Handbrake")->get<UiButton>()->held());  // hidden
  EXPECT_TRUE(has("\nleft stick up/down  boom up/down\n")) << text();
  EXPECT_TRUE(has("RightShoulder+DPadUp/DPadDown  cabin out/in")) << text();
  in.set_pad_button(pad_input_from_name("A"), false);

  // F1: hidden in the frame it goes down, shown again at the next press.
  in.set_key(keys::named("F1"), true);
  engine->frame(kDt);
  EXPECT_FALSE(shown());
  engine->frame(kDt);
  EXPECT_FALSE(shown());  // held, not pressed again
  in.set_key(keys::named("F1"), false);
  engine->frame(kDt);
  in.set_key(keys::named("F1"), true);
  engine->frame(kDt);
  EXPECT_TRUE(shown());
}

TEST_F(Legend, TheExcavatorsRowsFollowItsModeFromItsOwnKeyTable) {
  load("excavator");
  auto* ex = engine->find_path("Excavator")->get<ExcavatorScript>();
  ASSERT_TRUE(ex->InDriveMode);
  auto line = [](const char* first, const char* second, const char* what) {
    return std::string(key_name(named_key(kExcavatorKeys, first))) + " / " +
           std::string(key_name(named_key(kExcavatorKeys, second))) + "  " + what;
  };
  const std::string tracks = line("rightTrackForward", "rightTrackBackward", "right track");
  const std::string boom = line("boomUp", "boomDown", "boom up/down");
  EXPECT_TRUE(has(tracks)) << text();
  EXPECT_TRUE(has("Tab  arm mode")) << text();
  EXPECT_TRUE(has("F  cab door")) << text();
  EXPECT_FALSE(has(boom)) << text();
  // Tab: the arm's rows from the frame the mode has changed on.
  engine->input().press_key_for_one_frame(keys::named("Tab"));
  engine->frame(kDt);
  ASSERT_FALSE(ex->InDriveMode);
  engine->frame(kDt);
  EXPECT_TRUE(has(boom)) << text();
  EXPECT_TRUE(has("A / D  slew left/right")) << text();
  EXPECT_TRUE(has("Tab  drive mode")) << text();
  EXPECT_FALSE(has(tracks)) << text();
  EXPECT_TRUE(has("F  cab door")) << text();
  // Switching modes again and again writes the text again but allocates nothing in between.
  engine->frame(kDt);
  const bench::AllocationCount before = bench::allocations();
  for (int i = 0; i < 30; ++i) engine->frame(kDt);
  EXPECT_EQ(bench::allocations() - before, 0u);
}

TEST_F(Legend, TheYardShowsTheVehicleTakenAndTheSiteTheTruck) {
  load("yard");
  EXPECT_TRUE(has("W/UpArrow / S/DownArrow  drive/brake")) << text();
  EXPECT_TRUE(has("R / F  body up/down")) << text();
  engine->find_path("YardControls")->get<YardControls>()->take_carrier();
  engine->frame(kDt);
  EXPECT_FALSE(has("body up")) << text();
  EXPECT_TRUE(has("LeftShift  sport (hold)")) << text();
  EXPECT_TRUE(has("A/LeftArrow / D/RightArrow  steer")) << text();

  load("insaat");
  engine->find_path("SiteMenu")->get<MenuSceneSym>()->OnClick_Truck();
  frames_until("body up");
  EXPECT_TRUE(has("R / F  body up/down")) << text();
  EXPECT_FALSE(has("crane power")) << text();
  // With a pad the axes are the left stick's.
  engine->input().set_pad_connected(true);
  engine->input().set_pad_stick(0, Vec2(0, 0.5f));
  engine->frame(kDt);
  EXPECT_TRUE(
      has("RightTrigger/DPadUp/left stick up / LeftTrigger/DPadDown/left stick down  drive"))
      << text();
  // The truck's other motions are on-screen buttons the pad table gives pad buttons to.
  EXPECT_TRUE(has("\nA  handbrake\n")) << text();
  EXPECT_TRUE(has("\nY / B  lights/signal\n")) << text();
  Input& in = engine->input();
  auto* handbrake = engine->find_path("canvasTruck/Handbrake")->get<UiButton>();
  in.set_pad_button(pad_input_from_name("A"), true);
  engine->frame(kDt);
  EXPECT_TRUE(handbrake->held());
  engine->frame(kDt);
  EXPECT_TRUE(in.key(keys::named("Space")));  // what the button holds
  in.set_pad_button(pad_input_from_name("A"), false);
  engine->frame(kDt);
  EXPECT_FALSE(handbrake->held());
}

TEST_F(Legend, ShownOnTheFirstEntryOnlyThenByF1) {
  load("backhoe");
  EXPECT_TRUE(shown());
  EXPECT_EQ(engine->store().get(ControlsLegend::seen_key("backhoe")), 1);
  engine->load_scene_now("backhoe");
  engine->frame(kDt);
  EXPECT_FALSE(shown());
  tap("F1");
  EXPECT_TRUE(shown());
  EXPECT_FALSE(text().empty());
  // Another scene has its own first time.
  engine->load_scene_now("excavator");
  engine->frame(kDt);
  EXPECT_TRUE(shown());
}

TEST_F(Legend, ShowsTheKeysTheBindingsMovedTheSceneKeysTo) {
  load("excavator");
  ASSERT_TRUE(has("Q / A  right track")) << text();
  // Press U for Q; A is given to E, so nothing presses A any more.
  const std::vector<KeyRemap> remaps = {{keys::named("Q"), keys::named("U")},
                                        {keys::named("E"), keys::named("A")}};
  engine->input().set_key_remaps(&remaps);
  engine->frame(kDt);
  EXPECT_TRUE(has("U / (no key)  right track")) << text();
  EXPECT_TRUE(has("A / D  left track")) << text();
  EXPECT_TRUE(has("Tab  arm mode")) << text();
  engine->input().set_key_remaps(nullptr);
  engine->frame(kDt);
  EXPECT_TRUE(has("Q / A  right track")) << text();
}

// A key, condition or widget the legend could not look up when the scene starts is refused when
// the scene file is read, in one line that says where.
TEST(LegendFile, ARowNamingAComponentTypeNoSceneKnowsIsRefusedAtLoad) {
  struct Case {
    const char* row;
    const char* reason;  // empty: the row loads, and the scene starts with it
  };
  const Case cases[] = {
      {R"({"text": "t", "keys": ["Backhoe#/earArron.KeyAB_Arrow2"]})", "\"/earArron\""},
      {R"({"text": "t", "keys": ["Input:Vertical+"], "or": ["A#NoSuchType.k"]})", "\"NoSuchType\""},
      {R"({"text": "t", "keys": ["Input:Vertical+"], "when": "!A#NoSuchType"})", "\"NoSuchType\""},
      {R"({"text": "t", "keys": ["Input:Vertical+"], "when": ["A#UiText", "A#Nope.f"]})",
       "\"Nope\""},
      {R"({"text": "t", "keys": ["Input:Vertical+"], "widgets": ["A#UiButton"]})", "widget"},
      {R"({"text": "t", "keys": ["Input:Vertical+", "A#UiText.text"], "or": ["ExcavatorScript:)"
       R"(boomUp"], "when": "!A#UiText", "widgets": ["A"]})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string text =
        std::string(R"({"nodes": [{"name": "A", "components": [{"type": "UiText"}, )"
                    R"({"type": "ControlsLegend", "text": "A", "rows": [)") +
        c.row + "]}]}]}";
    GameOptions options;
    options.memory_store = true;
    auto engine = make_game_engine(options);
    std::unique_ptr<Scene> scene;
    std::string error;
    try {
      scene = load_scene_json(*engine, "legend", text, "legend.json");
    } catch (const SceneError& e) {
      error = e.what();
    }
    if (*c.reason != '\0') {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find("/rows"), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(error, "");
    engine->enter_scene(std::move(scene));
    for (int i = 0; i < 2; ++i) engine->frame(kDt);
  }
}

}  // namespace
}  // namespace gw

namespace gw::test {
namespace {

// A compact legend writes arrows as arrows and a chord shared up to its last key once; chords
// that differ earlier, and single keys, are written in full.
TEST(LegendFile, ACompactLegendWritesArrowsAndASharedChordOnce) {
  struct Case {
    bool compact;
    int per_line;
    const char* text;
  };
  for (const Case& c :
       {Case{true, 1,
             "Controls  F1 hides\nF1+\u2191/\u2193  a\n\u2191+F1 / \u2193+F1  b\nW / S  c"},
        Case{false, 1,
             "Controls  F1 hides\nF1+UpArrow / F1+DownArrow  a\nUpArrow+F1 / DownArrow+F1  b\n"
             "W / S  c"},
        // Two entries a line, the heading first.
        Case{
            true, 2,
            "Controls  F1 hides     F1+\u2191/\u2193  a\n\u2191+F1 / \u2193+F1  b     W / S  c"}}) {
    SCOPED_TRACE(std::to_string(c.per_line) + (c.compact ? " compact" : ""));
    const std::string rows =
        R"({"text": "a", "keys": ["A#ControlsLegend.toggleKey", "ExcavatorScript:stickUp"],)"
        R"( "or": ["A#ControlsLegend.toggleKey", "ExcavatorScript:stickDown"]},)"
        R"({"text": "b", "keys": ["ExcavatorScript:stickUp", "A#ControlsLegend.toggleKey"],)"
        R"( "or": ["ExcavatorScript:stickDown", "A#ControlsLegend.toggleKey"]},)"
        R"({"text": "c", "keys": ["ExcavatorScript:boomUp"], "or": ["ExcavatorScript:boomDown"]})";
    const std::string text =
        std::string(R"({"nodes": [{"name": "A", "components": [{"type": "UiText"}, )"
                    R"({"type": "ControlsLegend", "text": "A", "compact": )") +
        (c.compact ? "true" : "false") + R"(, "perLine": )" + std::to_string(c.per_line) +
        R"(, "rows": [)" + rows + "]}]}]}";
    GameOptions options;
    options.memory_store = true;
    auto engine = make_game_engine(options);
    engine->enter_scene(load_scene_json(*engine, "legend", text, "legend.json"));
    for (int i = 0; i < 2; ++i) engine->frame(kDt);
    EXPECT_EQ(engine->find_path("A")->get<UiText>()->text, c.text);
  }
}

}  // namespace
}  // namespace gw::test
