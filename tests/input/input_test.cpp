/*
 * Checks player input at two levels: Input fed directly, and timeline text that is parsed,
 * name-checked and played into an engine. Changes to Input show only after the next begin_frame,
 * so the tests set state first, step one frame and then read it. A timeline can be refused in
 * three places: parse rejects bad syntax and ranges, check_names rejects unknown types, operations
 * and unsuitable arguments, and the player reports a missing widget while running. The Dial
 * component and its registration serve the tests of calls by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "game/register_all.h"

namespace gw {
namespace {

// A tenth of a second per frame keeps the axis sums easy: at 3 per second an axis moves 0.3 a
// frame.
constexpr float kDt = 0.1f;

// The down and up edges each last a single begin_frame, while key() stays true for as long as the
// key is held.
TEST(Keys, EdgesAndOneFrameTaps) {
  Input in;
  Key w = keys::named("W");
  in.set_key(w, true);
  in.begin_frame(kDt);
  EXPECT_TRUE(in.key(w) && in.key_down(w) && !in.key_up(w));
  in.begin_frame(kDt);
  EXPECT_TRUE(in.key(w) && !in.key_down(w));
  in.set_key(w, false);
  in.begin_frame(kDt);
  EXPECT_TRUE(!in.key(w) && in.key_up(w));

  Key tab = keys::named("Tab");
  // No set_key(tab, false) is needed: the following begin_frame lets the key go by itself and
  // gives the up edge.
  in.press_key_for_one_frame(tab);
  in.begin_frame(kDt);
  EXPECT_TRUE(in.key_down(tab));
  in.begin_frame(kDt);
  EXPECT_TRUE(in.key_up(tab) && !in.key(tab));
  EXPECT_FALSE(key_from_name("Hyper").has_value());
  EXPECT_EQ(key_name(keys::named("KeypadMultiply")), "KeypadMultiply");
}

TEST(Axes, RampTowardThePressedDirectionAndSnapOnReversal) {
  Input in;
  Key w = keys::named("W"), s = keys::named("S");
  in.set_key(w, true);
  // The fourth step would reach 1.2 but is held at 1.0, and the fifth shows that it stays there.
  float expected[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};  // 3 per second
  for (float e : expected) {
    in.begin_frame(kDt);
    EXPECT_NEAR(in.axis("Vertical"), e, 1e-5f);
  }
  // Both changes fall before the same begin_frame, so the axis goes straight from W to S with no
  // idle frame between. Without the snap it would read 1.0 - 0.3 = 0.7 instead of -0.3.
  in.set_key(w, false);
  in.set_key(s, true);
  in.begin_frame(kDt);
  EXPECT_NEAR(in.axis("Vertical"), -0.3f, 1e-5f);  // snapped to 0, then toward -1
  in.set_key(s, false);
  in.begin_frame(kDt);
  EXPECT_NEAR(in.axis("Vertical"), 0.0f, 1e-5f);
  // A held axis takes the given value in the first frame, with no key pressed.
  in.hold_axis("Horizontal", 0.5f);
  in.begin_frame(kDt);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.5f);
  in.add_mouse_motion(Vec2(4, -2));
  in.begin_frame(kDt);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 4);
  in.begin_frame(kDt);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0);  // deltas last one frame
  EXPECT_EQ(in.joystick("nobody"), Vec2(0, 0));
}

// Each begin_frame turns the reported events into one phase per touch. Moving from x 10 to 15
// gives a delta of 5, and a frame without an event makes the touch Stationary. An ended touch
// stays listed for one frame so that its end can be seen, and is dropped in the next.
TEST(Touches, BeginMoveEndPhases) {
  Input in;
  in.touch(1, TouchPhase::Began, Vec2(10, 10));
  in.begin_frame(kDt);
  ASSERT_EQ(in.touch_count(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.touch(1, TouchPhase::Moved, Vec2(15, 10));
  in.begin_frame(kDt);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.touches()[0].delta, Vec2(5, 0));
  in.begin_frame(kDt);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.touch(1, TouchPhase::Ended, Vec2(15, 10));
  in.begin_frame(kDt);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.begin_frame(kDt);
  EXPECT_EQ(in.touch_count(), 0u);
}

TEST(Timelines, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    // Matched as a part of the message, so a case may give only its beginning; the number after
    // the file name counts lines from 1.
    const char* expected;
  } cases[] = {
      {"0 key down W\nx key up W", "t.txt:2: expected a time in seconds"},
      {"1 fly away", "t.txt:1: unknown verb \"fly\""},
      {"1 key down Hyper", "t.txt:1: unknown key \"Hyper\""},
      {"1 axis Vertical 2", "t.txt:1: value 2 is out of range"},
      {"1 axis Vertical nan", "t.txt:1: expected a number"},
      {"1 joystick dozer 0", "t.txt:1: usage: TIME joystick"},
      {"1 button A/B push", "t.txt:1: expected press, release or click"},
      {"1 call A/B.op", "t.txt:1: expected PATH#Type.operation"},
      {"1 mouse down 5", "t.txt:1: value 5 is out of range"},
      {"1 enable A maybe", "t.txt:1: expected on or off"},
      {"1 touch 0 tap 1 1", "t.txt:1: expected begin, move or end"},
      {"-1 key tap W", "t.txt:1: expected a time"},
      {"inf key tap W", "t.txt:1: expected a time"},
      {"1e300 key tap W", "t.txt:1: expected a time in seconds (0 to 86400)"},
      {"1 call \"A/B#T.op", "t.txt:1: unclosed quote"},
      {"1 slider A 2e6", "t.txt:1: value 2e6 is out of range -1e+06..1e+06"},
      {"1 mouse at -1 0", "t.txt:1: value -1 is out of range 0..16384"},
  };
  for (const auto& c : cases) {
    try {
      Timeline::parse(c.text, "t.txt");
      // Reached only if parse did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TimelineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // Needed before check_names: with MainUtility unregistered, the first line would be refused for
  // its type and the unknown operation would go untested. Both lines get through parse, which does
  // not look names up.
  register_game_types();
  Timeline unknown_op = Timeline::parse("1 call A#MainUtility.fly", "t.txt");
  EXPECT_THROW(unknown_op.check_names(), TimelineError);
  Timeline unknown_type = Timeline::parse("1 enable A#Nope off", "t.txt");
  EXPECT_THROW(unknown_type.check_names(), TimelineError);
}

// A component with an operation of every argument kind.
class Dial : public Component {
 public:
  int pokes = 0, gear = 0;
  float level = 0;
  bool lit = false;
  std::string label;
  void poke() { ++pokes; }
  void set_gear(int g) { gear = g; }
  void set_level(float v) { level = v; }
  void set_lit(bool b) { lit = b; }
  void set_label(const std::string& text) { label = text; }
  // The strings given here are the names a timeline writes after the dot in "call D#Dial.poke".
  static void describe(TypeBuilder<Dial>& t) {
    t.op("poke", &Dial::poke)
        .op("set_gear", &Dial::set_gear)
        .op("set_level", &Dial::set_level)
        .op("set_lit", &Dial::set_lit)
        .op("set_label", &Dial::set_label);
  }
};

struct DialRegistered {
  DialRegistered() { registry().add<Dial>("Dial"); }
};
// Constructed during static initialisation, so "Dial" is registered before a test looks it up.
const DialRegistered dial_registered;

TEST(Timelines, CallArgumentsMustSuitTheOperationBeforeTheRun) {
  struct Case {
    const char* line;
    const char* expected;  // nullptr: accepted
  } cases[] = {
      {"1 call D#Dial.set_gear 2.5",
       "t.txt:1: operation \"set_gear\" takes a whole number, got \"2.5\""},
      {"1 call D#Dial.set_level fast", "takes a number, got \"fast\""},
      {"1 call D#Dial.set_level -inf", "takes a number, got \"-inf\""},
      {"1 call D#Dial.set_lit 7", "takes true or false, got \"7\""},
      {"1 call D#Dial.poke 1", "takes no argument"},
      {"1 call D#Dial.set_level", "needs an argument"},
      {"1 call D#Dial.set_level 3", nullptr},
      {"1 call D#Dial.set_label 42", nullptr},
      {"1 call D#Dial.set_lit false", nullptr},
  };
  for (const auto& c : cases) {
    // Outside the try on purpose: these lines must parse, and an argument of the wrong kind is
    // refused only by check_names.
    Timeline t = Timeline::parse(c.line, "t.txt");
    try {
      t.check_names();
      EXPECT_EQ(c.expected, nullptr) << "accepted: " << c.line;
    } catch (const TimelineError& e) {
      // Must stop the test here, since find below cannot be given a null pointer.
      ASSERT_NE(c.expected, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(Timelines, CallsReachComponentsAddedByCode) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  auto* dial = s.create_node("D")->add<Dial>();  // made in code: no type info of its own
  // "#Dial" with no path before it finds the component by type alone. All five calls are due at
  // time 0, so one frame runs them.
  Timeline t = Timeline::parse(
      "0 call D#Dial.poke\n0 call #Dial.set_gear 3\n0 call D#Dial.set_level 0.5\n"
      "0 call D#Dial.set_lit true\n0 call D#Dial.set_label 42\n",
      "t.txt");
  t.check_names();
  // The timeline is moved into the player, so check_names has to come first.
  TimelinePlayer player(std::move(t));
  player.install(engine);
  engine.frame(1.0 / 60);
  EXPECT_EQ(player.failed(), "");
  EXPECT_EQ(dial->pokes, 1);
  EXPECT_EQ(dial->gear, 3);
  EXPECT_FLOAT_EQ(dial->level, 0.5f);
  EXPECT_TRUE(dial->lit);
  EXPECT_EQ(dial->label, "42");  // text operations get the argument as written
}

TEST(Timelines, CommentsPathsWithTypesAndOrder) {
  Timeline t = Timeline::parse(
      "# a comment\n"
      "2.0 key up W   # trailing comment\n"
      "0.5 key down W\n"
      "1.0 enable #MainUtility off\n"
      "1.0 call \"insaat 1/Crane#MainUtility.x\"\n",
      "t.txt");
  // Five lines give four events, as the comment line makes none. The two at 1.0 keep their written
  // order, enable before call. A # directly before a type name belongs to the name, and quotes
  // allow the space in "insaat 1".
  ASSERT_EQ(t.events().size(), 4u);
  EXPECT_EQ(t.events()[0].verb, TimelineVerb::KeyDown);  // sorted by time
  EXPECT_EQ(t.events()[1].name, "#MainUtility");
  EXPECT_EQ(t.events()[2].name, "insaat 1/Crane#MainUtility.x");
  EXPECT_DOUBLE_EQ(t.end_time(), 2.0);
}

TEST(Timelines, PlayerAppliesEventsWhenTheirTimeComes) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  auto* canvas = s.create_node("Canvas");
  canvas->add<UiCanvas>();
  auto* button = s.create_node("Up", canvas)->add<UiButton>();
  // The missing widget on the third line passes parse and matters only when its event comes due.
  // Frames of 0.05 s put the key in the first frame, the click in the second and the bad press in
  // the fourth.
  TimelinePlayer player(
      Timeline::parse("0.05 key down W\n0.1 button Canvas/Up click\n"
                      "0.2 button Canvas/Nope press\n",
                      "t.txt"));
  player.install(engine);
  Key w = keys::named("W");
  engine.frame(0.05f);
  EXPECT_TRUE(engine.input().key_down(w));
  engine.frame(0.05f);
  EXPECT_TRUE(button->held());
  engine.frame(0.05f);
  EXPECT_FALSE(button->held());  // a click releases the next frame
  engine.frame(0.05f);
  EXPECT_NE(player.failed().find("t.txt:3: no such widget at \"Canvas/Nope\""), std::string::npos)
      << player.failed();
  // A failed event also asks the engine to quit, besides leaving its message in failed().
  EXPECT_TRUE(engine.services().quit_requested());
}

}  // namespace
}  // namespace gw
