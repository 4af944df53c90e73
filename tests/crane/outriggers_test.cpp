// The crane's outriggers: start-up selection and the first pad move, selection toggles and their
// lamps, the beam and foot motions by key and by button, the pads laid only past a reach of 0.8,
// the block near the carrier, the pitch nudge, and nothing moving while the crane is off.
#include <vector>

#include "tests/crane/crane_rig.h"

namespace gw::test {
namespace {

float beam_x(const CraneRig& r, int i) {
  return r.beam[i]->local_position().x;
}
float foot_y(const CraneRig& r, int i) {
  return r.foot[i]->local_position().y;
}

TEST(Outriggers, start_up_selects_all_four_and_the_first_stand_press_stows_the_pads) {
  CraneRig r;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.select_lamp[i]->color, kGreen) << i;
  EXPECT_FALSE(r.support->FL_Bool || r.support->FR_Bool || r.support->BL_Bool ||
               r.support->BR_Bool);
  EXPECT_FALSE(r.support->detalsSupport);  // the start-up pad move laid nothing
  // A pad moved away from its place comes back to it on the first stand press.
  r.pad[2]->set_parent(nullptr, true);
  r.pad[2]->set_position(Vec3(5, 0, 5));
  r.power_on();
  r.tap("K");
  r.frame();
  EXPECT_EQ(r.pad[2]->parent(), r.on_crane[2]);
  EXPECT_LT(glm::distance(r.pad[2]->position(), r.on_crane[2]->position()), 1e-5f);
  EXPECT_TRUE(r.support->detalsSupport);
}

TEST(Outriggers, beams_and_feet_move_by_key_only_while_powered_and_only_when_selected) {
  CraneRig r;
  r.support->ButtonFR();  // deselect FR: its lamp turns orange
  EXPECT_EQ(r.select_lamp[1]->color, kOrange);
  EXPECT_TRUE(r.support->detalsSupport);
  r.hold("N");
  r.hold("DownArrow");  // toward the max ends: out
  r.frame();
  EXPECT_FLOAT_EQ(beam_x(r, 0), -0.5f) << "off: nothing moves";
  r.power_on();
  r.frame();
  EXPECT_NEAR(beam_x(r, 0), -0.7f, 1e-6f);
  EXPECT_NEAR(beam_x(r, 3), 0.7f, 1e-6f);
  EXPECT_FLOAT_EQ(beam_x(r, 1), 0.5f) << "deselected";
  EXPECT_FALSE(r.support->supportEndLift);
  r.frames(10);
  EXPECT_FLOAT_EQ(beam_x(r, 0), -1.9f);  // lands on its end
  r.release("N");
  r.hold("M");
  r.frames(3);
  EXPECT_FLOAT_EQ(foot_y(r, 2), -0.4f);
  EXPECT_FLOAT_EQ(foot_y(r, 1), 0);
  EXPECT_FLOAT_EQ(beam_x(r, 0), -1.9f) << "the foot key leaves the beams";
  r.release("DownArrow");
  r.hold("UpArrow");
  r.frame();
  EXPECT_NEAR(foot_y(r, 2), -0.2f, 1e-6f);
  EXPECT_TRUE(r.support->supportEndLift);
  EXPECT_NEAR(r.support->disFloat_FL, 1.4f, 1e-5f);
  EXPECT_FLOAT_EQ(r.support->disFloat_FR, 0);
}

TEST(Outriggers, the_open_and_close_buttons_step_every_frame_with_close_last) {
  CraneRig r;
  r.power_on();
  r.beam[0]->set_local_position(Vec3(-1.2f, 1, 2));
  r.foot[0]->set_local_position(Vec3(-0.8f, -0.2f, 0));
  r.support->butonac();  // toward the min ends
  r.frames(2);
  EXPECT_NEAR(beam_x(r, 0), -0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(foot_y(r, 0), 0);
  r.support->butonkapat();  // both held: open then close, so each frame ends where it began
  r.frames(2);
  EXPECT_NEAR(beam_x(r, 0), -0.8f, 1e-6f);
  EXPECT_FALSE(r.support->supportEndLift) << "the close step ran last";
  r.support->butonacdur();
  r.frame();
  EXPECT_NEAR(beam_x(r, 0), -1.0f, 1e-6f);
  r.support->butonkapatdur();
  r.frame();
  EXPECT_NEAR(beam_x(r, 0), -1.0f, 1e-6f);
  // Off: the buttons do nothing.
  r.crane->sistemgel();
  r.support->butonac();
  r.frame();
  EXPECT_NEAR(beam_x(r, 0), -1.0f, 1e-6f);
}

TEST(Outriggers, pads_are_laid_under_the_feet_only_past_a_reach_of_0_8) {
  struct Case {
    float reach;
    bool laid;
  };
  for (const Case& c : {Case{0.81f, true}, Case{0.8f, false}, Case{0.2f, false}}) {
    SCOPED_TRACE(c.reach);
    CraneRig r;
    r.power_on();
    r.support->ButtonFL();
    r.support->ButtonFL();  // deselect and select again: the next pad move lays
    ASSERT_TRUE(r.support->detalsSupport);
    r.beam[0]->set_position(r.reach_from[0]->position() + Vec3(-c.reach, 0, 0));
    r.frame();  // the reach is refreshed
    r.tap("K");
    r.frame();
    EXPECT_EQ(r.pad[0]->parent(), c.laid ? r.under_foot[0] : r.on_crane[0]);
    if (c.laid) {
      EXPECT_LT(glm::distance(r.pad[0]->position(), r.under_foot[0]->position()), 1e-5f);
    }
    EXPECT_FALSE(r.support->detalsSupport) << "it becomes false either way";
  }
}

TEST(Outriggers, a_pad_under_its_foot_close_in_blocks_the_beam_going_in_only) {
  CraneRig r;
  r.power_on();
  r.beam[0]->set_local_position(Vec3(-0.8f, 1, 2));  // reach 0.3
  r.pad[0]->set_parent(r.under_foot[0], true);
  r.frame();
  EXPECT_FALSE(r.support->block_FL);
  EXPECT_TRUE(r.support->block_FR);
  r.hold("N");
  r.hold("UpArrow");  // in, toward the min ends
  r.frame();
  EXPECT_FLOAT_EQ(beam_x(r, 0), -0.8f);
  r.release("N");
  r.hold("M");
  r.frame();
  EXPECT_FLOAT_EQ(foot_y(r, 0), 0) << "the foot is not blocked (already up)";
  r.release("UpArrow");
  r.hold("DownArrow");
  r.frame();
  EXPECT_NEAR(foot_y(r, 0), -0.2f, 1e-6f);
  r.release("M");
  r.hold("N");
  r.frame();
  EXPECT_NEAR(beam_x(r, 0), -1.0f, 1e-6f) << "out is allowed";
  r.release("DownArrow");
  r.release("N");
  // Beyond 0.4 the beam is free again.
  r.beam[0]->set_position(r.reach_from[0]->position() + Vec3(-0.41f, 0, 0));
  r.frame();
  EXPECT_TRUE(r.support->block_FL);
}

TEST(Outriggers, every_slide_and_foot_step_nudges_the_pitch_even_when_nothing_moves) {
  CraneRig r;
  r.power_on();
  r.support->ButtonFL();
  r.support->ButtonFR();
  r.support->ButtonBL();
  r.support->ButtonBR();  // none selected
  for (const char* modifier : {"N", "M"}) {
    SCOPED_TRACE(modifier);
    r.sound->pitch = 1;
    r.hold(modifier);
    r.hold("UpArrow");
    r.frame();
    r.release(modifier);
    r.release("UpArrow");
    EXPECT_GT(r.sound->pitch, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(std::abs(beam_x(r, i)), 0.5f);
  }
  r.sound->pitch = 1;
  r.frame();
  EXPECT_EQ(r.sound->pitch, 1.0f) << "no key, no nudge";
}

TEST(Outriggers, the_selection_works_while_off_but_no_pad_moves_and_no_reach_is_refreshed) {
  CraneRig r;
  r.support->ButtonBL();
  EXPECT_TRUE(r.support->BL_Bool);
  EXPECT_EQ(r.select_lamp[2]->color, kOrange);
  r.support->ButtonBL();
  EXPECT_EQ(r.select_lamp[2]->color, kGreen);
  r.beam[0]->set_position(r.reach_from[0]->position() + Vec3(-1, 0, 0));
  r.tap("K");
  r.frames(2);
  EXPECT_FLOAT_EQ(r.support->disFloat_FL, 0);
  EXPECT_EQ(r.pad[0]->parent(), r.on_crane[0]);
  EXPECT_TRUE(r.support->detalsSupport);
}

}  // namespace
}  // namespace gw::test
