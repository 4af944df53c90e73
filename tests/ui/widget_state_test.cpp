// Widgets that show the state of the game: the chosen vehicle or mode marked, a button that does
// nothing in the current mode disabled, a lamp lit in one mode only. UiWidgetState mirrors the
// state after the frame's updates, so a mode switched in a frame shows at the end of that frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

namespace gw {

// A machine with a mode that it switches in its own frame update when asked to.
class ModeProbe : public Component {
 public:
  bool drive = true;
  int count = 0;
  bool flip_next_frame = false;
  void on_frame() override {
    if (!flip_next_frame) return;
    drive = !drive;
    flip_next_frame = false;
  }
  static void describe(TypeBuilder<ModeProbe>& t) {
    t.field("drive", &ModeProbe::drive).field("count", &ModeProbe::count);
  }
};

// A component whose being enabled is a condition.
class MotorProbe : public Component {
 public:
  static void describe(TypeBuilder<MotorProbe>&) {}
};

namespace {

void register_probes() {
  static const bool registered = [] {
    registry().add<ModeProbe>("ModeProbe");
    registry().add<MotorProbe>("MotorProbe");
    return true;
  }();
  (void)registered;
}

// The canvas comes before the machine in scene order: the state must still follow the mode the
// machine switched later in the same frame.
std::string scene_with(const std::string& conditions) {
  return R"({"nodes": [
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Drive", "components": [{"type": "UiButton", "label": "Drive"},
      {"type": "UiWidgetState", "selected_when": ["Machine#ModeProbe.drive"]}]},
    {"name": "Arm", "components": [{"type": "UiButton", "label": "Arm"},
      {"type": "UiWidgetState", "selected_when": ["!Machine#ModeProbe.drive"]}]},
    {"name": "Boom", "components": [{"type": "UiButton", "label": "Boom"},
      {"type": "UiWidgetState", "live_when": ["!Machine#ModeProbe.drive", "Machine#MotorProbe"]}]},
    {"name": "Lamp", "components": [{"type": "UiImage", "style": "lamp"}, {"type": "UiText", "text": "DRIVE"},
      {"type": "UiWidgetState", "shown_when": )" +
         conditions + R"(}]}
  ]},
  {"name": "Machine", "components": [{"type": "ModeProbe"}, {"type": "MotorProbe"}]}
]})";
}

class WidgetStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_probes();
    engine = std::make_unique<Engine>();
    engine->enter_scene(
        load_scene_json(*engine, "t", scene_with(R"(["Machine#ModeProbe.drive"])"), "state_test"));
    machine = engine->find_path("Machine")->get<ModeProbe>();
    motor = engine->find_path("Machine")->get<MotorProbe>();
    frame();
  }
  void frame() { engine->frame(1.0f / 60); }
  template <class W>
  W& widget(const char* path) {
    return *engine->find_path(path)->get<W>();
  }

  std::unique_ptr<Engine> engine;
  ModeProbe* machine = nullptr;
  MotorProbe* motor = nullptr;
};

TEST_F(WidgetStateTest, TheWidgetsFollowTheModeAtTheEndOfTheFrameThatSwitchedIt) {
  struct Case {
    const char* name;
    bool flip;          // the machine switches its mode during the frame
    bool motor_on;      // the condition on a component's being enabled
    bool drive_chosen;  // expected at the end of the frame
    bool boom_live;
  } cases[] = {
      {"drive mode at the start", false, true, true, false},
      {"switched to the arm in this frame", true, true, false, true},
      {"arm mode with its motor off", false, false, false, false},
      {"motor on again", false, true, false, true},
      {"switched back to driving", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine->flip_next_frame = c.flip;
    motor->set_enabled(c.motor_on);
    frame();
    EXPECT_EQ(machine->drive, c.drive_chosen);
    EXPECT_EQ(widget<UiButton>("Canvas/Drive").selected, c.drive_chosen);
    EXPECT_EQ(widget<UiButton>("Canvas/Arm").selected, !c.drive_chosen);
    EXPECT_EQ(widget<UiButton>("Canvas/Boom").interactable, c.boom_live);
    // Every widget of the lamp's node is shown and hidden together.
    EXPECT_EQ(widget<UiImage>("Canvas/Lamp").enabled(), c.drive_chosen);
    EXPECT_EQ(widget<UiText>("Canvas/Lamp").enabled(), c.drive_chosen);
    // The lists it was not given are left alone.
    EXPECT_TRUE(widget<UiButton>("Canvas/Drive").interactable);
    EXPECT_FALSE(widget<UiButton>("Canvas/Boom").selected);
  }
}

TEST_F(WidgetStateTest, AWidgetAddedOrRemovedLaterIsFollowedFromTheNextFrame) {
  Node* lamp = engine->find_path("Canvas/Lamp");
  machine->flip_next_frame = true;
  frame();  // arm mode: the lamp is hidden
  UiImage* late = lamp->add<UiImage>();
  frame();
  EXPECT_FALSE(late->enabled());
  // The text goes and another image comes between two frames: as many components as before.
  engine->destroy_now(*lamp->get<UiText>());
  UiImage* later = lamp->add<UiImage>();
  frame();
  EXPECT_FALSE(later->enabled());
  machine->flip_next_frame = true;
  frame();
  for (UiImage* image : {&widget<UiImage>("Canvas/Lamp"), late, later})
    EXPECT_TRUE(image->enabled());
  EXPECT_EQ(lamp->get<UiText>(), nullptr);
}

TEST_F(WidgetStateTest, TheStateAndTheLampStyleAreInTheDump) {
  const TypeInfo* button = registry().find("UiButton");
  const TypeInfo* image = registry().find("UiImage");
  ASSERT_TRUE(button && image);
  EXPECT_EQ(button->field("selected")->write(widget<UiButton>("Canvas/Drive")), true);
  EXPECT_EQ(button->field("selected")->write(widget<UiButton>("Canvas/Arm")), false);
  EXPECT_EQ(image->field("style")->write(widget<UiImage>("Canvas/Lamp")), "lamp");
}

TEST(WidgetStateScene, ABadConditionIsRefusedNamingIt) {
  register_probes();
  struct Case {
    const char* conditions;
    const char* says;
  } cases[] = {
      {R"(["Machine#ModeProbe.count"])", "is not a true/false field"},
      {R"(["Machine#ModeProbe.nothing"])", "has no field \"nothing\""},
      {R"(["Machine#NoSuchType"])", "unknown component type \"NoSuchType\""},
      {R"(["Nowhere#ModeProbe.drive"])", "no ModeProbe at \"Nowhere\""},
      {R"(["Machine.drive"])", "expected \"PATH#Type\""},
      {R"([true])", "expected \"PATH#Type\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conditions);
    Engine engine;
    try {
      load_scene_json(engine, "t", scene_with(c.conditions), "state_test");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("shown_when"), std::string::npos) << e.what();
    }
  }
}

// The game's scenes: the choice shown is the vehicle or mode in use, through the widgets' own
// operations and keys, as a player would switch them.
class SceneStateTest : public ::testing::Test {
 protected:
  void load(const char* scene) {
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
    engine->load_scene_now(scene);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  void click(const char* path) {
    UiButton& b = button(path);
    b.press();
    b.release();
    b.click();
  }
  UiButton& button(const char* path) {
    Node* n = engine->find_path(path);
    EXPECT_NE(n, nullptr) << path;
    return *n->get<UiButton>();
  }
  bool shown(const char* path) { return engine->find_path(path)->get<UiImage>()->visible(); }

  std::unique_ptr<Engine> engine;
};

TEST_F(SceneStateTest, TheYardMarksTheVehicleInUse) {
  load("yard");
  struct Step {
    const char* take;
    bool truck;
  } steps[] = {{nullptr, true}, {"CanvasYard/TakeCarrier", false}, {"CanvasYard/TakeTruck", true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.take ? s.take : "at the start");
    if (s.take) click(s.take);
    frames(1);
    EXPECT_EQ(button("CanvasYard/TakeTruck").selected, s.truck);
    EXPECT_EQ(button("CanvasYard/TakeCarrier").selected, !s.truck);
  }
}

TEST_F(SceneStateTest, TheCraneSiteMarksTheChosenVehicleAndDisablesTheCabinWhileUnpowered) {
  for (const char* scene : {"insaat", "insaat 1"}) {
    SCOPED_TRACE(scene);
    load(scene);
    EXPECT_FALSE(button("MenuCanvas/CraneCompact").selected);  // nothing chosen yet
    EXPECT_FALSE(button("MenuCanvas/Truck").selected);
    click("MenuCanvas/CraneCompact");
    frames(1);
    EXPECT_TRUE(button("MenuCanvas/CraneCompact").selected);
    EXPECT_FALSE(button("MenuCanvas/Truck").selected);
    // The cabin buttons hold key chords that need the crane's power.
    EXPECT_FALSE(button("canvasCompact/CabinUp").interactable);
    EXPECT_FALSE(button("canvasCompact/CabinIn").interactable);
    EXPECT_TRUE(button("canvasCompact/SlewLeft").interactable);
    click("canvasCompact/Power");
    frames(1);
    EXPECT_TRUE(button("canvasCompact/CabinUp").interactable);
    EXPECT_TRUE(button("canvasCompact/CabinIn").interactable);
    // The outriggers the In/Out buttons move are marked: all of them at first, then one taken
    // out of the choice.
    EXPECT_TRUE(button("canvasCompact/SelectFL").selected);
    EXPECT_TRUE(button("canvasCompact/SelectBR").selected);
    click("canvasCompact/SelectFL");
    frames(1);
    EXPECT_FALSE(button("canvasCompact/SelectFL").selected);
    EXPECT_TRUE(button("canvasCompact/SelectBR").selected);
    // The switch to the truck waits out the click guard and the crane's stop.
    frames(150);
    click("MenuCanvas/Truck");
    frames(200);
    EXPECT_FALSE(button("MenuCanvas/CraneCompact").selected);
    EXPECT_TRUE(button("MenuCanvas/Truck").selected);
  }
}

TEST_F(SceneStateTest, TheExcavatorShowsItsKeyboardMode) {
  load("excavator");
  EXPECT_TRUE(shown("ModeCanvas/DriveMode/Lit"));
  EXPECT_FALSE(shown("ModeCanvas/ArmMode/Lit"));
  engine->input().press_key_for_one_frame(keys::named("Tab"));
  frames(1);
  EXPECT_FALSE(shown("ModeCanvas/DriveMode/Lit"));
  EXPECT_TRUE(shown("ModeCanvas/ArmMode/Lit"));
  frames(1);
  engine->input().press_key_for_one_frame(keys::named("Tab"));
  frames(1);
  EXPECT_TRUE(shown("ModeCanvas/DriveMode/Lit"));
  EXPECT_FALSE(shown("ModeCanvas/ArmMode/Lit"));
}

TEST_F(SceneStateTest, TheGarageMarksTheShopPanelOnShow) {
  load("Garage");
  const char* tabs[] = {"Canvas/ExhaustTab", "Canvas/GuardTab", "Canvas/HornTab",
                        "Canvas/PaintTab"};
  // The exhausts' panel is up at the start; each tab then marks itself and no other.
  bool start = true;
  for (int chosen : {0, 2, 1, 3, 0}) {
    SCOPED_TRACE(tabs[chosen]);
    if (!std::exchange(start, false)) click(tabs[chosen]);
    frames(1);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(button(tabs[t]).selected, t == chosen) << tabs[t];
  }
}

}  // namespace
}  // namespace gw
