// The pointer logic shared by the headless run and the window: mouse button 0 and touches on the
// canvases' widgets.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

namespace gw {

// Counts the operations the widgets call.
class PointerProbe : public Component {
 public:
  // `changes` counts both presses of Back/Under and value changes of Back/Volume, so a test that
  // reads it should work just one of the two.
  int presses = 0, releases = 0, clicks = 0, changes = 0;
  void press() { ++presses; }
  void release() { ++releases; }
  void click() { ++clicks; }
  void changed() { ++changes; }
  void reset() { presses = releases = clicks = changes = 0; }
  // The scene's strings, such as "Probe#PointerProbe.press", find the operations by the names
  // given here.
  static void describe(TypeBuilder<PointerProbe>& t) {
    t.op("press", &PointerProbe::press)
        .op("release", &PointerProbe::release)
        .op("click", &PointerProbe::click)
        .op("changed", &PointerProbe::changed);
  }
};

namespace {

// Canvas pixels equal screen pixels at 1280 x 720. Rectangles, bottom-left origin:
//   Front/Go     x 150..250, y 75..125   (BottomLeft [200, 100], 100 x 50)
//   Back/Under   x 150..250, y 75..125   same place, canvas sort_order 0 (Front has 5)
//   Back/Stick   x 900..1100, y 100..300 (BottomLeft [1000, 200], 200 x 200, radius 80)
//   Back/Volume  x 400..600, y 380..420  (Center [-140, 40], 200 x 40, 0..10)
//   Back/Lights  x 600..700, y 580..620  (BottomLeft [650, 600], 100 x 40)
//   Back/Quality x 800..1000, y 380..420 (BottomLeft [900, 400], 200 x 40), options below it
const char* kScene = R"({"nodes": [
  {"name": "Probe", "components": [{"type": "PointerProbe"}]},
  {"name": "Back", "components": [{"type": "UiCanvas", "sort_order": 0}], "children": [
    {"name": "Under", "components": [{"type": "UiButton", "anchor": "BottomLeft", "position": [200, 100],
      "size": [100, 50], "on_press": ["Probe#PointerProbe.changed"]}]},
    {"name": "Stick", "components": [{"type": "OnScreenJoystick", "anchor": "BottomLeft",
      "position": [1000, 200], "size": [200, 200], "joystick_name": "dozer", "radius": 80}]},
    {"name": "Volume", "components": [{"type": "UiSlider", "position": [-140, 40], "size": [200, 40],
      "max_value": 10, "on_value_changed": ["Probe#PointerProbe.changed"]}]},
    {"name": "Lights", "components": [{"type": "UiToggle", "anchor": "BottomLeft", "position": [650, 600],
      "size": [100, 40]}]},
    {"name": "Quality", "components": [{"type": "UiDropdown", "anchor": "BottomLeft", "position": [900, 400],
      "size": [200, 40], "options": ["Low", "Medium", "High"]}]}
  ]},
  {"name": "Front", "components": [{"type": "UiCanvas", "sort_order": 5}], "children": [
    {"name": "Go", "components": [{"type": "UiButton", "anchor": "BottomLeft", "position": [200, 100],
      "size": [100, 50], "on_press": ["Probe#PointerProbe.press"], "on_release": ["Probe#PointerProbe.release"],
      "on_click": ["Probe#PointerProbe.click"]}]}
  ]}
]})";

// Builds a fresh engine for each test, with pointer input installed and kScene entered, and runs
// one frame before the test body starts. probe and go point into that first scene, so look them up
// again after entering another.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs once per test but the registry outlives the engine, so the static's initializer
    // adds the type on the first run only. It has to come before the scene load, which finds the
    // type by name.
    static const bool registered = [] {
      registry().add<PointerProbe>("PointerProbe");
      return true;
    }();
    (void)registered;
    engine = std::make_unique<Engine>();
    install_pointer_input(*engine);
    engine->enter_scene(load_scene_json(*engine, "t", kScene, "pointer_test"));
    probe = engine->find_path("Probe")->get<PointerProbe>();
    go = engine->find_path("Front/Go")->get<UiButton>();
    frame();
  }
  void frame() { engine->frame(1.0f / 60); }
  // Sets the position and button 0, then runs a frame, so one call is one frame and a click takes
  // two calls. The y coordinate counts from the bottom, as in the layout above.
  void mouse(float x, float y, bool down) {
    engine->input().set_mouse_position(Vec2(x, y));
    engine->input().set_mouse_button(0, down);
    frame();
  }
  // Unlike mouse(), this runs no frame: the caller must follow with frame(), and several touches
  // given before it arrive in the same one.
  void touch(int id, TouchPhase phase, float x, float y) {
    engine->input().touch(id, phase, Vec2(x, y));
  }
  template <class W>
  W& widget(const char* path) {
    // Neither the node nor the component is checked, so the path must name a node that carries a
    // W.
    return *engine->find_path(path)->get<W>();
  }

  std::unique_ptr<Engine> engine;
  PointerProbe* probe = nullptr;
  UiButton* go = nullptr;
};

TEST_F(PointerTest, AButtonIsHeldFromPointerDownToUpAndClicksOnlyWhenReleasedOverIt) {
  // (240, 120) is still inside the button's 150..250 by 75..125, though away from the press at
  // (160, 80), so moving within the button does not cost the click. (600, 500) is over no widget.
  struct Case {
    const char* name;
    Vec2 release_at;
    int clicks;
  } cases[] = {{"released over the button", {240, 120}, 1},
               {"released off the button", {600, 500}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->reset();
    mouse(160, 80, true);
    EXPECT_EQ(probe->presses, 1);
    EXPECT_TRUE(go->held());
    // Dragged off and held on: the press lasts until the pointer is up.
    mouse(c.release_at.x, c.release_at.y, true);
    // A second frame at the same spot: holding still must neither release the button nor press it
    // again.
    mouse(c.release_at.x, c.release_at.y, true);
    EXPECT_TRUE(go->held());
    EXPECT_EQ(probe->releases, 0);
    mouse(c.release_at.x, c.release_at.y, false);
    EXPECT_FALSE(go->held());
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->releases, 1);
    EXPECT_EQ(probe->clicks, c.clicks);
  }
}

TEST_F(PointerTest, TheTopmostCanvasTakesThePointerUnlessItsWidgetIsOutOfPlay) {
  // Go and Under cover the same rectangle, so the counters tell which one got the click: `presses`
  // for Go, `changes` for Under.
  mouse(200, 100, true);
  mouse(200, 100, false);
  EXPECT_EQ(probe->presses, 1);
  EXPECT_EQ(probe->changes, 0);  // the button under it, on the lower canvas, heard nothing

  // Each case takes Go out of play by a different switch, after which the same click must reach
  // Under.
  struct Case {
    const char* name;
    void (*take_out)(UiButton&);
  } cases[] = {
      {"not interactable", [](UiButton& b) { b.interactable = false; }},
      {"disabled", [](UiButton& b) { b.set_enabled(false); }},
      {"its node inactive", [](UiButton& b) { b.node().set_active(false); }},
      {"its canvas disabled", [](UiButton& b) { b.canvas()->set_enabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->reset();
    c.take_out(*go);
    mouse(200, 100, true);
    mouse(200, 100, false);
    EXPECT_EQ(probe->presses, 0);
    EXPECT_EQ(probe->changes, 1);
    // All four switches are put back whichever one was used; a Go left out of play would let the
    // following cases pass without testing their own switch.
    go->interactable = true;
    go->set_enabled(true);
    go->node().set_active(true);
    go->canvas()->set_enabled(true);
  }
}

TEST_F(PointerTest, AButtonHiddenWhileHeldStillHearsItsReleaseButNoClick) {
  mouse(200, 100, true);
  // The button is hidden between the press and the release. The release is still over its
  // rectangle, so the missing click comes from the hiding and not from the position.
  go->node().set_active(false);
  mouse(200, 100, false);
  EXPECT_EQ(probe->releases, 1);
  EXPECT_EQ(probe->clicks, 0);
}

TEST_F(PointerTest, AJoystickAndAButtonHeldByTwoTouchesAtOnce) {
  auto& stick = widget<OnScreenJoystick>("Back/Stick");
  touch(0, TouchPhase::Began, 1000, 200);  // the stick's centre
  touch(1, TouchPhase::Began, 200, 100);   // the button
  frame();
  EXPECT_TRUE(go->held());
  EXPECT_EQ(engine->input().joystick("dozer"), Vec2(0, 0));
  // At the centre the axes read (0, 0), just as with no touch at all, so joystick_held is what
  // tells the two apart.
  EXPECT_TRUE(engine->input().joystick_held("dozer")) << "held at rest in its centre";

  // With radius 80, 40 pixels right gives 40 / 80 = 0.5 and 20 down gives -20 / 80 = -0.25.
  touch(0, TouchPhase::Moved, 1040, 180);  // half the travel right, a quarter down
  frame();
  EXPECT_NEAR(engine->input().joystick("dozer").x, 0.5f, 1e-5f);
  EXPECT_NEAR(engine->input().joystick("dozer").y, -0.25f, 1e-5f);
  // 400 pixels is five times the radius and outside the stick's rectangle; the touch keeps the
  // stick all the same, and the axis stops at 1.
  touch(0, TouchPhase::Moved, 1400, 200);  // far past the rim: kept in the unit disc
  frame();
  EXPECT_NEAR(stick.axes().x, 1.0f, 1e-5f);
  EXPECT_TRUE(go->held());

  // Lifting the stick's finger must leave the button's touch alone: each widget follows the touch
  // that took it.
  touch(0, TouchPhase::Ended, 1400, 200);
  frame();
  EXPECT_EQ(engine->input().joystick("dozer"), Vec2(0, 0));
  EXPECT_FALSE(engine->input().joystick_held("dozer"));
  EXPECT_TRUE(go->held());
  touch(1, TouchPhase::Ended, 200, 100);
  frame();
  EXPECT_FALSE(go->held());
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(PointerTest, PointersDownOnEmptyScreenAreFreeWithTheirMovementAndOnWidgetsAreNot) {
  std::array<PointerRouter::FreePointer, 4> free{};
  auto router = [&]() -> PointerRouter& { return pointer_input(*engine)->router(); };
  mouse(700, 200, true);                   // empty screen
  touch(3, TouchPhase::Began, 200, 100);   // the button
  touch(4, TouchPhase::Began, 1000, 200);  // the stick
  frame();
  // Three pointers are down, but the two touches are held by the button and the stick, so only the
  // mouse counts as free.
  ASSERT_EQ(router().free_pointers(free), 1u);
  EXPECT_EQ(free[0].pointer, PointerRouter::kMouse);
  EXPECT_EQ(free[0].position, Vec2(700, 200));
  mouse(730, 190, true);
  ASSERT_EQ(router().free_pointers(free), 1u);
  // The movement since the previous frame: 730 - 700 = 30 and 190 - 200 = -10.
  EXPECT_EQ(free[0].delta, Vec2(30, -10));
  touch(5, TouchPhase::Began, 500, 600);  // a finger on empty screen as well
  frame();
  EXPECT_EQ(router().free_pointers(free), 2u);
  // Two pointers are free, but the span has one slot; the result is the number written, not the
  // number that exist.
  EXPECT_EQ(router().free_pointers(std::span(free).first(1)), 1u) << "no more than room";
  mouse(730, 190, false);
  touch(3, TouchPhase::Ended, 200, 100);
  touch(4, TouchPhase::Ended, 1000, 200);
  touch(5, TouchPhase::Ended, 500, 600);
  frame();
  EXPECT_EQ(router().free_pointers(free), 0u);
}

TEST_F(PointerTest, AWidgetHeldByOnePointerIgnoresTheOthers) {
  touch(0, TouchPhase::Began, 200, 100);
  frame();
  // The touch already holds the button, so the mouse's down adds no press and its up no release;
  // only the end of touch 0 lets go.
  mouse(210, 110, true);  // a second pointer on the same button
  mouse(210, 110, false);
  EXPECT_EQ(probe->presses, 1);
  EXPECT_EQ(probe->releases, 0);
  EXPECT_TRUE(go->held());
  touch(0, TouchPhase::Ended, 200, 100);
  frame();
  EXPECT_EQ(probe->releases, 1);
}

TEST_F(PointerTest, ATapShorterThanAFramePressesReleasesAndClicks) {
  // Both phases arrive before a single frame. Input that kept just the latest state of each touch
  // would lose the tap altogether.
  touch(3, TouchPhase::Began, 200, 100);
  touch(3, TouchPhase::Ended, 200, 100);
  frame();
  EXPECT_EQ(probe->presses, 1);
  EXPECT_EQ(probe->releases, 1);
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_FALSE(go->held());
}

TEST_F(PointerTest, ACanceledTouchReleasesWithoutAClick) {
  touch(2, TouchPhase::Began, 200, 100);
  frame();
  // The touch is still over the button, where an Ended would have clicked; the phase alone makes
  // the difference.
  touch(2, TouchPhase::Canceled, 200, 100);
  frame();
  EXPECT_EQ(probe->releases, 1);
  EXPECT_EQ(probe->clicks, 0);
}

TEST_F(PointerTest, ASliderFollowsThePointerAcrossItsWidth) {
  auto& volume = widget<UiSlider>("Back/Volume");
  // The slider spans x 400..600, so 450 is 50 / 200 = 0.25 of the way, and 0.25 of 10 is 2.5.
  mouse(450, 400, true);  // a quarter of the way
  EXPECT_NEAR(volume.value(), 2.5f, 1e-4f);
  // The slider keeps the pointer although y 10 is far outside it, and 300 / 200 is limited to 1,
  // which gives 10.
  mouse(700, 10, true);  // past the end, far below: dragging goes on
  EXPECT_NEAR(volume.value(), 10.0f, 1e-4f);
  // x 300 lies left of the slider and would pull the value to 0 if the release were taken as a
  // drag.
  mouse(300, 400, false);  // the release is not a drag
  EXPECT_NEAR(volume.value(), 10.0f, 1e-4f);
  // One change to 2.5 and one to 10; the release added none.
  EXPECT_EQ(probe->changes, 2);
}

TEST_F(PointerTest, AToggleFlipsWhenReleasedOverIt) {
  auto& lights = widget<UiToggle>("Back/Lights");
  // The press alone changes nothing; the flip waits for the release.
  mouse(650, 600, true);
  EXPECT_FALSE(lights.is_on());
  mouse(650, 600, false);
  EXPECT_TRUE(lights.is_on());
  mouse(650, 600, true);
  mouse(10, 10, false);  // released elsewhere: no flip
  EXPECT_TRUE(lights.is_on());
}

TEST_F(PointerTest, ADropdownOpensItsListAndTakesTheOptionReleasedOn) {
  auto& quality = widget<UiDropdown>("Back/Quality");
  UiPointerInput& input = *pointer_input(*engine);
  mouse(900, 400, true);
  mouse(900, 400, false);
  // The list is open after a full press and release on the dropdown, and stays open with no
  // pointer down.
  ASSERT_EQ(input.router().open_dropdown(), &quality);
  // Options hang below: "High" is the third row, y 260..300.
  const Vec4 high = PointerRouter::option_rect(quality, Vec2(1280, 720), 2);
  // The dropdown's bottom edge is at y 380 and the rows are 40 high, so the row with index 2
  // starts at 380 - 3 * 40 = 260. The click below at y 280 hits its middle.
  EXPECT_FLOAT_EQ(high.y, 260);
  mouse(900, 280, true);
  mouse(900, 280, false);
  EXPECT_EQ(quality.value(), 2);
  EXPECT_EQ(input.router().open_dropdown(), nullptr);

  // A press anywhere else only closes the list; the button under it hears nothing.
  mouse(900, 400, true);
  mouse(900, 400, false);
  // The list is open again at this point. (200, 100) is over Go, which would count a press if the
  // click that closes the list were passed on.
  mouse(200, 100, true);
  mouse(200, 100, false);
  EXPECT_EQ(input.router().open_dropdown(), nullptr);
  EXPECT_EQ(quality.value(), 2);
  EXPECT_EQ(probe->presses, 0);
}

TEST_F(PointerTest, ScenesLoadedLaterAndLettingGoOfEverything) {
  mouse(200, 100, true);
  // 80 pixels right of the centre is the full radius, so the axis reads 1.
  touch(0, TouchPhase::Began, 1080, 200);
  frame();
  EXPECT_NEAR(engine->input().joystick("dozer").x, 1.0f, 1e-5f);
  // Both pointers are still down: release_all must by itself send the button's release and bring
  // the stick back to rest.
  pointer_input(*engine)->router().release_all();
  EXPECT_FALSE(go->held());
  EXPECT_EQ(probe->releases, 1);
  EXPECT_EQ(engine->input().joystick("dozer"), Vec2(0, 0));
  // Installing again gives the same component, kept across scene loads.
  EXPECT_EQ(&install_pointer_input(*engine), pointer_input(*engine));
  // The pointer component has to outlive the scene it was installed in, or a later scene's widgets
  // would get no input.
  engine->enter_scene(load_scene_json(*engine, "t2", kScene, "pointer_test"));
  ASSERT_NE(pointer_input(*engine), nullptr);
}

// The headless run: a timeline's `mouse at` + `mouse down 0` presses the button at that point.
TEST(PointerTimeline, ATimelineClickAtAButtonsPositionPressesItInAHeadlessRun) {
  GameOptions options;
  options.memory_store = true;
  auto engine = make_game_engine(options);
  // The test never calls install_pointer_input: make_game_engine must have done so already.
  ASSERT_NE(pointer_input(*engine), nullptr);
  engine->enter_scene(load_scene_json(*engine, "t", R"({"nodes": [
    {"name": "Machine", "components": [{"type": "AnimController", "states": [{"name": "Idle", "layer": 0},
      {"name": "Drive", "layer": 0, "pose": {"target": "Machine", "seconds": 0, "to": {"position": [0, 0, 5]}}}]}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Drive", "components": [{"type": "UiButton", "anchor": "BottomRight", "position": [-120, 80],
        "size": [180, 80], "on_press": [{"op": "Machine#AnimController.play", "arg": "Drive"}]}]}]}
  ]})",
                                      "pointer_test"));
  // The button spans x 1070..1250, y 600..680 from the window's top.
  TimelinePlayer player(
      Timeline::parse("0.1 mouse at 1160 640\n0.2 mouse down 0\n0.3 mouse up 0\n", "t.txt"));
  // The timeline's y counts from the top: 640 there is 720 - 640 = 80 from the bottom, and x 1160
  // is 1280 - 120, so the click lands on the button's centre.
  player.install(*engine);
  Node& machine = *engine->find_path("Machine");
  for (int f = 0; f < 12; ++f) engine->frame(1.0f / 60);  // to 0.2 s: the press
  EXPECT_TRUE(engine->find_path("Canvas/Drive")->get<UiButton>()->held());
  // Twelve more frames bring the clock to about 0.4 s, past the mouse up at 0.3 s.
  for (int f = 0; f < 12; ++f) engine->frame(1.0f / 60);
  EXPECT_FALSE(engine->find_path("Canvas/Drive")->get<UiButton>()->held());
  // The pose takes 0 seconds and ends at z 5, so this value shows that the press reached `play`
  // with "Drive" as its argument.
  EXPECT_FLOAT_EQ(machine.position().z, 5.0f);
  EXPECT_TRUE(player.failed().empty());
}

}  // namespace
}  // namespace gw
