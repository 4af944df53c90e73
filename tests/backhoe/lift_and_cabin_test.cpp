#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "game/machines/cabin.h"
#include "game/machines/moveliftcar.h"
#include "tests/backhoe/backhoe_rig.h"

namespace gw::test {
namespace {

TEST(Moveliftcar, ButtonsAndKeysEachMakeAStep) {
  struct Case {
    const char* name;
    bool lower_button, raise_button;
    std::vector<const char*> keys;
    float y;  // after one frame from 0.5, lowered end 0, raised end 1, 0.1 a step
  };
  const std::vector<Case> cases = {
      {"lower button and lower key: twice the rate", true, false, {"PageDown"}, 0.3f},
      {"raise button and raise key", false, true, {"PageUp"}, 0.7f},
      {"lower button and raise key pull apart", true, false, {"PageUp"}, 0.5f},
      {"both buttons", true, true, {}, 0.5f},
      {"a key alone", false, false, {"PageDown"}, 0.4f},
  };
  for (const Case& c : cases) {
    Rig r;
    Node* holder = r.node("Lift");
    SoundSource* sound = holder->add<SoundSource>();
    Moveliftcar* lift = holder->add<Moveliftcar>();
    Node* part = r.node("Platform", holder, Vec3(0, 0.5f, 0));
    lift->target = part, lift->speed = 1;
    lift->forwardPos = Vec3(0, 0, 0), lift->rearPos = Vec3(0, 1, 0);
    lift->Key1 = key("PageDown"), lift->Key2 = key("PageUp");
    if (c.lower_button) lift->indirbuton();
    if (c.raise_button) lift->kaldirbuton();
    for (const char* k : c.keys) r.hold(k);
    r.frame();
    EXPECT_NEAR(part->local_position().y, c.y, 1e-6f) << c.name;
    EXPECT_EQ(lift->audioF.get(), sound) << c.name;
    EXPECT_FALSE(sound->playing()) << c.name;
  }
  // Held on: it stops exactly on its end, and the release clears the flag.
  Rig r;
  Moveliftcar* lift = r.node("Lift")->add<Moveliftcar>();
  Node* part = r.node("Platform", nullptr, Vec3(0.2f, 0.5f, 0.1f));
  lift->target = part, lift->speed = 1, lift->rearPos = Vec3(-0.1f, 1.3f, 0.05f);
  lift->kaldirbuton();
  r.frames(12);
  EXPECT_EQ(part->local_position(), Vec3(-0.1f, 1.3f, 0.05f));
  lift->kaldirbutondur();
  lift->forwardPos = Vec3(0, 0, 0);
  lift->indirbuton();
  lift->indirbutondur();
  r.frame();
  EXPECT_EQ(part->local_position(), Vec3(-0.1f, 1.3f, 0.05f));
}

TEST(Moveliftcar, AButtonsReleaseStopsItsMotion) {
  struct Case {
    void (Moveliftcar::*press)();
    void (Moveliftcar::*release)();
    float y;  // after one frame from 0.5
  } cases[] = {{&Moveliftcar::indirbuton, &Moveliftcar::indirbutondur, 0.4f},
               {&Moveliftcar::kaldirbuton, &Moveliftcar::kaldirbutondur, 0.6f}};
  for (const Case& c : cases) {
    Rig r;
    Moveliftcar* lift = r.node("Lift")->add<Moveliftcar>();
    Node* part = r.node("Platform", nullptr, Vec3(0, 0.5f, 0));
    lift->target = part, lift->speed = 1;
    lift->forwardPos = Vec3(0, 0, 0), lift->rearPos = Vec3(0, 1, 0);
    (lift->*c.press)();
    r.frame();
    EXPECT_NEAR(part->local_position().y, c.y, 1e-6f);
    (lift->*c.release)();
    r.frames(3);
    EXPECT_NEAR(part->local_position().y, c.y, 1e-6f) << "stopped";
  }
}

// Two doors and two windows; each part starts tilted so that a turn about its own vertical axis
// differs from a turn about the parent's.
struct CabRig : Rig {
  Node* cab = node("Cab");
  SoundSource* sound = cab->add<SoundSource>();
  Cabin* cabin = cab->add<Cabin>();
  Node* part[4] = {node("DoorLeft", cab), node("DoorRight", cab), node("WindowLeft", cab),
                   node("WindowRight", cab)};
  Quat start[4];

  CabRig() {
    Cabin& c = *cabin;
    c.Door_Left = part[0], c.keyLeftDoor = key("Alpha1"), c.angelFB_LeftDoor = 80;
    c.Door_Right = part[1], c.keyRightDoor = key("Alpha2"), c.angelFB_RightDoor = -80;
    c.Window_Left = part[2], c.keyLeftWindow = key("Alpha3"), c.angelFB_LeftWindow = 0;
    c.Window_Right = part[3], c.keyRightWindow = key("Alpha4"), c.angelFB_RightWindow = 45;
    c.doorS = clip_named("door");
    for (int i = 0; i < 4; ++i) {
      part[i]->set_local_rotation(euler(Vec3(10.0f * static_cast<float>(i + 1), 5, 20)));
      start[i] = part[i]->local_rotation();
    }
    frame();  // start: the targets are the starting rotations
  }
  void tap(const char* k) { engine->input().press_key_for_one_frame(keys::named(k)); }
};

// A part that has come to rest is not eased again while nothing changes, so what must be seen
// is that a part turned by something else, or given another target, eases on from there.
TEST(Cabin, APartAtRestEasesAgainFromWhereverItWasTurned) {
  struct Case {
    const char* name;
    int part;  // index in CabRig::part
    std::function<void(CabRig&)> disturb;
  };
  const std::vector<Case> cases = {
      {"the left door turned by hand", 0,
       [](CabRig& r) { r.part[0]->rotate(Vec3(0, 1, 0), 30, Space::Self); }},
      {"the right window turned by hand", 3,
       [](CabRig& r) { r.part[3]->set_local_rotation(euler(Vec3(0, 60, 0))); }},
      {"the right door given another target", 1, [](CabRig& r) { r.tap("Alpha2"); }},
      {"the left window turned, then a frame of no time, which eases nothing", 2,
       [](CabRig& r) {
         r.part[2]->rotate(Vec3(0, 1, 0), -20, Space::Self);
         r.frame(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CabRig r;
    r.frames(40);  // every part at rest on its target
    Node* part = r.part[c.part];
    const Quat rested = part->local_rotation();
    c.disturb(r);
    const Quat from = part->local_rotation();
    r.frame();
    const Quat moved = part->local_rotation();
    EXPECT_GT(rotation_gap(moved, from), 1e-4f);
    // Eased back toward where it rested, or on toward the new target.
    if (c.part != 1) {
      EXPECT_LT(rotation_gap(moved, rested), rotation_gap(from, rested));
    }
  }
}

TEST(Cabin, AKeyTogglesTheTargetAndPlaysTheDoorSound) {
  CabRig r;
  r.tap("Alpha1");
  r.frame();
  const Quat open = r.start[0] * angle_axis(80, Vec3(0, 1, 0));
  EXPECT_EQ(state(*r.cabin, "a"), false);
  // One frame of easing: the fraction 0.3 * 10 * dt of the way.
  EXPECT_LT(rotation_gap(r.part[0]->local_rotation(), nlerp(r.start[0], open, 0.3f)), 1e-6f);
  ASSERT_EQ(r.sound->one_shot_count(), 1);
  ASSERT_EQ(r.sound->one_shots().size(), 1u);
  EXPECT_FLOAT_EQ(r.sound->one_shots()[0].volume, 0.7f);
  EXPECT_EQ(r.sound->one_shots()[0].clip->name, "door");
  // The other parts did not move.
  for (int i = 1; i < 4; ++i)
    EXPECT_LT(rotation_gap(r.part[i]->local_rotation(), r.start[i]), 1e-6f);
  // Eased on, the door settles on its target.
  r.frames(40);
  EXPECT_LT(rotation_gap(r.part[0]->local_rotation(), open), 1e-6f);
}

TEST(Cabin, APressBeforeTheDoorSettlesTurnsItBack) {
  CabRig r;
  r.tap("Alpha2");
  r.frame();
  r.frame();
  r.tap("Alpha2");
  r.frame();
  EXPECT_EQ(state(*r.cabin, "b"), true);
  EXPECT_EQ(r.sound->one_shot_count(), 2);
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    widest = std::max(widest, angle_between(r.part[1]->local_rotation(), r.start[1]));
    r.frame();
  }
  EXPECT_LT(widest, 60.0f) << "never reached the open angle of 80";
  EXPECT_LT(rotation_gap(r.part[1]->local_rotation(), r.start[1]), 1e-6f);
}

TEST(Cabin, AZeroAngleFlipsTheFlagAndPlaysButTurnsNothing) {
  CabRig r;
  r.tap("Alpha3");
  r.frame();
  EXPECT_EQ(state(*r.cabin, "c"), false);
  EXPECT_EQ(r.sound->one_shot_count(), 1);
  EXPECT_LT(rotation_gap(r.part[2]->local_rotation(), r.start[2]), 1e-6f);
  // A key held on toggles once, on the frame it goes down.
  r.frame();
  r.hold("Alpha3");
  r.frames(3);
  EXPECT_EQ(state(*r.cabin, "c"), true);
  EXPECT_EQ(r.sound->one_shot_count(), 2);
}

TEST(Cabin, AFrameLongEnoughPutsEveryPartExactlyOnItsTarget) {
  CabRig r;
  r.tap("Alpha1"), r.tap("Alpha2"), r.tap("Alpha4");
  r.frame(1.0f);  // the engine caps dt at 1/3 s: 0.3 * 10 * 1/3 = 1
  const Quat up_turn[4] = {angle_axis(80, Vec3(0, 1, 0)), angle_axis(-80, Vec3(0, 1, 0)),
                           angle_axis(0, Vec3(0, 1, 0)), angle_axis(45, Vec3(0, 1, 0))};
  for (int i = 0; i < 4; ++i) {
    const Quat target = glm::normalize(r.start[i] * up_turn[i]);
    const Quat got = r.part[i]->local_rotation();
    EXPECT_EQ(got, target) << i;
  }
  EXPECT_EQ(r.sound->one_shot_count(), 3);
}

}  // namespace
}  // namespace gw::test
