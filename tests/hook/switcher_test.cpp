// The vehicle switcher: the first choice, the switch with its staged sounds and delays, the click
// guard, the frozen truck, the carrier left still, the menu and help keys.
#include <functional>
#include <vector>

#include "tests/hook/hook_rig.h"

namespace gw::test {
namespace {

class SwitcherTest : public HookTest {
 protected:
  double now() const { return engine_->time().time; }
  // Runs frames until `seconds` have passed and returns the game time of the first frame after
  // which `happened` holds (-1 if it never does).
  double first_time(double seconds, const std::function<bool()>& happened) {
    const double end = now() + seconds;
    while (now() < end - 1e-9) {
      frames(1);
      if (happened()) return now();
    }
    return -1;
  }
  static bool heard(const SoundSource* s, const ClipRef& clip) {
    for (const auto& shot : s->one_shots())
      if (shot.clip == clip) return true;
    return false;
  }
  static bool looping(const SoundSource* s, const MenuSceneSym& m) {
    return s->clip == m.engine && s->playing();
  }
  bool crane_side_on() const {
    return carrier_.car->enabled() && crane_->enabled() && support_->enabled() &&
           hook_->blockRay_Bool && canvas_compact_->enabled();
  }
  bool crane_side_off() const {
    return !carrier_.car->enabled() && !crane_->enabled() && !support_->enabled() &&
           !hook_->blockRay_Bool && !canvas_compact_->enabled();
  }
  bool truck_side_on() const {
    return truck_.truck->enabled() && truck_.body->constraints() == kFreezeNone &&
           canvas_truck_->enabled();
  }
  // Within one frame after `due` (a seconds wait resumes in the first frame past its time).
  static void expect_at(double t, double due, const char* what) {
    EXPECT_GE(t, due - 1e-4) << what;
    EXPECT_LT(t, due + 1.0 / 60 + 1e-4) << what;
  }
};

TEST_F(SwitcherTest, the_first_choice_starts_the_crane_at_once_then_its_start_sound_and_loop) {
  ASSERT_TRUE(crane_side_off());
  const double t0 = now();
  switcher_->OnClick_Crane_Compact();
  EXPECT_TRUE(crane_side_on());
  EXPECT_FALSE(truck_side_on());
  SoundSource* sound = carrier_.engine_sound;
  const double start = first_time(1, [&] { return heard(sound, switcher_->startEngine); });
  expect_at(start, t0 + 0.1, "start sound");
  EXPECT_FALSE(looping(sound, *switcher_));
  const double loop = first_time(1, [&] { return looping(sound, *switcher_); });
  expect_at(loop, start + 0.64, "engine loop");
  EXPECT_FALSE(bool_of(*switcher_, "ifStart_Bool_Compact"));
  EXPECT_FALSE(bool_of(*switcher_, "ifStart_Bool_Truck"));
}

TEST_F(SwitcherTest, a_switch_stops_the_old_vehicle_for_1_508_s_then_starts_the_new_one) {
  switcher_->OnClick_Crane_Compact();
  frames(150);  // 2.5 s: past the click guard
  // The carrier (crane off) is driving when the player leaves it; the truck is frozen and off.
  const Vec3 parked = truck_.root->position();
  hold("Vertical", 1);
  frames(30);
  EXPECT_LT(glm::length(truck_.root->position() - parked), 0.01f);
  ASSERT_GT(carrier_.l1()->motor_torque, 0);

  const double t1 = now();
  switcher_->OnClick_Truck();
  SoundSource* crane_sound = carrier_.engine_sound;
  EXPECT_FALSE(crane_sound->playing());
  EXPECT_TRUE(heard(crane_sound, switcher_->stopEngine));
  // During the stop sound the crane is still the active vehicle.
  const double off = first_time(2, [&] { return !canvas_compact_->enabled(); });
  expect_at(off, t1 + 1.508, "crane off");
  EXPECT_TRUE(crane_side_off());
  EXPECT_TRUE(truck_side_on());       // in the same frame
  for (Wheel* w : carrier_.wheels) {  // left still: no torque, brakes on
    EXPECT_FLOAT_EQ(w->motor_torque, 0);
    EXPECT_FLOAT_EQ(w->brake_torque, carrier_.car->maxBrace);
  }
  SoundSource* truck_sound = truck_.engine_sound;
  const double start = first_time(1, [&] { return heard(truck_sound, switcher_->startEngine); });
  expect_at(start, off + 0.1, "truck start sound");
  const double loop = first_time(1, [&] { return looping(truck_sound, *switcher_); });
  expect_at(loop, start + 0.64, "truck loop");
  frames(60);
  EXPECT_GT(glm::length(truck_.root->position() - parked), 0.3f);  // it drives
  EXPECT_LT(glm::length(carrier_.body->velocity()), 0.1f);         // the carrier stopped
  hold("Vertical", 0);
  frames(30);

  // And back: the truck is frozen when its components go off.
  const double t2 = now();
  switcher_->OnClick_Crane_Compact();
  EXPECT_TRUE(heard(truck_sound, switcher_->stopEngine));
  const double back = first_time(2, [&] { return canvas_compact_->enabled(); });
  expect_at(back, t2 + 1.508, "crane back");
  EXPECT_FALSE(canvas_truck_->enabled());
  EXPECT_FALSE(truck_.truck->enabled());
  EXPECT_EQ(truck_.body->constraints(), kFreezeAll);
  EXPECT_TRUE(crane_side_on());
}

TEST_F(SwitcherTest, clicks_within_2_3_s_of_an_accepted_one_are_ignored) {
  // One site, two checks in order: a click at 2.25 s is ignored, one at 2.35 s is taken.
  switcher_->OnClick_Crane_Compact();
  first_time(2.25, [] { return false; });
  switcher_->OnClick_Truck();
  frames(6);                                        // 2.35 s
  EXPECT_TRUE(bool_of(*switcher_, "blockOnClic"));  // the ignored click blocked nothing
  frames(114);
  EXPECT_TRUE(canvas_compact_->enabled());
  EXPECT_FALSE(canvas_truck_->enabled());
  switcher_->OnClick_Truck();
  EXPECT_FALSE(bool_of(*switcher_, "blockOnClic"));
  frames(100);
  EXPECT_TRUE(canvas_truck_->enabled());
}

TEST_F(SwitcherTest, the_guard_ends_2_3_s_after_the_click) {
  switcher_->OnClick_Crane_Compact();
  const double t0 = now();  // the click lies between frames
  const double open = first_time(3, [&] { return bool_of(*switcher_, "blockOnClic"); });
  expect_at(open, t0 + 2.3, "clicks accepted again");
}

TEST_F(SwitcherTest, clicking_the_active_vehicle_starts_nothing_but_still_blocks) {
  switcher_->OnClick_Crane_Compact();
  frames(150);
  const int plays = carrier_.engine_sound->plays();
  switcher_->OnClick_Crane_Compact();
  EXPECT_FALSE(bool_of(*switcher_, "blockOnClic"));
  frames(120);
  EXPECT_EQ(carrier_.engine_sound->plays(), plays);
  EXPECT_TRUE(crane_side_on());
  switcher_->OnClick_Truck();  // 2 s later: still blocked
  frames(120);
  EXPECT_FALSE(canvas_truck_->enabled());
}

TEST_F(SwitcherTest, the_menu_key_holds_the_menu_and_the_help_key_shows_the_help_pictures) {
  MenuSceneSym& m = *switcher_;
  key("Tab", true);
  frames(1);
  EXPECT_TRUE(menu_canvas_->enabled());
  key("Tab", false);
  frames(1);
  EXPECT_FALSE(menu_canvas_->enabled());
  key("I", true);
  frames(1);
  EXPECT_TRUE(menu_canvas_->enabled());
  EXPECT_TRUE(m.infoCraneCompact->enabled());
  EXPECT_TRUE(m.infoTruck->enabled());
  EXPECT_FALSE(m.window->enabled());
  EXPECT_FALSE(m.craneCompact->enabled());
  EXPECT_FALSE(m.truck->enabled());
  key("I", false);
  frames(1);
  EXPECT_FALSE(menu_canvas_->enabled());
  // A caption follows its picture.
  auto* caption = node("Caption", m.infoTruck->node().parent())->add<UiText>();
  caption->node().add<ImageCaption>()->image = m.infoTruck;
  frames(1);
  EXPECT_FALSE(caption->enabled());
  key("I", true);
  frames(1);
  EXPECT_TRUE(caption->enabled());
  key("I", false);
  frames(1);
  EXPECT_FALSE(caption->enabled());
  EXPECT_FALSE(m.infoCraneCompact->enabled());
  EXPECT_FALSE(m.infoTruck->enabled());
  EXPECT_TRUE(m.window->enabled());
  EXPECT_TRUE(m.craneCompact->enabled());
  EXPECT_TRUE(m.truck->enabled());
}

}  // namespace
}  // namespace gw::test
