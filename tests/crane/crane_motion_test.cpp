// The compact crane's motions: the joystick dead zones, slewing by key and by flag with the dial,
// the telescope's section order and pulleys, the reach reading, the cabin arm and carriage, the
// boom and its gauge, and a crane whose scene references are all missing.
#include <cmath>
#include <vector>

#include "tests/crane/crane_rig.h"

namespace gw::test {
namespace {

TEST(CraneMotion, joystick_dead_zones_are_strict_and_a_resting_stick_leaves_the_pitch) {
  struct Case {
    const char* stick;
    Vec2 value;
    float slew, boom, section1;  // after the step of the frame following the read
  };
  const std::vector<Case> cases = {
      {"vincana", {0.3f, 0.3f}, 0, 0, 0}, {"vincana", {-0.3f, -0.3f}, 0, 0, 0},
      {"vincana", {0.31f, 0}, 1, 0, 0},   {"vincana", {-0.31f, 0}, -1, 0, 0},
      {"vincana", {0, 0.31f}, 0, 1, 0},   {"vincyan", {0, 0.5f}, 0, 0, 0},
      {"vincyan", {0, -0.5f}, 0, 0, 0},   {"vincyan", {0, -0.51f}, 0, 0, 0.1f},
      {"vincyan", {0.9f, 0}, 0, 0, 0},  // the crane reads only its vertical axis
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stick << " " << c.value.x << ", " << c.value.y);
    CraneRig r;
    r.release_hook();
    r.set(*r.crane, "arrowUp_Float", 1);  // room to go down as well as up
    r.stick(c.stick, c.value);
    r.frame();  // read into the flags
    r.frame();  // one step
    EXPECT_NEAR(r.slew(), c.slew, 1e-4f);
    EXPECT_NEAR(r.crane->arrowUp_Float, 1 + c.boom, 1e-5f);
    EXPECT_NEAR(r.arrow[0]->local_position().z, c.section1, 1e-6f);
    const bool moved = c.slew != 0 || c.boom != 0 || c.section1 != 0;
    EXPECT_EQ(r.sound->pitch != 1.0f, moved);
  }
}

TEST(CraneMotion, a_held_button_moves_its_part_every_frame_until_released) {
  struct Case {
    const char* name;
    void (OrvCompactCrane::*press)();
    void (OrvCompactCrane::*release)();
    float start;   // the part's value before the press
    float change;  // after 20 frames (2 s) held
  };
  const std::vector<Case> cases = {
      {"slew positive", &OrvCompactCrane::butongovdesag, &OrvCompactCrane::butongovdesagdur, 0, 20},
      {"slew negative", &OrvCompactCrane::butongovdesol, &OrvCompactCrane::butongovdesoldur, 0,
       -20},
      {"boom up", &OrvCompactCrane::butonanakolkaldir, &OrvCompactCrane::butonanakolkaldirdur, 0,
       20},
      {"boom down", &OrvCompactCrane::butonanakolindir, &OrvCompactCrane::butonanakolindirdur, 30,
       -20},
      {"extend", &OrvCompactCrane::butonkoluzat, &OrvCompactCrane::butonkoluzatdur, 0, 2},
      {"retract", &OrvCompactCrane::butonkolkisalt, &OrvCompactCrane::butonkolkisaltdur, 5, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CraneRig r;
    r.release_hook();
    r.crane->maxValuearrowUp = 90;
    r.crane->minArrow1 = Vec3(0, 0, 5);  // room for 2 s of section 1 alone
    const bool boom = c.press == &OrvCompactCrane::butonanakolkaldir ||
                      c.press == &OrvCompactCrane::butonanakolindir;
    const bool telescope =
        c.press == &OrvCompactCrane::butonkoluzat || c.press == &OrvCompactCrane::butonkolkisalt;
    auto value = [&] {
      return boom ? r.crane->arrowUp_Float : telescope ? r.arrow[0]->local_position().z : r.slew();
    };
    if (boom) r.crane->arrowUp_Float = c.start;
    if (telescope) r.arrow[0]->set_local_position(Vec3(0, 0, c.start));
    (r.crane->*c.press)();
    r.frames(20);
    EXPECT_NEAR(value(), c.start + c.change, 1e-3f);
    (r.crane->*c.release)();
    r.frames(5);
    EXPECT_NEAR(value(), c.start + c.change, 1e-3f);
  }
}

TEST(CraneMotion, a_joystick_in_use_overrides_the_buttons_and_its_let_go_clears_their_flags) {
  CraneRig r;
  r.crane->butongovdesag();
  r.stick("vincana", Vec2(-0.8f, 0));
  r.frame();  // the button's step, then the stick takes the flags
  EXPECT_NEAR(r.slew(), 1, 1e-4f);
  r.frames(3);
  EXPECT_NEAR(r.slew(), -2, 1e-4f);
  r.stick("vincana", Vec2(0, 0));
  r.frame();  // the stick's last step, then its flags are cleared
  r.frames(3);
  EXPECT_NEAR(r.slew(), -3, 1e-4f);
  EXPECT_FALSE(r.crane->govdesag);
  EXPECT_FALSE(r.crane->govdesol);
  // A finger resting on the stick inside its dead zone still holds it: the buttons wait.
  r.engine->input().joystick_slot("vincana").holders = 1;
  r.crane->butongovdesag();
  r.crane->butonanakolindir();
  r.set(*r.crane, "arrowUp_Float", 2);
  r.frames(3);
  EXPECT_NEAR(r.slew(), -2, 1e-4f);  // the press before the first read still steps once
  EXPECT_NEAR(r.crane->arrowUp_Float, 1, 1e-5f);
  r.engine->input().joystick_slot("vincana").holders = 0;
  // The telescope flags answer to "vincyan" alone, past 0.5: the slew stick leaves them.
  r.release_hook();
  r.crane->butonkoluzat();
  r.stick("vincana", Vec2(0.9f, 0.9f));
  r.stick("vincyan", Vec2(0.9f, 0.5f));
  r.frames(2);
  EXPECT_NEAR(r.arrow[0]->local_position().z, 0.2f, 1e-6f);
}

TEST(CraneMotion, the_flag_steps_ignore_power_and_cabin_and_raising_or_telescoping_needs_the_hook) {
  CraneRig r;  // off, cabin down, hook stowed
  r.crane->butongovdesag();
  r.frames(3);
  r.crane->butongovdesagdur();
  EXPECT_NEAR(r.slew(), 3, 1e-4f);  // positive: turns +Z toward +X
  EXPECT_NEAR(r.crane_float("rotationImage"), -3, 1e-5f);
  EXPECT_EQ(r.lamp_r->color, kGreen);
  r.crane->butongovdesol();
  r.frame();
  r.crane->butongovdesoldur();
  EXPECT_NEAR(r.slew(), 2, 1e-4f);
  EXPECT_NEAR(r.crane_float("rotationImage"), -2, 1e-5f);
  EXPECT_EQ(r.lamp_r->color, kGreen);  // the flag steps never set it back to orange
  // Lowering by button needs nothing; raising and telescoping need the hook released.
  r.set(*r.crane, "arrowUp_Float", 2);
  r.crane->butonanakolindir();
  r.frame();
  r.crane->butonanakolindirdur();
  EXPECT_NEAR(r.crane->arrowUp_Float, 1, 1e-5f);
  r.crane->butonanakolkaldir();
  r.crane->butonkoluzat();
  r.frame();
  EXPECT_NEAR(r.crane->arrowUp_Float, 1, 1e-5f);
  EXPECT_EQ(r.arrow[0]->local_position().z, 0);
  r.release_hook();
  r.frame();
  EXPECT_NEAR(r.crane->arrowUp_Float, 2, 1e-5f);
  EXPECT_NEAR(r.arrow[0]->local_position().z, 0.1f, 1e-6f);
}

TEST(CraneMotion, slewing_by_key_needs_power_the_cabin_above_9_35_and_the_hook_released) {
  struct Case {
    bool powered;
    float cabin;
    bool hook_released;
    const char* key;
    float slew;  // after one frame
  };
  const std::vector<Case> cases = {
      {true, 9.36f, true, "RightArrow", 1}, {true, 9.36f, true, "LeftArrow", -1},
      {true, 9.35f, true, "RightArrow", 0}, {false, 10, true, "RightArrow", 0},
      {true, 10, false, "RightArrow", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.powered << " " << c.cabin << " " << c.hook_released << " " << c.key);
    CraneRig r;
    if (c.powered) r.power_on();
    if (c.hook_released) r.release_hook();
    r.set(*r.crane, "arrow_FloatCabin", c.cabin);
    r.hold("Z");
    r.hold(c.key);
    r.frame();
    EXPECT_NEAR(r.slew(), c.slew, 1e-4f);
    EXPECT_NEAR(r.crane_float("rotationImage"), -c.slew, 1e-5f);
    EXPECT_EQ(r.lamp_r->color, c.slew != 0 ? kGreen : Color{});
    r.release(c.key);
    r.frame();
    EXPECT_EQ(r.lamp_r->color, kOrange);  // a released slew key turns the lamp orange
  }
}

TEST(CraneMotion, the_slew_dial_turns_with_the_angle_and_reads_center_near_whole_turns) {
  struct Case {
    float angle;
    const char* text;
  };
  const std::vector<Case> cases = {{0, "CENTER"},   {1.0f, "CENTER"}, {1.2f, "NO"}, {-1.2f, "NO"},
                                   {360, "CENTER"}, {-359, "CENTER"}, {180, "NO"},  {90, "NO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CraneRig r;  // the dial follows whether powered or not
    r.set(*r.crane, "rotationImage", c.angle);
    r.frame();
    EXPECT_EQ(r.slew_text->text, c.text);
    const float turn = std::remainder(r.dial->screen_angle() - c.angle, 360.0f);
    EXPECT_NEAR(turn, 0, 1e-3f) << "the dial is turned counter-clockwise by the angle";
    EXPECT_NEAR(r.state(*r.dial, "screen_angle").get<float>(), r.dial->screen_angle(), 1e-3f);
  }
}

TEST(CraneMotion, telescoping_moves_the_sections_one_after_the_other_in_both_directions) {
  CraneRig r;
  r.power_on();
  r.release_hook();
  r.hold("X");
  r.hold("UpArrow");
  // Extending from fully retracted: section 1 alone for three frames, then section 2 starts in
  // the frame after section 1's recorded position equals its end, and so on.
  std::vector<std::vector<float>> seen;
  for (int i = 0; i < 14; ++i) {
    r.frame();
    seen.push_back({r.arrow[0]->local_position().z, r.arrow[1]->local_position().z,
                    r.arrow[2]->local_position().z, r.arrow[3]->local_position().z});
  }
  auto near = [](const std::vector<float>& a, std::vector<float> b) {
    for (int i = 0; i < 4; ++i)
      if (std::abs(a[i] - b[i]) > 1e-6f) return false;
    return true;
  };
  EXPECT_TRUE(near(seen[0], {0.1f, 0, 0, 0}));
  EXPECT_TRUE(near(seen[2], {0.3f, 0, 0, 0}));
  EXPECT_TRUE(near(seen[3], {0.3f, 0.1f, 0, 0}));
  EXPECT_TRUE(near(seen[6], {0.3f, 0.3f, 0.1f, 0}));
  EXPECT_TRUE(near(seen[11], {0.3f, 0.3f, 0.3f, 0.3f}));
  EXPECT_TRUE(near(seen[13], {0.3f, 0.3f, 0.3f, 0.3f}));  // stopped at the ends
  EXPECT_EQ(r.lamp_f->color, kGreen);
  r.release("UpArrow");
  r.frame();
  EXPECT_EQ(r.lamp_f->color, kOrange);
  // Retracting: section 1 first again.
  r.hold("DownArrow");
  r.frame();
  EXPECT_NEAR(r.arrow[0]->local_position().z, 0.2f, 1e-6f);
  EXPECT_NEAR(r.arrow[1]->local_position().z, 0.3f, 1e-6f);
  r.frames(3);
  EXPECT_EQ(r.arrow[0]->local_position().z, 0);
  EXPECT_NEAR(r.arrow[1]->local_position().z, 0.2f, 1e-6f);
  EXPECT_NEAR(r.arrow[3]->local_position().z, 0.3f, 1e-6f);
}

TEST(CraneMotion, telescoping_by_key_needs_power_and_the_hook_and_keeps_the_reading_when_off) {
  CraneRig r;
  r.release_hook();
  r.hold("X");
  r.hold("UpArrow");
  r.frame();
  EXPECT_EQ(r.arrow[0]->local_position().z, 0) << "off";
  r.check2->set_local_position(Vec3(0, 0, 1));
  r.frame();
  EXPECT_EQ(r.crane->disArrowInt, 0) << "the reading is not refreshed while off";
  r.power_on();
  r.hook->get<RigidBody>()->set_enabled(false);  // a body that is there counts, on or off
  r.frame();
  EXPECT_NEAR(r.arrow[0]->local_position().z, 0.1f, 1e-6f);
  EXPECT_EQ(r.crane->disArrowInt, 3);  // 3.6 x (1 + 0.1)
  EXPECT_EQ(r.reach_text->text, "3");
}

TEST(CraneMotion, the_reach_reading_is_3_6_times_the_distance_truncated) {
  struct Case {
    float distance;
    int reading;
  };
  const std::vector<Case> cases = {{0, 0}, {0.27f, 0}, {0.28f, 1}, {1, 3}, {31.4f, 113}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    CraneRig r;
    r.power_on();
    r.check2->set_position(r.check1->position() + Vec3(0, c.distance, 0));
    r.frame();
    EXPECT_EQ(r.crane->disArrowInt, c.reading);
    EXPECT_EQ(r.reach_text->text, std::to_string(c.reading));
  }
}

TEST(CraneMotion, the_pulleys_turn_with_the_telescope_except_at_the_stop_reading_or_winding) {
  struct Case {
    const char* key;
    float reach;  // distance of the two reach points
    bool winding;
    float turn1;  // pulley 1 about its x axis after one frame; pulley 2 turns the other way
  };
  const std::vector<Case> cases = {
      {"UpArrow", 1, false, 10},       {"DownArrow", 1, false, -10},
      {"UpArrow", 0.2f, false, 0},     // extending with a reading of 0
      {"DownArrow", 31.4f, false, 0},  // retracting with a reading of 113
      {"DownArrow", 0.2f, false, -10}, {"UpArrow", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.reach << " " << c.winding);
    CraneRig r;
    r.power_on();
    r.release_hook();
    r.crane->rotCable2_Bool = c.winding;
    r.check2->set_position(r.check1->position() + Vec3(c.reach, 0, 0));
    r.frame();  // the reading of the previous frame decides
    r.set(*r.crane, "endPos1", {0, 0, 0.3});
    r.hold("X");
    r.hold(c.key);
    r.frame();
    const Vec3 a1 = euler_angles(r.cable1->local_rotation());
    const Vec3 a2 = euler_angles(r.cable2->local_rotation());
    EXPECT_NEAR(std::remainder(a1.x - c.turn1, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(a2.x + c.turn1, 360.0f), 0, 1e-3f);
    EXPECT_EQ(r.lamp_f->color, kGreen);  // green and a pitch nudge whether they turned or not
    EXPECT_GT(r.sound->pitch, 1.0f);
  }
}

TEST(CraneMotion, the_cabin_arm_keeps_the_cabin_level_and_its_lower_limit_follows_the_carriage) {
  CraneRig r;
  r.power_on();
  r.hold("V");
  r.hold("UpArrow");
  r.frames(3);
  EXPECT_NEAR(r.crane_float("arrow_FloatCabin"), 3, 1e-5f);
  EXPECT_NEAR(CraneRig::elevation(*r.cabin_arm), 3, 1e-4f);  // about -x: the arm's front rises
  EXPECT_LT(rotation_gap(r.cabin->rotation(), r.rot_crane->rotation()), 1e-7f);  // level
  r.frames(20);
  EXPECT_NEAR(r.crane_float("arrow_FloatCabin"), 12, 1e-5f);  // the upper limit
  r.release("UpArrow");
  // Carriage out (z 3): the arm goes down to 0. At z 2.61 the limit is 7, at 2.62 it is 0.
  struct Case {
    float carriage_z;
    float lowest;
  };
  for (const Case& c : {Case{3, 0}, Case{2.62f, 0}, Case{2.61f, 7}}) {
    SCOPED_TRACE(c.carriage_z);
    r.set(*r.crane, "arrow_FloatCabin", 12);
    r.carriage->set_local_position(Vec3(0, 0, c.carriage_z));
    r.frame();  // the new limit is taken at the end of this frame
    r.hold("DownArrow");
    r.frames(20);
    r.release("DownArrow");
    EXPECT_NEAR(r.crane_float("arrow_FloatCabin"), c.lowest, 1e-5f);
  }
  // An angle already below a new limit stays until a cabin key is used.
  r.carriage->set_local_position(Vec3(0, 0, 2));
  r.frames(2);
  EXPECT_NEAR(r.crane_float("arrow_FloatCabin"), 7, 1e-5f);
  r.set(*r.crane, "arrow_FloatCabin", 0);
  r.frame();
  EXPECT_EQ(r.crane_float("arrow_FloatCabin"), 0);
  r.hold("DownArrow");
  r.frame();
  EXPECT_EQ(r.crane_float("arrow_FloatCabin"), 7);
}

TEST(CraneMotion, the_cabin_slide_needs_power_and_the_cabin_above_6_33) {
  struct Case {
    bool powered;
    float cabin;
    const char* key;
    float z;  // carriage local z after one frame (starts at 3, AF_min 3, AF_max 2.25)
  };
  const std::vector<Case> cases = {{true, 6.34f, "DownArrow", 2.9f},
                                   {true, 6.33f, "DownArrow", 3},
                                   {false, 10, "DownArrow", 3},
                                   {true, 10, "UpArrow", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.powered << " " << c.cabin << " " << c.key);
    CraneRig r;
    if (c.powered) r.power_on();
    r.set(*r.crane, "arrow_FloatCabin", c.cabin);
    r.hold("B");
    r.hold(c.key);
    r.frame();
    EXPECT_NEAR(r.carriage->local_position().z, c.z, 1e-6f);
  }
  CraneRig r;
  r.power_on();
  r.set(*r.crane, "arrow_FloatCabin", 10);
  r.hold("B");
  r.hold("DownArrow");
  r.frames(10);
  EXPECT_EQ(r.carriage->local_position(), Vec3(0, 0, 2.25f));  // lands exactly on AF_max
}

TEST(CraneMotion, the_boom_rises_only_with_the_hook_released_and_stops_at_its_limits) {
  CraneRig r;
  r.power_on();
  r.hold("C");
  r.hold("UpArrow");
  r.frame();
  EXPECT_EQ(r.crane->arrowUp_Float, 0) << "the stowed hook refuses raising";
  r.release_hook();
  r.frames(2);
  EXPECT_NEAR(r.crane->arrowUp_Float, 2, 1e-5f);
  EXPECT_NEAR(CraneRig::elevation(*r.boom), 2, 1e-4f);  // about -x: the boom's front rises
  EXPECT_NEAR(r.crane->displayArrow, 4, 1e-5f);
  EXPECT_NEAR(r.needle->screen_angle(), 4, 1e-3f);
  EXPECT_EQ(r.lamp_u->color, kGreen);
  r.frames(5);
  EXPECT_NEAR(r.crane->arrowUp_Float, 3, 1e-5f);  // the angle stops at its limit
  EXPECT_NEAR(r.crane->displayArrow, 14, 1e-4f);  // the gauge runs on at its own rate
  r.release("UpArrow");
  r.frame();
  EXPECT_EQ(r.lamp_u->color, kOrange);
  // Lowering needs no hook; the gauge never leaves 0..110, also while off.
  r.engine->destroy_now(*r.hook->get<RigidBody>());
  r.hold("DownArrow");
  r.frames(10);
  EXPECT_EQ(r.crane->arrowUp_Float, 0);
  EXPECT_EQ(r.crane->displayArrow, 0);
  r.release("DownArrow");
  r.crane->sistemgel();
  r.crane->displayArrow = 150;
  r.frame();
  EXPECT_EQ(r.crane->displayArrow, 110);
  r.crane->displayArrow = -5;
  r.frame();
  EXPECT_EQ(r.crane->displayArrow, 0);
}

TEST(CraneMotion, a_crane_without_scene_references_skips_what_it_cannot_reach) {
  CraneRig r;
  Node* bare = r.node("Bare");
  auto* c = bare->add<OrvCompactCrane>();
  c->startCrane = keys::named("P");
  c->aBRot = keys::named("Z");
  c->leftRotKey = keys::named("RightArrow");
  c->aBKeyArrowFor = keys::named("X");
  c->forArrowKey = keys::named("UpArrow");
  c->AB_UpEndDown = keys::named("C");
  c->downArrow = keys::named("DownArrow");
  bare->add<OrvCompactSupport>();
  for (const char* k : {"Z", "RightArrow", "X", "UpArrow", "C", "DownArrow", "V", "B", "N", "M"})
    r.hold(k);
  r.tap("P");
  r.frames(2);
  EXPECT_TRUE(c->onCraneCom_Bool);
  c->butongovdesag();
  c->butonanakolindir();
  c->butonkoluzat();
  r.frames(3);
  c->sistemgel();
  r.frames(2);
  EXPECT_FALSE(c->onCraneCom_Bool);
}

}  // namespace
}  // namespace gw::test
