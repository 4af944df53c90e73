// A game pad reaching the machines: a virtual pad attached in this process (SDL's virtual
// joystick, no hardware, no display) is read through the window player's devices, frame by frame,
// into a scene loaded headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "app/game_setup.h"
#include "app/window/sdl_input.h"
#include "bench/alloc_counter.h"
#include "engine/input/input.h"
#include "engine/physics/wheel.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_truck_controller.h"
#include "game/machines/excavator_script.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60;

// One virtual pad, plugged in for the test's length, and the player's devices reading it.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      GTEST_SKIP() << "SDL's game controller support cannot start: " << SDL_GetError();
    devices = std::make_unique<SdlInput>(nullptr);
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
  }
  void TearDown() override {
    devices.reset();
    for (int index : pads)
      if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Plugs in a pad; returns the joystick it is.
  SDL_Joystick* plug() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    pads.push_back(index);
    SDL_Joystick* j = SDL_JoystickOpen(index);  // the virtual pad's own handle, to move it
    EXPECT_NE(j, nullptr) << SDL_GetError();
    handles.push_back(j);
    return j;
  }
  // One frame of the player: SDL's events, then the engine.
  void frame() {
    SDL_JoystickUpdate();
    devices->start_frame_events(engine->input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices->handle(e, engine->input());
    engine->frame(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  static void stick(SDL_Joystick* j, int axis_x, float x, float y) {
    // SDL's sticks read y downward: pushing up is negative.
    SDL_JoystickSetVirtualAxis(j, axis_x, static_cast<Sint16>(std::lround(x * 32767)));
    SDL_JoystickSetVirtualAxis(j, axis_x + 1, static_cast<Sint16>(std::lround(-y * 32767)));
  }
  // A component's field as the dump shows it ("Backhoe/Loader#FrontArrow", "armRot").
  nlohmann::json field(const char* component, const char* name) {
    Component* c = find_component_path(*engine, component);
    EXPECT_NE(c, nullptr) << component;
    if (!c) return {};
    const FieldInfo* f = c->type_info()->field(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->write(*c) : nlohmann::json();
  }

  std::unique_ptr<SdlInput> devices;
  std::unique_ptr<Engine> engine;
  std::vector<int> pads;
  std::vector<SDL_Joystick*> handles;
};

TEST_F(VirtualPad, SticksDriveTheLoadersJoystickAndTheAxesWithTheirMagnitude) {
  engine->load_scene_now("backhoe");
  SDL_Joystick* pad = plug();
  frames(2);
  EXPECT_EQ(devices->pads_open(), 1);
  const Input& in = engine->input();
  const float arm0 = field("Backhoe/Loader#FrontArrow", "armRot")[0];

  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0.5f, 0);
  frames(2);
  EXPECT_NEAR(in.joystick("dozer").x, 0.5f, 0.01f);
  EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 0.01f);  // kept, not snapped to a key's 1
  EXPECT_NEAR(in.axis("Vertical"), 0, 1e-6f);
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, -1);  // pulled back: the loader arm lowers
  frames(30);
  const float arm1 = field("Backhoe/Loader#FrontArrow", "armRot")[0];
  EXPECT_GT(arm1, arm0);  // the loader lowers its arm with the stick pulled back

  // The right stick is not the loader's: it leaves the joystick where the left one put it.
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, 0);
  stick(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0, 1);
  frames(2);
  EXPECT_EQ(in.joystick("dozer"), Vec2(0, 0));
  EXPECT_NEAR(in.axis_raw("Vertical"), 0, 1e-6f);
}

TEST_F(VirtualPad, TheCranesSticksLuffAndTelescopeAndItsButtonsPressTheSceneKeys) {
  engine->load_scene_now("insaat");
  // The player chooses the crane first (both vehicles stand still until then).
  engine->find_path("SiteMenu")->get<MenuSceneSym>()->OnClick_Crane_Compact();
  plug();  // a second pad, never touched: the first one used is the one read
  SDL_Joystick* pad = plug();
  frames(2);
  EXPECT_EQ(devices->pads_open(), 2);
  const Input& in = engine->input();
  EXPECT_FALSE(in.pad_connected());

  // A holds P, the power key, for as long as it is held.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  frame();
  EXPECT_TRUE(in.key(keys::named("P")));
  EXPECT_TRUE(in.pad_in_use());
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  frame();
  EXPECT_FALSE(in.key(keys::named("P")));
  EXPECT_EQ(field("#OrvCompactCrane", "onCraneCom_Bool"), true);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);  // H: the hook released
  frame();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 0);
  frames(5);

  // The left stick up raises the boom through "vincana".
  const float boom0 = field("#OrvCompactCrane", "arrowUp_Float");
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, 1);
  frames(30);
  EXPECT_NEAR(in.joystick("vincana").y, 1, 0.01f);
  EXPECT_GT(field("#OrvCompactCrane", "arrowUp_Float").get<float>(), boom0);
  // Half way: the joystick reads half.
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, 0.5f);
  frame();
  EXPECT_NEAR(in.joystick("vincana").y, 0.5f, 0.01f);
  // Let go: the joystick is let go too, and the boom stays.
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, 0);
  frame();
  EXPECT_EQ(in.joystick("vincana"), Vec2(0, 0));
  const float boom1 = field("#OrvCompactCrane", "arrowUp_Float");
  frames(10);
  EXPECT_EQ(field("#OrvCompactCrane", "arrowUp_Float").get<float>(), boom1);

  // Reading a moving pad and its buttons allocates nothing once the scene runs steadily.
  frames(60);
  const bench::AllocationCount before = bench::allocations();
  for (int i = 0; i < 20; ++i) {
    stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0.02f * static_cast<float>(i), 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, i % 2 == 0);
    SDL_JoystickUpdate();
    devices->start_frame_events(engine->input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices->handle(e, engine->input());
    engine->input().begin_frame(kDt);
  }
  EXPECT_EQ(bench::allocations() - before, 0u);
  stick(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
  frames(2);

  // The right stick pulled telescopes out through "vincyan".
  const nlohmann::json reach0 = field("#OrvCompactCrane", "endPos1");
  stick(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0, -1);
  frames(30);
  EXPECT_NEAR(in.joystick("vincyan").y, -1, 0.01f);
  EXPECT_EQ(in.joystick("vincana"), Vec2(0, 0));
  EXPECT_NE(field("#OrvCompactCrane", "endPos1"), reach0);

  // Start opens the exit panel as Escape does; unplugged, the pad lets everything go.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  frame();
  EXPECT_TRUE(in.key(keys::named("Escape")));
  SDL_JoystickDetachVirtual(pads.back());
  pads.back() = -1;
  frames(2);
  EXPECT_FALSE(in.pad_connected());
  EXPECT_FALSE(in.key(keys::named("Escape")));
  EXPECT_EQ(in.joystick("vincyan"), Vec2(0, 0));
  EXPECT_EQ(devices->pads_open(), 1);
}

TEST_F(VirtualPad, HalfWayOnTheLeftStickGivesTheTruckHalfItsTorqueAndSteer) {
  engine->load_scene_now("yard");
  SDL_Joystick* pad = plug();
  frames(2);
  auto* truck = engine->find_path("Truck")->get<OrvTruckController>();
  ASSERT_NE(truck, nullptr);
  ASSERT_TRUE(truck->active_and_enabled());
  const Wheel& rear = *truck->wheelColBL1;
  const Wheel& front = *truck->wheelColFL;
  struct Case {
    float x, y;
  };
  // Full and half deflection forward, then half to the right (steer) and half back.
  for (const Case c : {Case{0, 1}, Case{0, 0.5f}, Case{0.5f, 0}, Case{0, -0.5f}}) {
    SCOPED_TRACE(testing::Message() << "stick " << c.x << ", " << c.y);
    stick(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x, c.y);
    frames(2);
    EXPECT_NEAR(rear.motor_torque, truck->motor * c.y, 0.01f * truck->motor);
    EXPECT_NEAR(front.steer_angle, truck->steer * c.x, 0.01f * truck->steer);
  }
}

TEST_F(VirtualPad, ButtonsPressTheScenesOnScreenButtonsAndAShortTapIsNotLost) {
  engine->load_scene_now("excavator");
  SDL_Joystick* pad = plug();
  frames(2);
  auto* ex = engine->find_path("Excavator")->get<ExcavatorScript>();
  auto* dig = engine->find_path("Canvas/Dig")->get<UiButton>();
  // The right stick's click holds "Dig" as a finger would: its press, then its release.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1);
  frame();
  EXPECT_TRUE(dig->held());
  EXPECT_TRUE(ex->anakolonindir);
  frames(3);
  EXPECT_TRUE(ex->anakolonindir);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0);
  frame();
  EXPECT_FALSE(dig->held());
  EXPECT_FALSE(ex->anakolonindir);
  // Held while the button could not be touched: it is not pressed once it can be.
  dig->interactable = false;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1);
  frame();
  dig->interactable = true;
  frames(2);
  EXPECT_FALSE(dig->held());
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0);
  frame();

  // Pressed and let go between two frames: the frame still sees it down, the next one up.
  const Input& in = engine->input();
  const Key tab = keys::named("Tab");  // the excavator's A
  ASSERT_TRUE(ex->InDriveMode);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  frame();
  EXPECT_TRUE(in.key_down(tab));
  EXPECT_TRUE(in.pad_button_down(SDL_CONTROLLER_BUTTON_A));
  frame();
  EXPECT_TRUE(in.key_up(tab));
  EXPECT_FALSE(in.pad_button(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(ex->InDriveMode);  // the tap switched the mode
  frames(2);
  EXPECT_FALSE(ex->InDriveMode);  // once

  // A tap on the yard's "Carrier" button clicks it: the carrier takes the input.
  engine->load_scene_now("yard");
  frames(2);
  auto* carrier = engine->find_path("Carrier")->get<OrvCompactCar>();
  ASSERT_FALSE(carrier->enabled());
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
  frames(2);
  EXPECT_TRUE(carrier->enabled());
}

}  // namespace
}  // namespace gw
