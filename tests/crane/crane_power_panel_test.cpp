// The crane's power switch, work lights, engine pitch and info panel: what power changes on the
// carrier and the instruments, when the power key may switch off, the light routine's timing,
// the panel's checks in order with their owner flags, its slide and the wiping of its text.
#include <vector>

#include "game/crane_site/orv_compact_hook.h"
#include "tests/crane/crane_rig.h"

namespace gw::test {
namespace {

constexpr const char* kLiftCabinTurn = "LIFT THE CABIN BEFORE TURNING THE CRANE";
constexpr const char* kLiftCabin = "LIFT CABIN";
constexpr const char* kRemoveStand = "REMOVE THE STAND UNDER THE SUPPORT";
constexpr const char* kArrowHome = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
constexpr const char* kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";
constexpr const char* kPowerOff = "TURN THE CRANE ON FIRST: PRESS POWER";

TEST(CranePower, switching_on_and_off_sets_the_carrier_instruments_stand_and_pitch_base) {
  CraneRig r;
  r.crane->sistemgel();
  EXPECT_TRUE(r.crane->onCraneCom_Bool);
  EXPECT_FALSE(r.car->powerCarBool);
  EXPECT_FLOAT_EQ(r.car->pitchSoundCrane, 1.05f);
  EXPECT_EQ(r.power_lamp->color, (Color{86 / 255.0f, 253 / 255.0f, 80 / 255.0f, 1}));
  EXPECT_TRUE(r.instruments->enabled());
  EXPECT_TRUE(r.slew_text->enabled() && r.reach_text->enabled() && r.info->enabled());
  const Vec3 up = r.stand->local_rotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(up.y, std::cos(68 * kDegToRad), 1e-5f);
  EXPECT_NEAR(up.z, -std::sin(68 * kDegToRad), 1e-5f);  // -68 degrees about x
  r.frames(8);
  r.crane->sistemgel();
  EXPECT_FALSE(r.crane->onCraneCom_Bool);
  EXPECT_TRUE(r.car->powerCarBool);
  EXPECT_FLOAT_EQ(r.car->pitchSoundCrane, 0.9f);
  EXPECT_EQ(r.power_lamp->color, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(r.instruments->enabled());
  EXPECT_FALSE(r.slew_text->enabled() || r.reach_text->enabled() || r.info->enabled());
  EXPECT_EQ(r.stand->local_rotation(), identity_quat());
  EXPECT_FALSE(r.lights[0]->enabled() || r.lights[1]->enabled());
}

TEST(CranePower, the_power_key_switches_off_only_when_slew_is_centred_and_the_gauge_is_zero) {
  struct Case {
    float slew, gauge;
    float reach;  // distance of the reach points
    bool switches_off;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, true, ""},
      {0, 0, 1, true, kArrowHome},  // the reach takes no part, but raises the message
      {5, 0, 0, false, kArrowHome},
      {0, 0.5f, 0, false, kArrowHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slew << " " << c.gauge << " " << c.reach);
    CraneRig r;
    r.tap("P");
    r.frame();
    ASSERT_TRUE(r.crane->onCraneCom_Bool) << "the key always switches on";
    r.set(*r.crane, "rotationImage", c.slew);
    r.check2->set_position(r.check1->position() + Vec3(0, 0, c.reach));
    r.frame();  // the dial text and the reach reading follow
    r.crane->displayArrow = c.gauge;
    r.hold("P");  // pressed and held this frame
    r.frame();
    EXPECT_EQ(r.crane->onCraneCom_Bool, !c.switches_off);
    EXPECT_EQ(r.info->text, c.message);
  }
}

TEST(CranePower, the_lights_first_come_on_a_half_period_after_power_on_then_blink) {
  CraneRig r;
  r.power_on();  // between frames, at t = 0.1
  std::vector<bool> lit;
  for (int i = 0; i < 16; ++i) {
    r.frame();
    lit.push_back(r.lights[0]->enabled());
    EXPECT_EQ(r.lights[0]->enabled(), r.lights[1]->enabled());
  }
  // Frames end at t = 0.2, 0.3, ...: on from 0.6 (0.1 + 0.5) to 1.1, off to 1.6, on again.
  const std::vector<bool> expected = {false, false, false, false, true,  true,  true, true,
                                      true,  false, false, false, false, false, true, true};
  EXPECT_EQ(lit, expected);
  r.crane->sistemgel();
  r.frames(12);
  EXPECT_FALSE(r.lights[0]->enabled());  // stopped and switched off
}

TEST(CranePower, every_motion_nudges_the_engine_pitch_toward_1_95_by_0_8_of_the_frame_time) {
  CraneRig r;
  r.sound->pitch = 1.2f;
  r.crane->SoundPitchCrane();  // before any frame time: nothing changes at dt 0
  const float dt = r.engine->time().delta_time;
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.2f + 0.75f * 0.8f * dt);
}

class CranePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    r.power_on();
    r.set(*r.crane, "arrow_FloatCabin", 5);
    r.release_hook();
  }
  // The panel's anchored y after this frame.
  float panel_y() const { return r.panel->position.y; }
  CraneRig r;
};

TEST_F(CranePanel, a_refused_slew_shows_its_message_and_the_panel_slides_back_and_wipes_it) {
  r.hold("Z");
  r.hold("RightArrow");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabinTurn);
  EXPECT_FLOAT_EQ(panel_y(), 70);  // 30 a frame toward the shown 40
  EXPECT_EQ(r.panel->position.x, 135.786f);
  r.frame();
  EXPECT_FLOAT_EQ(panel_y(), 40);  // lands exactly
  r.release("Z");
  r.frame();
  EXPECT_FLOAT_EQ(panel_y(), 70);
  EXPECT_EQ(r.info->text, kLiftCabinTurn) << "kept while the panel slides away";
  r.frame();
  EXPECT_FLOAT_EQ(panel_y(), 100);
  EXPECT_EQ(r.info->text, "") << "wiped once fully hidden";
}

TEST_F(CranePanel, the_later_check_wins_and_a_message_stays_until_its_own_condition_ends) {
  r.hold("Z");
  r.hold("RightArrow");
  r.hold("B");
  r.hold("UpArrow");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabin);
  EXPECT_FALSE(r.state(*r.crane, "arrowFor_S1").get<bool>());
  EXPECT_TRUE(r.state(*r.crane, "arrowRot_S1").get<bool>());
  r.release("B");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabinTurn);
  EXPECT_FALSE(r.state(*r.crane, "panelInfo_Bool").get<bool>());
  r.release("Z");
  r.frame();
  EXPECT_TRUE(r.state(*r.crane, "panelInfo_Bool").get<bool>());
  // A check that does not own the panel does not hide it: the slide message holds on while
  // the slew keys come and go.
  r.hold("B");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabin);
  r.hold("Z");
  r.frame();
  r.release("Z");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabin);
  EXPECT_FALSE(r.state(*r.crane, "panelInfo_Bool").get<bool>());
}

TEST_F(CranePanel, the_checks_and_their_messages) {
  struct Case {
    std::vector<const char*> keys;
    float cabin;
    bool hook_released;
    bool pad_laid;  // the FL pad under its foot with the beam in
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"Z", "LeftArrow"}, 9.33f, true, false, kLiftCabinTurn},
      {{"Z", "LeftArrow"}, 9.34f, true, false, kLiftCabinTurn},
      {{"Z", "LeftArrow"}, 9.35f, true, false, kLiftCabinTurn},  // still refused: it says so
      {{"Z", "LeftArrow"}, 9.36f, true, false, ""},
      {{"B", "DownArrow"}, 6.32f, true, false, kLiftCabin},
      {{"B", "DownArrow"}, 6.33f, true, false, kLiftCabin},
      {{"B", "DownArrow"}, 6.34f, true, false, ""},
      {{"N", "UpArrow"}, 10, true, true, kRemoveStand},
      {{"N", "UpArrow"}, 10, true, false, ""},
      // With the cabin above 9.34 the slew check, which shares the hook message's owner, does
      // not take back the message the boom check has just shown.
      {{"C", "UpArrow"}, 10, false, false, kUnhook},
      {{"C", "DownArrow"}, 10, false, false, kUnhook},
      {{"X", "DownArrow"}, 10, false, false, kUnhook},
      {{"X", "DownArrow"}, 10, true, false, ""},
      {{"Z", "RightArrow"}, 9.35f, false, false, kUnhook},  // check 6, above 9.34
      {{"Z", "RightArrow"}, 9.34f, false, false, kLiftCabinTurn},
      {{"Z", "RightArrow"}, 9.0f, false, false, kLiftCabinTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys[0] << "+" << c.keys[1] << " cabin " << c.cabin
                                    << " hook " << c.hook_released << " pad " << c.pad_laid);
    CraneRig q;
    q.power_on();
    if (c.hook_released) q.release_hook();
    q.set(*q.crane, "arrow_FloatCabin", c.cabin);
    if (c.pad_laid) q.pad[0]->set_parent(q.under_foot[0], true);
    q.frame();  // the outriggers' blocks are refreshed
    for (const char* k : c.keys) q.hold(k);
    q.frame();
    EXPECT_EQ(q.info->text, c.message);
    EXPECT_EQ(q.state(*q.crane, "panelInfo_Bool").get<bool>(), *c.message == 0);
  }
}

TEST_F(CranePanel, after_the_slew_hook_message_every_later_message_is_drawn_at_size_13) {
  r.engine->destroy_now(*r.hook->get<RigidBody>());  // stowed
  r.info->font_size = 20;
  r.hold("Z");
  r.hold("LeftArrow");
  r.frame();
  EXPECT_EQ(r.info->font_size, 20) << "below 9.34 the cabin message, at its own size";
  r.set(*r.crane, "arrow_FloatCabin", 10);
  r.frame();
  EXPECT_EQ(r.info->text, kUnhook);
  EXPECT_EQ(r.info->font_size, 13);
  r.release("Z");
  r.set(*r.crane, "arrow_FloatCabin", 5);
  r.hold("B");
  r.hold("UpArrow");
  r.frame();
  EXPECT_EQ(r.info->text, kLiftCabin);
  EXPECT_EQ(r.info->font_size, 13);
}

TEST_F(CranePanel, the_checks_run_only_while_powered_and_a_message_left_on_stays) {
  r.hold("Z");
  r.hold("RightArrow");
  r.frame();
  ASSERT_EQ(r.info->text, kLiftCabinTurn);
  r.crane->sistemgel();  // off with the message shown
  r.release("Z");
  r.frames(3);
  EXPECT_EQ(r.info->text, kLiftCabinTurn);
  EXPECT_FLOAT_EQ(panel_y(), 40);
  r.crane->sistemgel();
  r.frames(3);
  EXPECT_EQ(r.info->text, "");
  EXPECT_FLOAT_EQ(panel_y(), 100);
}

TEST(CranePanelOff, with_the_power_off_every_crane_key_says_to_turn_it_on) {
  const std::vector<std::vector<const char*>> chords = {
      {"Z", "LeftArrow"}, {"X", "UpArrow"},
      {"C", "DownArrow"}, {"V", "UpArrow"},
      {"B", "DownArrow"}, {"N", "UpArrow"},
      {"M", "DownArrow"}, {"K"},
      {"G", "DownArrow"}, {"H"},
  };
  for (const auto& keys : chords) {
    SCOPED_TRACE(keys[0]);
    CraneRig r;
    auto* hook = r.hook->add<OrvCompactHook>();
    hook->onHook = keys::named("H");
    hook->abHookKey = keys::named("G");
    hook->upHookKey = keys::named("UpArrow");
    hook->downHookKey = keys::named("DownArrow");
    r.frame();
    for (const char* k : keys) r.hold(k);
    r.frame();
    EXPECT_EQ(r.info->text, kPowerOff);
    EXPECT_TRUE(r.info->enabled());
    EXPECT_FALSE(r.state(*r.crane, "panelInfo_Bool").get<bool>());
    // Let go, the panel slides away and its text is hidden again, as the power left it.
    r.release(keys[0]);
    r.frames(3);
    EXPECT_EQ(r.info->text, "");
    EXPECT_FALSE(r.info->enabled());
  }
  // A modifier or a direction key alone is no motion and says nothing.
  CraneRig r;
  r.hold("UpArrow");
  r.hold("Q");
  r.frame();
  EXPECT_EQ(r.info->text, "");
}

TEST(CranePanelOff, a_button_or_stick_refused_for_the_stowed_hook_says_so_powered_or_not) {
  for (bool powered : {false, true}) {
    for (auto press : {&OrvCompactCrane::butonkoluzat, &OrvCompactCrane::butonkolkisalt,
                       &OrvCompactCrane::butonanakolkaldir}) {
      SCOPED_TRACE(powered);
      CraneRig r;
      if (powered) r.power_on();
      (r.crane->*press)();
      r.frame();
      EXPECT_EQ(r.info->text, kUnhook);
      EXPECT_TRUE(r.info->enabled());
      r.release_hook();
      r.frames(3);
      EXPECT_EQ(r.info->text, "") << "released: the motion runs and the panel goes";
    }
  }
  // Lowering needs no hook: no message.
  CraneRig r;
  r.crane->arrowUp_Float = 2;
  r.crane->butonanakolindir();
  r.frame();
  EXPECT_EQ(r.info->text, "");
}

}  // namespace
}  // namespace gw::test
