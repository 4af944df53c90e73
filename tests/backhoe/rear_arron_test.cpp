#include "game/machines/rear_arron.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/backhoe/backhoe_rig.h"

namespace gw::test {
namespace {

// The rear arm with its legs, carriage, four sections and sliding part. Legs, carriage and
// sliding part travel along Y between 0 (rear end) and 1 (forward end) at 1 per second, so one
// frame of 0.1 s is a step of 0.1. Sections turn about X at 10 degrees per second (1 per frame)
// within -20..20 degrees, except section 3, which turns about Y. Both legs share the arrow keys;
// every other part has its own pair of direction keys, so that a release is seen by one part.
struct RearRig : Rig {
  Node* machine = node("Machine");
  SoundSource* sound = machine->add<SoundSource>();
  RearArron* arm = machine->add<RearArron>();
  Node* legL = node("LegL", machine, Vec3(0, 0.5f, 0));
  Node* legR = node("LegR", machine, Vec3(0, 0.5f, 0));
  Node* carriage = node("Carriage", machine, Vec3(0, 0.5f, 0));
  Node* section[4] = {node("S1", machine), node("S2", machine), node("S3", machine),
                      node("S4", machine)};
  Node* slide = node("Slide", machine, Vec3(0, 0.5f, 0));

  RearRig() {
    sound->clip = clip_named("hydraulic");
    const Vec3 up(0, 1, 0), down(0, 0, 0);
    RearArron& a = *arm;
    a.targetA_L = legL, a.targetB_R = legR, a.speed = 1;
    a.KeyAB_L = key("Q"), a.KeyFOR_L = key("UpArrow"), a.KeyBAK_L = key("DownArrow");
    a.forwardPos_L = up, a.rearPos_L = down;
    a.KeyAB_R = key("E"), a.KeyFOR_R = key("UpArrow"), a.KeyBAK_R = key("DownArrow");
    a.forwardPos_R = up, a.rearPos_R = down;
    a.arrow0 = carriage, a.speedRear_Arron = 1;
    a.KeyAB_Arrow = key("R"), a.KeyFOR_Arrow = key("W"), a.KeyBAK_Arrow = key("S");
    a.forwardPos_Arrow = up, a.rearPos_Arrow = down;
    a.Arrow1 = section[0], a.speedRear_Arrow1 = 10, a.minValue_Arrow1 = -20;
    a.maxValue_Arrow1 = 20;
    a.KeyAB_Arrow1 = key("Alpha1"), a.KeyFOR_Arrow1 = key("T"), a.KeyBAK_Arrow1 = key("G");
    a.Arrow2 = section[1], a.speedRear_Arrow2 = 10, a.minValue_Arrow2 = -20;
    a.maxValue_Arrow2 = 20;
    a.KeyAB_Arrow2 = key("Alpha2"), a.KeyFOR_Arrow2 = key("Y"), a.KeyBAK_Arrow2 = key("H");
    a.Arrow3 = section[2], a.speedRear_Arrow3 = 10, a.minValue_Arrow3 = -20;
    a.maxValue_Arrow3 = 20, a.myRotAxis_Arrow3 = RearArron::RotAxis_Arrow3::YAxis;
    a.KeyAB_Arrow3 = key("Alpha3"), a.KeyFOR_Arrow3 = key("U"), a.KeyBAK_Arrow3 = key("N");
    a.Arrow4 = section[3], a.speedRear_Arrow4 = 10, a.minValue_Arrow4 = -20;
    a.maxValue_Arrow4 = 20;
    a.KeyAB_Arrow4 = key("Alpha4"), a.KeyFOR_Arrow4 = key("I"), a.KeyBAK_Arrow4 = key("M");
    a.arrow5 = slide, a.speedRear_Arron5 = 1;
    a.KeyAB_Arrow5 = key("Alpha5"), a.KeyFOR_Arrow5 = key("O"), a.KeyBAK_Arrow5 = key("L");
    a.forwardPos_Arrow5 = up, a.rearPos_Arrow5 = down;
  }
  // Section N's stored angle about its moving axis, degrees.
  float angle(int n) const {
    const nlohmann::json j = state(*arm, "myRotation_Arrow" + std::to_string(n));
    return j.at(n == 3 ? 1 : 0).get<float>();
  }
};

TEST(RearArron, ButtonsAndChordsOfOnePartAddUpInOneFrame) {
  struct Case {
    const char* name;
    std::function<void(RearRig&)> act;
    std::function<float(RearRig&)> measure;
    float expected;
  };
  const std::vector<Case> cases = {
      {"lower button and left lower chord: two steps of the left leg",
       [](RearRig& r) { r.arm->arkaindirbuton(), r.hold("Q"), r.hold("DownArrow"); },
       [](RearRig& r) { return r.legL->local_position().y; }, 0.3f},
      {"lower button alone: one step of the right leg",
       [](RearRig& r) { r.arm->arkaindirbuton(), r.hold("Q"), r.hold("DownArrow"); },
       [](RearRig& r) { return r.legR->local_position().y; }, 0.4f},
      {"both section 2 positive buttons: twice the rate",
       [](RearRig& r) { r.arm->bombirileriac(), r.arm->bomkokac(); },
       [](RearRig& r) { return r.angle(2); }, 2.0f},
      {"both section 2 negative buttons and its chord: three steps",
       [](RearRig& r) {
         r.arm->bombirgeriac(), r.arm->bomkokkapat(), r.hold("Alpha2"), r.hold("H");
       },
       [](RearRig& r) { return r.angle(2); }, -3.0f},
      {"section 1 open button and its chord",
       [](RearRig& r) { r.arm->kepcebirac(), r.hold("Alpha1"), r.hold("T"); },
       [](RearRig& r) { return r.angle(1); }, 2.0f},
      {"carriage left button and its chord",
       [](RearRig& r) { r.arm->arkakepcesabirsol(), r.hold("R"), r.hold("W"); },
       [](RearRig& r) { return r.carriage->local_position().y; }, 0.7f},
      {"section 3 steps its Y angle",
       [](RearRig& r) { r.arm->bomikiileriac(), r.hold("Alpha3"), r.hold("U"); },
       [](RearRig& r) { return r.angle(3); }, 2.0f},
  };
  for (const Case& c : cases) {
    RearRig r;
    c.act(r);
    r.frame();
    EXPECT_NEAR(c.measure(r), c.expected, 1e-5f) << c.name;
  }
}

TEST(RearArron, EachButtonStepsItsOwnPartAndItsReleaseStopsIt) {
  // Legs, carriage and slide start at 0.5 and step 0.1 a frame; sections start at 0 and step 1.
  struct Case {
    const char* press;
    const char* release;
    std::function<float(RearRig&)> measure;
    float step;  // the change of one frame
  };
  auto leg_l = [](RearRig& r) { return r.legL->local_position().y; };
  auto leg_r = [](RearRig& r) { return r.legR->local_position().y; };
  auto carriage = [](RearRig& r) { return r.carriage->local_position().y; };
  auto section = [](int n) { return [n](RearRig& r) { return r.angle(n); }; };
  const std::vector<Case> cases = {
      {"arkakaldirbuton", "arkakaldirbutondur", leg_l, 0.1f},
      {"arkakaldirbuton", "arkakaldirbutondur", leg_r, 0.1f},
      {"arkaindirbuton", "arkaindirdurbuton", leg_l, -0.1f},
      {"arkaindirbuton", "arkaindirdurbuton", leg_r, -0.1f},
      {"arkakepcesabirsol", "arkakepcesabirsoldur", carriage, 0.1f},
      {"arkakepcesabitsag", "arkakepcesabitsagdur", carriage, -0.1f},
      {"kepcebirac", "kepcebiracdur", section(1), 1},
      {"kepcekapats", "kepcekapatdur", section(1), -1},
      {"bombirileriac", "bombirileriacdur", section(2), 1},
      {"bombirgeriac", "bombirgeriacdur", section(2), -1},
      {"bomkokac", "bombacdur", section(2), 1},
      {"bomkokkapat", "bombkokkapatdur", section(2), -1},
      {"bomikiileriac", "bomikiileriacdur", section(3), 1},
      {"bomikigeriac", "bomikigeriacdur", section(3), -1},
      {"arkabomacs", "arkabomacdur", section(4), 1},
      {"arkabomkapat", "arkabomkapatdur", section(4), -1},
  };
  register_game_types();
  const TypeInfo* info = registry().find("RearArron");
  ASSERT_NE(info, nullptr);
  for (const Case& c : cases) {
    RearRig r;
    const float start = c.measure(r);
    info->op(c.press)->call(*r.arm, nullptr);
    r.frames(2);
    EXPECT_NEAR(c.measure(r), start + 2 * c.step, 1e-5f) << c.press;
    info->op(c.release)->call(*r.arm, nullptr);
    r.frames(2);
    EXPECT_NEAR(c.measure(r), start + 2 * c.step, 1e-5f) << c.release << " stops it";
  }
}

TEST(RearArron, EachSectionStepsOnFromItsOwnStartingPose) {
  // Sections start at different angles; the first step continues from each one's own.
  struct Case {
    int section;
    const char* press;
  } cases[] = {{1, "kepcebirac"}, {2, "bombirileriac"}, {3, "bomikiileriac"}, {4, "arkabomacs"}};
  register_game_types();
  const TypeInfo* info = registry().find("RearArron");
  ASSERT_NE(info, nullptr);
  for (const Case& c : cases) {
    RearRig r;
    for (int n = 1; n <= 4; ++n) {
      const float start = 3.0f * static_cast<float>(n);
      r.section[n - 1]->set_local_euler_angles(n == 3 ? Vec3(0, start, 0) : Vec3(start, 0, 0));
    }
    info->op(c.press)->call(*r.arm, nullptr);
    r.frame();
    EXPECT_NEAR(r.angle(c.section), 3.0f * static_cast<float>(c.section) + 1, 1e-4f)
        << "section " << c.section;
  }
}

TEST(RearArron, TheSlideChordsDriveItToTheirOwnEnds) {
  struct Case {
    const char* direction;
    float end;
  } cases[] = {{"O", 1.0f}, {"L", 0.0f}};
  for (const Case& c : cases) {
    RearRig r;
    r.hold("Alpha5"), r.hold(c.direction);
    r.frames(2);
    EXPECT_NEAR(r.slide->local_position().y, c.end > 0.5f ? 0.7f : 0.3f, 1e-5f) << c.direction;
    r.frames(10);
    EXPECT_EQ(r.slide->local_position(), Vec3(0, c.end, 0)) << c.direction;
    r.release("Alpha5");
    r.slide->set_local_position(Vec3(0, 0.5f, 0));
    r.frame();
    EXPECT_EQ(r.slide->local_position(), Vec3(0, 0.5f, 0)) << "without its enabling key";
  }
}

TEST(RearArron, BothDirectionKeysRunBothMotionsInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(RearRig&)> place;
    const char* enabling;
    std::function<float(RearRig&)> measure;
    float expected;
  };
  const std::vector<Case> cases = {
      // Toward the forward end and back: the leg ends where it was.
      {"leg in the middle", [](RearRig&) {}, "E",
       [](RearRig& r) { return r.legR->local_position().y; }, 0.5f},
      // The first motion is stopped by the end, the second is not.
      {"leg at its forward end", [](RearRig& r) { r.legR->set_local_position(Vec3(0, 1, 0)); }, "E",
       [](RearRig& r) { return r.legR->local_position().y; }, 0.9f},
      {"section at its upper bound",
       [](RearRig& r) { r.section[1]->set_local_euler_angles(Vec3(20, 0, 0)); }, "Alpha2",
       [](RearRig& r) { return r.angle(2); }, 19.0f},
      {"section inside its range", [](RearRig&) {}, "Alpha4", [](RearRig& r) { return r.angle(4); },
       0.0f},
  };
  for (const Case& c : cases) {
    RearRig r;
    c.place(r);
    r.sound->pitch = 1;
    r.hold(c.enabling);
    for (const char* k : {"UpArrow", "DownArrow", "Y", "H", "I", "M"}) r.hold(k);
    r.frame();
    EXPECT_NEAR(c.measure(r), c.expected, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f) << c.name;
  }
  // The rise of both legs and their lowering together: each leg lowers first, then rises.
  RearRig r;
  r.legL->set_local_position(Vec3(0, 0, 0));
  r.arm->arkakaldirbuton();
  r.arm->arkaindirbuton();
  r.frame();
  EXPECT_NEAR(r.legL->local_position().y, 0.1f, 1e-6f);
  EXPECT_NEAR(r.legR->local_position().y, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.0f) << "buttons leave the sound alone";
}

TEST(RearArron, LeftLegRaiseChordRestartsTheSoundEveryFrameEvenAtItsEnd) {
  RearRig r;
  r.legL->set_local_position(Vec3(0, 1, 0));
  r.legR->set_local_position(Vec3(0, 1, 0));
  r.hold("Q"), r.hold("UpArrow");
  for (int i = 1; i <= 3; ++i) {
    r.frame();
    EXPECT_EQ(r.legL->local_position(), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f);
    EXPECT_EQ(r.sound->plays(), i);
    EXPECT_TRUE(r.sound->playing());
  }
  // The right leg's chord and the lowering chord raise the pitch but do not restart the sound.
  r.release("Q");
  r.hold("E");
  r.frame();
  r.hold("Q"), r.release("UpArrow"), r.hold("DownArrow");
  r.frame();
  EXPECT_EQ(r.sound->plays(), 3);
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f);
}

TEST(RearArron, ReleasingADirectionKeySetsThePitchUnlessALaterTestOfThePartMoves) {
  struct Case {
    const char* name;
    std::vector<const char*> held;  // before the release frame, and kept
    const char* released;           // in the release frame
    float pitch;
  };
  const std::vector<Case> cases = {
      {"forward key released while the back chord is held", {"Alpha2", "Y", "H"}, "Y", 1.14f},
      {"back key released while the forward chord is held", {"Alpha2", "Y", "H"}, "H", 1.0f},
      {"a direction key alone, released", {"Y"}, "Y", 1.0f},
      {"only the enabling key released: the pitch is left alone", {"Alpha2", "Y"}, "Alpha2", 0.5f},
  };
  for (const Case& c : cases) {
    RearRig r;
    for (const char* k : c.held) r.hold(k);
    r.frame();
    r.sound->pitch = 0.5f;
    r.release(c.released);
    r.frame();
    EXPECT_FLOAT_EQ(r.sound->pitch, c.pitch) << c.name;
  }
}

TEST(RearArron, MotionsStopExactlyOnTheirEndsAndBounds) {
  RearRig r;
  // An oblique end: the leg slides along a slanted line and lands on the end itself.
  const Vec3 end(0.3f, 0.9f, -0.25f);
  r.arm->forwardPos_L = end;
  r.legL->set_local_position(Vec3(0, 0, 0));
  r.arm->speedRear_Arrow4 = 70;  // 7 degrees per frame: 0, 7, 14, then 20 exactly
  r.arm->arkakaldirbuton();
  r.arm->arkabomacs();
  r.frames(11);
  EXPECT_EQ(r.legL->local_position(), end);
  EXPECT_EQ(r.angle(4), 20.0f);
  r.arm->arkabomacdur();
  r.arm->arkabomkapat();
  r.frames(7);
  EXPECT_EQ(r.angle(4), -20.0f);
  // The node itself shows the bound.
  EXPECT_NEAR(r.section[3]->local_euler_angles().x, 340.0f, 1e-3f);

  // A negative rate moves away from the end it names.
  RearRig away;
  away.arm->speed = -1;
  away.arm->arkakaldirbuton();
  away.frame();
  EXPECT_NEAR(away.legL->local_position().y, 0.4f, 1e-6f);
}

TEST(RearArron, AnAxisOutsideZeroToTwoRewritesTheSectionUnchanged) {
  RearRig r;
  const Quat start = euler(Vec3(10, 20, 30));
  r.section[0]->set_local_rotation(start);
  r.arm->myRotAxis_Arrow1 = static_cast<RearArron::RotAxis_Arrow1>(3);
  r.arm->kepcebirac();
  r.frames(2);
  EXPECT_LT(rotation_gap(r.section[0]->local_rotation(), start), 1e-6f);
  const nlohmann::json rot = state(*r.arm, "myRotation_Arrow1");
  EXPECT_NEAR(rot[0].get<float>(), 10, 1e-3f);
  EXPECT_NEAR(rot[1].get<float>(), 20, 1e-3f);
  EXPECT_NEAR(rot[2].get<float>(), 30, 1e-3f);
}

// The bucket's cylinder hangs below the dipper's: pair D is right only if C turned first.
TEST(RearArron, PistonPairsLookAtEachOtherWithPairCBeforePairD) {
  RearRig r;
  Node* c1 = r.node("C1", nullptr, Vec3(0, 0, 0));
  Node* c2 = r.node("C2", nullptr, Vec3(0, 2, 3));
  Node* d1 = r.node("D1", nullptr, Vec3(1, -1, 0));
  Node* d2 = r.node("D2", c1, Vec3(0.5f, 0.5f, 1));  // turns with C1
  Node* lone = r.node("F1", nullptr, Vec3(4, 0, 0));
  lone->set_local_rotation(euler(Vec3(0, 45, 0)));
  r.arm->Piston1C = c1, r.arm->Piston2C = c2;
  r.arm->Piston1D = d1, r.arm->Piston2D = d2;
  r.arm->Piston1F = lone;  // its other end is missing: skipped
  r.frame();
  auto faces = [](Node* from, Node* to) {
    return glm::dot(from->forward(), glm::normalize(to->position() - from->position()));
  };
  EXPECT_NEAR(faces(c1, c2), 1, 1e-5f);
  EXPECT_NEAR(faces(c2, c1), 1, 1e-5f);
  EXPECT_NEAR(faces(d1, d2), 1, 1e-5f);
  EXPECT_NEAR(faces(d2, d1), 1, 1e-5f);
  EXPECT_LT(rotation_gap(lone->rotation(), euler(Vec3(0, 45, 0))), 1e-6f);
  // Positions do not change.
  EXPECT_EQ(c2->position(), Vec3(0, 2, 3));
}

}  // namespace
}  // namespace gw::test
