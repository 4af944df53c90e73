#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/machines/front_arrow.h"
#include "game/machines/front_bucket.h"
#include "game/machines/front_lift.h"
#include "game/machines/rear_arron.h"
#include "tests/backhoe/backhoe_rig.h"

namespace gw::test {
namespace {

// The loader: arm steps of 1 degree and plate steps of 2 degrees per 0.1 s frame, both within
// -10..10 degrees unless a test narrows them. The linkage part starts at 20 degrees.
struct LoaderRig : Rig {
  Node* loader = node("Loader");
  SoundSource* sound = loader->add<SoundSource>();
  FrontArrow* front = loader->add<FrontArrow>();
  Node* arm = node("Arm", loader);
  Node* plate = node("Plate", arm);
  Node* det = node("Det", arm);

  LoaderRig() {
    det->set_local_euler_angles(Vec3(20, 0, 0));
    arm->set_local_euler_angles(Vec3(0, 0, 35));  // the first frame puts the arm at rest
    FrontArrow& f = *front;
    f.arm = arm, f.plate = plate, f.Det = det;
    f.armSpeed = 10, f.plateSpeed = 20;
    f.minArmAngle = -10, f.maxArmAngle = 10, f.minPlateAngle = -10, f.maxPlateAngle = 10;
    f.KeyAB1 = key("F"), f.KeyFOR1 = key("DownArrow"), f.KeyBAK1 = key("UpArrow");
    f.KeyAB2 = key("G"), f.KeyFOR2 = key("S"), f.KeyBAK2 = key("W");
  }
  float arm_angle() const { return state_x(*front, "armRot"); }
  float plate_angle() const { return state_x(*front, "plateRot"); }
  float det_angle() const { return state_x(*front, "DetRot"); }
};

// The parts are posed from the stored angles every frame; one that is posed already is not
// worked out again, so what must be seen is a part put back after anything else turned it.
TEST(FrontArrow, PartsTurnedBySomethingElseArePosedAgainFromTheStoredAngles) {
  struct Case {
    const char* name;
    std::function<Node*(LoaderRig&)> disturb;  // gives the node that must be posed
    Vec3 expected;                             // its local Euler angles after the next frame
  };
  const std::vector<Case> cases = {
      {"the arm turned",
       [](LoaderRig& r) {
         r.arm->rotate(Vec3(0, 1, 0), 15, Space::Self);
         return r.arm;
       },
       Vec3(0, 0, 0)},
      {"the plate turned",
       [](LoaderRig& r) {
         r.plate->set_local_euler_angles(Vec3(3, 0, 0));
         return r.plate;
       },
       Vec3(0, 0, 0)},
      {"the linkage turned",
       [](LoaderRig& r) {
         r.det->set_local_euler_angles(Vec3(0, 40, 0));
         return r.det;
       },
       Vec3(20, 0, 0)},
      {"another node given as the arm",
       [](LoaderRig& r) {
         Node* other = r.node("OtherArm", r.loader);
         other->set_local_euler_angles(Vec3(0, 0, 35));
         r.front->arm = other;
         return other;
       },
       Vec3(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderRig r;
    r.frames(3);  // posed, and then left as it is
    Node* part = c.disturb(r);
    r.frame();
    const Quat q = part->local_rotation(), want = glm::normalize(euler(c.expected));
    EXPECT_EQ(std::memcmp(&q, &want, sizeof(Quat)), 0)
        << "got " << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

TEST(FrontArrow, JoystickDeadZonesAreStrict) {
  struct Case {
    Vec2 stick;
    float arm, plate, pitch;  // after one frame; 0.5 is the untouched pitch
  };
  const std::vector<Case> cases = {
      {{0.3f, 0.3f}, 0, 0, 0.5f},
      {{-0.3f, -0.3f}, 0, 0, 0.5f},
      {{0.31f, 0}, 0, 2, 1.14f},
      {{-0.31f, 0}, 0, -2, 1.14f},
      {{0, -0.31f}, 1, -1, 1.14f},   // down lowers the arm; the plate
                                     // turns back
      {{0, 0.31f}, -1, 1, 1.14f},    // up raises it
      {{0.5f, 0.5f}, -1, 3, 1.14f},  // diagonal: one plate step and one arm step
  };
  for (const Case& c : cases) {
    LoaderRig r;
    r.sound->pitch = 0.5f;
    r.stick(c.stick);
    r.frame();
    EXPECT_NEAR(r.arm_angle(), c.arm, 1e-5f) << c.stick.x << ", " << c.stick.y;
    EXPECT_NEAR(r.plate_angle(), c.plate, 1e-5f) << c.stick.x << ", " << c.stick.y;
    EXPECT_FLOAT_EQ(r.sound->pitch, c.pitch) << c.stick.x << ", " << c.stick.y;
    // The poses are written every frame, moved or not: the arm leaves its scene pose for armRot.
    EXPECT_LT(rotation_gap(r.arm->local_rotation(), euler(Vec3(c.arm, 0, 0))), 1e-6f)
        << c.stick.x << ", " << c.stick.y;
  }
}

TEST(FrontArrow, ArmStepsAreRefusedWholeAndTurnPlateAndLinkageBack) {
  LoaderRig r;
  r.front->maxArmAngle = 3.5f;
  r.front->minPlateAngle = -2;
  r.stick(Vec2(0, -1));  // lower
  r.frames(3);
  EXPECT_NEAR(r.arm_angle(), 3, 1e-5f);
  // The next step would end at 4: refused, so the arm stops short of its bound, silently.
  r.sound->pitch = 0.5f;
  r.frames(2);
  EXPECT_NEAR(r.arm_angle(), 3, 1e-5f);
  EXPECT_FLOAT_EQ(r.sound->pitch, 0.5f);
  // Plate and linkage turned back by the same 3 degrees, the plate past its range.
  EXPECT_NEAR(r.plate_angle(), -3, 1e-5f);
  EXPECT_NEAR(r.det_angle(), 17, 1e-4f);
  EXPECT_LT(rotation_gap(r.det->local_rotation(), euler(Vec3(17, 0, 0))), 1e-6f);
  EXPECT_LT(rotation_gap(r.arm->local_rotation(), euler(Vec3(3, 0, 0))), 1e-6f)
      << "the arm's pose is armRot alone";
  // Outside its range the plate steps only where a step ends inside it.
  r.stick(Vec2(-1, 0));  // -2: ends at -5
  r.frame();
  EXPECT_NEAR(r.plate_angle(), -3, 1e-5f);
  r.stick(Vec2(1, 0));  // +2: ends at -1
  r.frame();
  EXPECT_NEAR(r.plate_angle(), -1, 1e-5f);
}

TEST(FrontArrow, AStepMayEndExactlyOnItsBound) {
  // Steps of exactly 1 (arm) and 2 (plate) degrees from 0 reach bounds of 3 and 4 exactly.
  struct Case {
    const char* name;
    Vec2 stick;
    std::function<float(LoaderRig&)> measure;
    float bound;
    int frames;
  };
  const std::vector<Case> cases = {
      {"arm down to its top", {0, -1}, [](LoaderRig& r) { return r.arm_angle(); }, 3, 3},
      {"arm up to its bottom", {0, 1}, [](LoaderRig& r) { return r.arm_angle(); }, -3, 3},
      {"plate to its top", {1, 0}, [](LoaderRig& r) { return r.plate_angle(); }, 4, 2},
      {"plate to its bottom", {-1, 0}, [](LoaderRig& r) { return r.plate_angle(); }, -4, 2},
  };
  for (const Case& c : cases) {
    LoaderRig r;
    r.front->minArmAngle = -3, r.front->maxArmAngle = 3;
    r.front->minPlateAngle = -4, r.front->maxPlateAngle = 4;
    if (c.stick.y != 0) r.front->minPlateAngle = -10, r.front->maxPlateAngle = 10;
    r.stick(c.stick);
    r.frames(c.frames + 2);
    EXPECT_NEAR(c.measure(r), c.bound, 1e-5f) << c.name;
  }
}

TEST(FrontArrow, RangesSetTheWrongWayRoundAreSwappedAfterTheJoystickSteps) {
  // The joystick steps of the first frame meet the unswapped range and are refused.
  LoaderRig stick;
  stick.front->minArmAngle = 10, stick.front->maxArmAngle = -10;
  stick.front->minPlateAngle = 10, stick.front->maxPlateAngle = -10;
  stick.stick(Vec2(1, -1));
  stick.frame();
  EXPECT_EQ(stick.arm_angle(), 0);
  EXPECT_EQ(stick.plate_angle(), 0);
  EXPECT_EQ(stick.front->minArmAngle, -10);
  EXPECT_EQ(stick.front->maxArmAngle, 10);
  EXPECT_EQ(stick.front->minPlateAngle, -10);
  stick.frame();
  EXPECT_NEAR(stick.arm_angle(), 1, 1e-5f);
  EXPECT_NEAR(stick.plate_angle(), 1, 1e-5f);
  // The chords come after the swap and work in the first frame.
  LoaderRig keys;
  keys.front->minArmAngle = 10, keys.front->maxArmAngle = -10;
  keys.hold("F"), keys.hold("DownArrow");
  keys.frame();
  EXPECT_NEAR(keys.arm_angle(), 1, 1e-5f);
  // The linkage range is private and kept in order too.
  LoaderRig det;
  set_field(*det.front, "minDetAngle", 5);
  det.frame();
  EXPECT_EQ(state(*det.front, "minDetAngle"), 0);
  EXPECT_EQ(state(*det.front, "maxDetAngle"), 5);
}

TEST(FrontArrow, BothDirectionKeysStepPositiveWhileAllowedThenNegative) {
  struct Case {
    const char* part;
    std::vector<const char*> keys;
    std::vector<float> expected;  // after each frame
  };
  const std::vector<Case> cases = {
      {"arm", {"F", "DownArrow", "UpArrow"}, {1, 2, 3, 2, 3, 2}},
      {"plate", {"G", "S", "W"}, {2, 4, 6, 4, 6, 4}},
  };
  for (const Case& c : cases) {
    LoaderRig r;
    r.front->maxArmAngle = 3.5f;
    r.front->maxPlateAngle = 7;
    for (const char* k : c.keys) r.hold(k);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      r.frame();
      const float got = c.part[0] == 'a' ? r.arm_angle() : r.plate_angle();
      EXPECT_NEAR(got, c.expected[i], 1e-5f) << c.part << " frame " << i;
    }
  }
}

TEST(FrontArrow, ADirectionKeyReleaseSetsThePitchAfterTheFramesSteps) {
  LoaderRig r;
  r.hold("F"), r.hold("DownArrow");
  r.frame();
  r.release("DownArrow");
  r.hold("G"), r.hold("S");  // the plate moves in the release frame
  r.frame();
  EXPECT_NEAR(r.plate_angle(), 1, 1e-5f);  // -1 from the arm, +2 from the chord
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.0f);
  r.frame();
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f);
  // Releasing only the enabling key leaves the pitch.
  r.release("G");
  r.frame();
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f);
  // Each of the four direction keys rests the pitch when released.
  for (const char* chord : {"F DownArrow", "F UpArrow", "G S", "G W"}) {
    LoaderRig each;
    const std::string keys = chord;
    const std::string enabling = keys.substr(0, 1), direction = keys.substr(2);
    each.hold(enabling), each.hold(direction);
    each.frame();
    EXPECT_FLOAT_EQ(each.sound->pitch, 1.14f) << chord;
    each.release(direction);
    each.frame();
    EXPECT_FLOAT_EQ(each.sound->pitch, 1.0f) << chord;
  }
}

TEST(FrontArrow, HeldButtonsStepEveryFrameUnlessTheJoystickIsInUseAndTheSliderStepsThePlate) {
  LoaderRig r;
  r.frame();
  r.front->indirbuton();         // plate +2 a frame
  r.front->butononkovakaldir();  // arm +1 a frame
  r.frames(3);
  EXPECT_NEAR(r.plate_angle(), 6 - 3, 1e-5f);  // the arm turns the plate back by its steps
  EXPECT_NEAR(r.arm_angle(), 3, 1e-5f);
  r.front->indirbutondur();
  r.front->butononkovakaldirdur();
  r.frames(2);
  EXPECT_NEAR(r.plate_angle(), 3, 1e-5f);
  EXPECT_NEAR(r.arm_angle(), 3, 1e-5f);
  // The stick pushed up raises the arm over a held lowering button; its plate axis, at rest,
  // leaves the held plate button alone. Let go, the arm's flags are cleared.
  r.front->butononkovakaldir();
  r.front->kaldirbuton();  // plate -2 a frame
  r.stick(Vec2(0, 0.9f));
  r.frames(2);
  EXPECT_NEAR(r.arm_angle(), 1, 1e-5f);
  EXPECT_NEAR(r.plate_angle(), 3 - 4 + 2, 1e-5f);
  r.stick(Vec2(0, 0));
  r.front->kaldirbutondur();
  r.frames(2);
  EXPECT_NEAR(r.arm_angle(), 1, 1e-5f);
  EXPECT_EQ(state(*r.front, "kova"), false);
  EXPECT_EQ(state(*r.front, "kovaa"), false);
  // A finger on the stick inside the dead zone holds both axes: the buttons wait.
  r.engine->input().joystick_slot("dozer").holders = 1;
  r.front->indirbuton();
  r.frames(2);
  EXPECT_NEAR(r.plate_angle(), 1, 1e-5f);
  r.engine->input().joystick_slot("dozer").holders = 0;
  r.front->indirbutondur();
  // The slider handler: -value * dt degrees, and 0 still raises the pitch.
  r.sound->pitch = 0.5f;
  r.front->OnValueChanged(0);
  EXPECT_NEAR(r.plate_angle(), 1, 1e-5f);
  EXPECT_FLOAT_EQ(r.sound->pitch, 1.14f);
  r.front->OnValueChanged(30);
  EXPECT_NEAR(r.plate_angle(), -2, 1e-5f);
  r.front->OnValueChanged(-200);  // ends at 18: refused
  EXPECT_NEAR(r.plate_angle(), -2, 1e-5f);
}

// The bucket tilts the Z angle of its target within -20..20 degrees at 3 degrees per frame.
struct BucketRig : Rig {
  Node* machine = node("Machine");
  SoundSource* shared = machine->add<SoundSource>();
  RearArron* rear = machine->add<RearArron>();
  Node* holder = node("Front");
  FrontBucket* bucket = holder->add<FrontBucket>();
  Node* target = node("Bucket", holder);

  BucketRig() {
    target->set_local_euler_angles(Vec3(5, 0, 14));
    FrontBucket& b = *bucket;
    b.target = target, b.speed = 30, b.minValue = -20, b.maxValue = 20;
    b.myRotAxis = FrontBucket::RotAxis::ZAxis;
    b.KeyAB = key("H"), b.KeyFOR = key("UpArrow"), b.KeyBAK = key("DownArrow");
    b.soundT = rear;
  }
  float tilt() const { return state(*bucket, "myRotation").at(2).get<float>(); }
};

TEST(FrontBucket, ADirectionKeyAloneOrTheEnablingKeyAloneTiltsNothing) {
  const std::vector<std::vector<const char*>> cases = {
      {"UpArrow"}, {"DownArrow"}, {"H"}, {"UpArrow", "DownArrow"}};
  for (const auto& held : cases) {
    BucketRig r;
    for (const char* k : held) r.hold(k);
    r.frames(2);
    EXPECT_NEAR(r.tilt(), 14, 1e-5f) << held.size() << " keys, first " << held[0];
  }
}

TEST(FrontBucket, TiltIsClampedAndBothKeysMeetOneStepBelowTheTop) {
  BucketRig r;
  r.hold("H"), r.hold("UpArrow");
  r.frames(3);  // 17, then 20 exactly, then 20
  EXPECT_EQ(r.tilt(), 20.0f);
  EXPECT_FLOAT_EQ(r.shared->pitch, 1.14f);
  EXPECT_NEAR(r.target->local_euler_angles().x, 5, 1e-3f) << "other angles are kept";
  r.hold("DownArrow");
  r.frame();
  EXPECT_NEAR(r.tilt(), 17, 1e-5f);
  r.frame();  // inside the range both steps cancel
  EXPECT_NEAR(r.tilt(), 17, 1e-5f);
  r.release("UpArrow");
  r.frames(20);
  EXPECT_EQ(r.tilt(), -20.0f);
  r.release("DownArrow");
  r.frame();
  EXPECT_FLOAT_EQ(r.shared->pitch, 1.0f);
  // A range set the wrong way round is not swapped: the lower bound is tested first and wins.
  BucketRig inverted;
  inverted.bucket->minValue = 20, inverted.bucket->maxValue = -20;
  inverted.hold("H"), inverted.hold("DownArrow");
  inverted.frame();
  EXPECT_EQ(inverted.tilt(), 20.0f);
}

TEST(FrontBucket, AnAxisOutsideZeroToTwoRewritesTheTargetUnchanged) {
  BucketRig r;
  r.bucket->myRotAxis = static_cast<FrontBucket::RotAxis>(-1);
  r.hold("H"), r.hold("UpArrow");
  r.frames(2);
  EXPECT_LT(rotation_gap(r.target->local_rotation(), euler(Vec3(5, 0, 14))), 1e-6f);
  EXPECT_NEAR(r.tilt(), 14, 1e-3f);
  EXPECT_FLOAT_EQ(r.shared->pitch, 1.14f);
}

// The rear arm's sound is the machine's hydraulic sound; the bucket and the front legs set its
// pitch too, and the last writer in frame order wins. The loader arm keeps its own sound.
TEST(SharedHydraulicSound, PitchFollowsTheLastStepOrReleaseOfAnyComponent) {
  Rig r;
  Node* machine = r.node("Machine");
  SoundSource* shared = machine->add<SoundSource>();
  shared->clip = clip_named("hydraulic");
  RearArron* rear = machine->add<RearArron>();
  rear->targetA_L = r.node("RearLeg", machine);
  rear->KeyAB_L = key("Q"), rear->KeyFOR_L = key("W"), rear->KeyBAK_L = key("S");
  FrontBucket* bucket = r.node("Bucket")->add<FrontBucket>();
  bucket->target = r.node("BucketNode");
  bucket->KeyAB = key("H"), bucket->KeyFOR = key("U"), bucket->KeyBAK = key("Y");
  bucket->soundT = rear;
  bucket->minValue = -90, bucket->maxValue = 90, bucket->speed = 10;
  FrontLift* lift = r.node("Legs")->add<FrontLift>();
  lift->targetA_L = r.node("FrontLeg");
  lift->targetB_R = r.node("FrontLegR");
  lift->KeyAB_L = key("K"), lift->KeyFOR_L = key("I"), lift->KeyBAK_L = key("O");
  lift->soundG = rear;
  Node* loader = r.node("Loader");
  SoundSource* own = loader->add<SoundSource>();
  FrontArrow* front = loader->add<FrontArrow>();
  front->arm = r.node("Arm", loader);
  front->armSpeed = 10, front->minArmAngle = -90, front->maxArmAngle = 90;
  front->KeyAB1 = key("F"), front->KeyFOR1 = key("V"), front->KeyBAK1 = key("C");

  struct Step {
    const char* note;
    std::vector<const char*> down, up;
    float shared, own;
  };
  const std::vector<Step> steps = {
      {"front leg chord", {"K", "I"}, {}, 1.14f, 1.0f},
      {"bucket moves, then the front leg's key release", {"H", "U"}, {"I"}, 1.0f, 1.0f},
      {"bucket chord alone", {}, {}, 1.14f, 1.0f},
      {"rear leg moves, then the bucket's key release", {"Q", "W"}, {"U"}, 1.0f, 1.0f},
      {"loader arm chord: its own sound", {"F", "V"}, {}, 1.14f, 1.14f},
      {"loader key release", {}, {"V"}, 1.14f, 1.0f},
  };
  int plays = 0;
  for (const Step& s : steps) {
    for (const char* k : s.down) r.hold(k);
    for (const char* k : s.up) r.release(k);
    r.frame();
    EXPECT_FLOAT_EQ(shared->pitch, s.shared) << s.note;
    EXPECT_FLOAT_EQ(own->pitch, s.own) << s.note;
    if (r.engine->input().key(key("Q")) && r.engine->input().key(key("W"))) ++plays;
  }
  EXPECT_EQ(shared->plays(), plays) << "the rear left leg's chord restarts the shared sound";
  EXPECT_EQ(own->plays(), 0);
}

TEST(FrontLift, EachLegMovesOnlyWithItsOwnEnablingKey) {
  // Both legs start in the middle; K enables the left leg, L the right one.
  struct Case {
    const char* enable;
    const char* direction;
    float left, right;  // after one frame
  } cases[] = {
      {"K", "UpArrow", 0.6f, 0.5f},
      {"K", "DownArrow", 0.4f, 0.5f},
      {"L", "UpArrow", 0.5f, 0.6f},
      {"L", "DownArrow", 0.5f, 0.4f},
  };
  for (const Case& c : cases) {
    Rig r;
    FrontLift* lift = r.node("Legs")->add<FrontLift>();
    Node* left = r.node("Left", nullptr, Vec3(0, 0.5f, 0));
    Node* right = r.node("Right", nullptr, Vec3(0, 0.5f, 0));
    lift->targetA_L = left, lift->targetB_R = right, lift->speed = 1;
    lift->forwardPos_L = lift->forwardPos_R = Vec3(0, 1, 0);
    lift->rearPos_L = lift->rearPos_R = Vec3(0, 0, 0);
    lift->KeyAB_L = key("K"), lift->KeyAB_R = key("L");
    lift->KeyFOR_L = lift->KeyFOR_R = key("UpArrow");
    lift->KeyBAK_L = lift->KeyBAK_R = key("DownArrow");
    r.hold(c.enable), r.hold(c.direction);
    r.frame();
    EXPECT_NEAR(left->local_position().y, c.left, 1e-6f) << c.enable << " " << c.direction;
    EXPECT_NEAR(right->local_position().y, c.right, 1e-6f) << c.enable << " " << c.direction;
  }
}

TEST(FrontLift, ReleasingAnyDirectionKeySetsTheRestPitch) {
  // Each leg with its own pair of direction keys, so that a release is seen by one chord.
  struct Case {
    const char* enable;
    const char* direction;
  } cases[] = {{"K", "U"}, {"K", "J"}, {"L", "I"}, {"L", "M"}};
  for (const Case& c : cases) {
    Rig r;
    Node* machine = r.node("Machine");
    SoundSource* shared = machine->add<SoundSource>();
    RearArron* rear = machine->add<RearArron>();
    FrontLift* lift = r.node("Legs")->add<FrontLift>();
    lift->targetA_L = r.node("Left", nullptr, Vec3(0, 0.5f, 0));
    lift->targetB_R = r.node("Right", nullptr, Vec3(0, 0.5f, 0));
    lift->speed = 1, lift->soundG = rear;
    lift->forwardPos_L = lift->forwardPos_R = Vec3(0, 1, 0);
    lift->KeyAB_L = key("K"), lift->KeyAB_R = key("L");
    lift->KeyFOR_L = key("U"), lift->KeyBAK_L = key("J");
    lift->KeyFOR_R = key("I"), lift->KeyBAK_R = key("M");
    r.hold(c.enable), r.hold(c.direction);
    r.frame();
    EXPECT_FLOAT_EQ(shared->pitch, 1.14f) << c.direction;
    r.release(c.direction);
    r.frame();
    EXPECT_FLOAT_EQ(shared->pitch, 1.0f) << c.direction << " released";
  }
}

TEST(FrontLift, BothDirectionKeysRaiseThenLowerInOneFrame) {
  Rig r;
  Node* machine = r.node("Machine");
  SoundSource* shared = machine->add<SoundSource>();
  RearArron* rear = machine->add<RearArron>();
  FrontLift* lift = r.node("Legs")->add<FrontLift>();
  Node* left = r.node("Left", nullptr, Vec3(0, 1, 0));
  Node* right = r.node("Right", nullptr, Vec3(0, 0.5f, 0));
  lift->targetA_L = left, lift->targetB_R = right, lift->speed = 1, lift->soundG = rear;
  lift->forwardPos_L = lift->forwardPos_R = Vec3(0, 1, 0);
  lift->rearPos_L = lift->rearPos_R = Vec3(0, 0, 0);
  lift->KeyAB_L = key("K"), lift->KeyAB_R = key("L");
  lift->KeyFOR_L = lift->KeyFOR_R = key("UpArrow");
  lift->KeyBAK_L = lift->KeyBAK_R = key("DownArrow");
  r.hold("K"), r.hold("L"), r.hold("UpArrow"), r.hold("DownArrow");
  r.frame();
  // At the raised end the raise does nothing and the lowering moves a whole step.
  EXPECT_NEAR(left->local_position().y, 0.9f, 1e-6f);
  EXPECT_NEAR(right->local_position().y, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(shared->pitch, 1.14f);
  // Lowered all the way: it stops exactly on the end, and the chord there still sets the pitch.
  r.release("UpArrow");
  r.frames(12);
  EXPECT_EQ(left->local_position(), Vec3(0, 0, 0));
  shared->pitch = 0.5f;
  r.frame();
  EXPECT_FLOAT_EQ(shared->pitch, 1.14f);
}

}  // namespace
}  // namespace gw::test
