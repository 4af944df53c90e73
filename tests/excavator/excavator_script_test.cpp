// The tracked excavator's controller: start, buttons, frame order, the two keyboard modes, the
// mode key, the door and the tread textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/excavator/excavator_rig.h"

namespace gw::testing {
namespace {

void expect_spun(const Node* wheel, float degrees, const char* what) {
  Quat expected = euler(Vec3(0, 90, 0)) * angle_axis(degrees, Vec3(0, 0, 1));
  EXPECT_NEAR(angle_between(wheel->local_rotation(), expected), 0, 0.1f) << what;
}

TEST(ExcavatorStart, WritesBoomSpeedAndPlaysBigOpenFromItsStart) {
  ExcavatorRig rig;
  EXPECT_EQ(rig.anim->current_state_name(0), "Idle");
  rig.run();
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 10.0f);
  EXPECT_EQ(rig.anim->current_state_name(0), "BigOpen");
  EXPECT_EQ(rig.anim->current_state(0)->time, 0.0f);
  EXPECT_EQ(rig.field("InDriveMode"), true);
  EXPECT_EQ(rig.field("opened"), false);
  // In drive mode the boom speed keeps the value until a boom button writes it.
  rig.run(30);
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 10.0f);
}

// --- buttons ------------------------------------------------------------------------------------

TEST(ExcavatorButtons, EachPairSetsItsFlagAndTheMotionWritesEveryFrameWhileHeld) {
  struct Row {
    const char* press;
    const char* release;
    const char* flag;
    const char* speed;  // parameter the motion writes
    float value;
    const char* position;  // "" when the motion writes no position
    bool release_stops;    // the release writes speed 0
  } rows[] = {
      {"gobeksagacac", "gobeksagacdur", "gobeksag", "RotateSpeed", -0.2f, "", true},
      {"gobeksolacac", "gobeksoldurac", "gobeksol", "RotateSpeed", 0.2f, "", true},
      {"anakolindirac", "anakolindirdur", "anakolindir", "BigArmSpeed", -0.5f, "BigArmPosition",
       true},
      {"anakolkaldirac", "anakolkaldirdur", "anakolkaldir", "BigArmSpeed", 0.5f, "BigArmPosition",
       true},
      {"kovaacac", "kovaacdur", "kovaac", "ShovelSpeed", 0.3f, "ShovelPosition", true},
      {"kovakapatac", "kovakapatdur", "kovakapat", "ShovelSpeed", -0.3f, "ShovelPosition", true},
      {"anakolonkaldirac", "anakolonkaldirdur", "anakolonkaldir", "SmallArmSpeed", 0.4f,
       "SmallArmPosition", true},
      {"anakolonindirac", "anakolonindirdur", "anakolonindir", "SmallArmSpeed", -0.4f,
       "SmallArmPosition", true},
      // The second stick-lower binding: same flag, and its release leaves the stick going.
      {"anakolonac", "anakolondur", "anakolonindir", "SmallArmSpeed", -0.4f, "SmallArmPosition",
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.press);
    ExcavatorRig rig;
    rig.run();
    const bool has_position = *r.position != 0;
    rig.anim->set_float(r.speed, 7);
    if (has_position) rig.anim->set_integer(r.position, 0);  // at the lowered end

    rig.call(r.press);
    EXPECT_EQ(rig.field(r.flag), true);
    EXPECT_EQ(rig.anim->get_float(r.speed), 7.0f);  // a press only sets the flag
    rig.run();
    EXPECT_FLOAT_EQ(rig.anim->get_float(r.speed), r.value);
    // The buttons ignore the ends: position 1 every frame, whatever the controller marked.
    if (has_position) {
      EXPECT_EQ(rig.anim->get_integer(r.position), 1);
      rig.anim->set_integer(r.position, 2);
      rig.run();
      EXPECT_EQ(rig.anim->get_integer(r.position), 1);
    }

    rig.call(r.release);
    EXPECT_EQ(rig.field(r.flag), false);
    rig.run(3);
    EXPECT_FLOAT_EQ(rig.anim->get_float(r.speed), r.release_stops ? 0.0f : r.value);
  }
}

// The excavator's parameters, made in the opposite order to the rig's, so that each is at
// another place.
void add_parameters_reversed(AnimController& a) {
  a.add_bool("DoorOpen", false);
  a.add_float("RotateSpeed", 0);
  a.add_integer("ShovelPosition", 1);
  a.add_float("ShovelSpeed", 0);
  a.add_integer("SmallArmPosition", 1);
  a.add_float("SmallArmSpeed", 0);
  a.add_integer("BigArmPosition", 0);
  a.add_float("BigArmSpeed", 0);
}

TEST(ExcavatorButtons, WritesReachTheParametersTheControllerHasNowAfterTheyChange) {
  struct Case {
    const char* name;
    // Changes the parameters after a first frame; gives the controller that is to be written.
    std::function<AnimController*(ExcavatorRig&)> change;
    nlohmann::json expected;   // its parameters after a frame of the boom-raise and door keys
    const char* warning = "";  // what the controller reports, if anything
  };
  const nlohmann::json written = {
      {"BigArmPosition", 1}, {"BigArmSpeed", 0.5}, {"DoorOpen", true},      {"RotateSpeed", 0.0},
      {"ShovelPosition", 1}, {"ShovelSpeed", 0.0}, {"SmallArmPosition", 1}, {"SmallArmSpeed", 0.0}};
  nlohmann::json int_speed = written;
  int_speed["BigArmSpeed"] = 3;
  const std::vector<Case> cases = {
      {"the parameters made again in another order",
       [](ExcavatorRig& r) {
         r.anim->clear_parameters();
         add_parameters_reversed(*r.anim);
         return r.anim;
       },
       written},
      {"one parameter replaced by one of another kind",
       [](ExcavatorRig& r) {
         r.anim->add_integer("BigArmSpeed", 3);
         return r.anim;
       },
       int_speed, "set_float \"BigArmSpeed\": it is not a float parameter"},
      {"the parameters cleared",
       [](ExcavatorRig& r) {
         r.anim->clear_parameters();
         return r.anim;
       },
       nlohmann::json::object(), "set_integer \"BigArmPosition\": there is no such parameter"},
      {"another controller given",
       [](ExcavatorRig& r) {
         AnimController* other = r.machine->add<AnimController>();
         add_parameters_reversed(*other);
         r.ex->anim = other;
         return other;
       },
       written},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExcavatorRig rig;
    rig.run();  // the places are found
    const nlohmann::json first_before = rig.anim->parameters_json();
    log().clear();
    AnimController* target = c.change(rig);
    rig.call("anakolkaldirac");
    rig.tap("F");
    rig.run();
    EXPECT_EQ(target->parameters_json(), c.expected);
    if (*c.warning) {
      EXPECT_TRUE(log().contains(c.warning)) << c.warning;
    } else {
      EXPECT_TRUE(log().lines().empty());
    }
    if (target != rig.anim) {
      EXPECT_EQ(rig.anim->parameters_json(), first_before);
    }
  }
}

TEST(ExcavatorButtons, DrivePairsOnlySetAndClearTheirFlags) {
  const char* rows[][3] = {{"ileriac", "ileridur", "ileri"},
                           {"geriac", "geriacdur", "geri"},
                           {"solileriac", "solileriacdur", "solileri"},
                           {"sagileriac", "sagileridur", "sagileri"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    ExcavatorRig rig;
    rig.run();
    nlohmann::json before = rig.anim->parameters_json();
    rig.call(r[0]);
    EXPECT_EQ(rig.field(r[2]), true);
    rig.call(r[1]);
    EXPECT_EQ(rig.field(r[2]), false);
    EXPECT_EQ(rig.anim->parameters_json(), before);
  }
}

TEST(ExcavatorButtons, WhenBothOfAPairAreHeldTheLaterWriteStands) {
  ExcavatorRig rig;
  for (const char* op : {"anakolonindirac", "anakolonkaldirac", "gobeksagacac", "gobeksolacac",
                         "anakolkaldirac", "anakolindirac", "kovaacac", "kovakapatac"})
    rig.call(op);
  rig.run();
  EXPECT_FLOAT_EQ(rig.anim->get_float("SmallArmSpeed"), 0.4f);  // the stick raises
  EXPECT_FLOAT_EQ(rig.anim->get_float("RotateSpeed"), 0.2f);    // the slew goes left
  EXPECT_FLOAT_EQ(rig.anim->get_float("BigArmSpeed"), -0.5f);   // the boom lowers
  EXPECT_FLOAT_EQ(rig.anim->get_float("ShovelSpeed"), -0.3f);   // the bucket closes
}

TEST(ExcavatorButtons, ForwardAndBackwardTogetherCancelAndLeaveTheBackwardOffsets) {
  ExcavatorRig rig;
  const Vec3 start = rig.machine->position();
  rig.call("ileriac");
  rig.call("geriac");
  rig.run(60);
  // Each frame's four pivots cancel to first order (one second of forward alone is ~1 m).
  EXPECT_LT(glm::length(rig.machine->position() - start), 0.02f);
  EXPECT_LT(std::abs(heading_delta(kHeading, rig.heading())), 1e-2f);
  EXPECT_FLOAT_EQ(rig.offset_left().y, tread_offset(rig.time(), -1));
  EXPECT_FLOAT_EQ(rig.offset_right().y, tread_offset(rig.time(), -1));
}

// --- drive mode ---------------------------------------------------------------------------------

// The wheels' turn is worked out once for a frame's angle and kept while the angle repeats; a
// frame of another length must turn them by its own angle.
TEST(ExcavatorDriveKeys, WheelsTurnByEachFramesOwnAngleWhenTheFrameTimeChanges) {
  ExcavatorRig rig;
  rig.run();
  rig.hold("Q");  // right track forward
  rig.hold("E");  // left track forward
  Node* wheels[] = {rig.wheelFR, rig.wheelBR, rig.wheelFL, rig.wheelBL};
  Quat expected[4];
  for (int i = 0; i < 4; ++i) expected[i] = wheels[i]->local_rotation();
  for (float dt : {kDt, kDt, 2 * kDt, 2 * kDt, kDt, 0.5f * kDt}) {
    rig.engine->frame(dt);
    const float r = 30 * rig.engine->time().delta_time;  // degrees the machine turns this frame
    for (int i = 0; i < 4; ++i) {
      // Right wheels spin by 4r, left ones by -4r.
      Node reference("Reference");
      reference.set_local_rotation(expected[i]);
      reference.rotate(Vec3(0, 0, 1), i < 2 ? 4 * r : -4 * r, Space::Self);
      expected[i] = reference.local_rotation();
      EXPECT_EQ(wheels[i]->local_rotation(), expected[i]) << "dt " << dt << ", wheel " << i;
    }
  }
}

TEST(ExcavatorDriveKeys, EachTrackKeyTurnsTheMachineAboutTheOppositeTrack) {
  struct Row {
    const char* key;
    bool right_track;  // the track that runs; the machine pivots about the other one
    float turn;        // heading change in one second, degrees
    int direction;     // +1 forward, -1 backward
    float wheel_spin;  // degrees the running track's wheels turn in one second
  } rows[] = {
      {"Q", true, -30, +1, 120},
      {"A", true, 30, -1, -120},
      {"E", false, 30, +1, -120},
      {"D", false, -30, -1, 120},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    ExcavatorRig rig;
    Node* pivot = r.right_track ? rig.trackL : rig.trackR;
    const Vec3 pivot_at = pivot->position();
    rig.hold(r.key);
    rig.run(60);
    EXPECT_NEAR(heading_delta(kHeading, rig.heading()), r.turn, 1e-2f);
    EXPECT_NEAR(glm::length(pivot->position() - pivot_at), 0, 1e-4f);
    const float moving = tread_offset(rig.time(), r.direction);
    const Vec2 run_offset = r.right_track ? rig.offset_right() : rig.offset_left();
    const Vec2 still_offset = r.right_track ? rig.offset_left() : rig.offset_right();
    EXPECT_EQ(run_offset, Vec2(0, moving));  // V only, by default
    EXPECT_EQ(still_offset, Vec2(0, 0));
    expect_spun(r.right_track ? rig.wheelFR : rig.wheelFL, r.wheel_spin, "front wheel");
    expect_spun(r.right_track ? rig.wheelBR : rig.wheelBL, r.wheel_spin, "back wheel");
    expect_spun(r.right_track ? rig.wheelFL : rig.wheelFR, 0, "other side");
  }
}

TEST(ExcavatorDriveKeys, OpposedKeysOfATrackLeaveItStillAndArmKeysDoNothing) {
  ExcavatorRig rig;
  rig.run();
  rig.anim->set_float("SmallArmSpeed", 7);
  const Vec3 start = rig.machine->position();
  for (const char* k :
       {"Q", "A", "E", "D", "W", "S", "UpArrow", "DownArrow", "LeftArrow", "RightArrow"})
    rig.hold(k);
  rig.run(30);
  EXPECT_EQ(rig.machine->position(), start);
  EXPECT_NEAR(heading_delta(kHeading, rig.heading()), 0, 1e-4f);
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 10.0f);
  EXPECT_EQ(rig.anim->get_float("SmallArmSpeed"), 7.0f);
  EXPECT_EQ(rig.anim->get_float("RotateSpeed"), 0.0f);
}

TEST(ExcavatorDriveKeys, BothTracksCarryTheMachineStraightAheadAsTheForwardButtonDoes) {
  ExcavatorRig keys, button;
  const Vec3 start = keys.machine->position();
  const Vec3 forward = keys.machine->forward();
  keys.hold("Q");
  keys.hold("E");
  button.call("ileriac");
  keys.run(60);
  button.run(60);
  const Vec3 moved = keys.machine->position() - start;
  // About gauge x rotSpeed x time x pi / 180 per second: 2 m x 30 degrees = 1.047 m.
  EXPECT_NEAR(glm::dot(moved, forward), 2 * 30 * kDegToRad, 0.01f);
  EXPECT_NEAR(heading_delta(kHeading, keys.heading()), 0, 1e-3f);
  // Right track first, then left about the moved right pivot: the second-order drift of each
  // frame's pair of pivots (gauge x a^2 / 2) goes to the left; the other order drifts right.
  const float a = 30 * kDt * kDegToRad;
  EXPECT_NEAR(glm::dot(moved, keys.machine->right()), -60 * 2 * a * a / 2, 5e-4f);
  EXPECT_NEAR(glm::length(button.machine->position() - keys.machine->position()), 0, 1e-5f);

  // Backward by keys (A, D) is the backward button.
  ExcavatorRig back_keys, back_button;
  back_keys.hold("A");
  back_keys.hold("D");
  back_button.call("geriac");
  back_keys.run(60);
  back_button.run(60);
  EXPECT_NEAR(glm::dot(back_keys.machine->position() - start, forward), -2 * 30 * kDegToRad, 0.01f);
  EXPECT_NEAR(glm::length(back_button.machine->position() - back_keys.machine->position()), 0,
              1e-5f);
}

TEST(ExcavatorDriveButtons, TurnButtonsPivotAboutTheRightTrackAtTenDegreesASecond) {
  struct Row {
    const char* press;
    float turn;
    int direction;  // of the left track
    float wheel_spin;
  } rows[] = {{"sagileriac", 10, +1, -40}, {"solileriac", -10, -1, 40}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.press);
    ExcavatorRig rig;
    const Vec3 pivot_at = rig.trackR->position();
    rig.call(r.press);
    rig.run(60);
    EXPECT_NEAR(heading_delta(kHeading, rig.heading()), r.turn, 1e-2f);
    EXPECT_NEAR(glm::length(rig.trackR->position() - pivot_at), 0, 1e-4f);
    EXPECT_EQ(rig.offset_left(), Vec2(0, tread_offset(rig.time(), r.direction)));
    EXPECT_EQ(rig.offset_right(), Vec2(0, 0));
    expect_spun(rig.wheelFL, r.wheel_spin, "left front");
    expect_spun(rig.wheelBL, r.wheel_spin, "left back");
    expect_spun(rig.wheelFR, 0, "right front");
  }
}

// --- arm mode -----------------------------------------------------------------------------------

TEST(ExcavatorArmKeys, EachPartMovesByKeyUntilItsEndAndOpposedKeysHold) {
  struct Part {
    const char* raise;
    const char* lower;
    const char* speed;
    const char* position;
  } parts[] = {{"W", "S", "BigArmSpeed", "BigArmPosition"},
               {"UpArrow", "DownArrow", "SmallArmSpeed", "SmallArmPosition"},
               {"LeftArrow", "RightArrow", "ShovelSpeed", "ShovelPosition"}};
  struct Case {
    bool raise, lower;
    int position_before;
    float speed;
    int position_after;
  } cases[] = {
      {true, false, 1, 1, 1},  {true, false, 0, 1, 1},  {true, false, 2, 0, 2},
      {false, true, 1, -1, 1}, {false, true, 2, -1, 1}, {false, true, 0, 0, 0},
      {true, true, 0, 0, 0},   {true, true, 2, 0, 2},   {false, false, 0, 0, 0},
  };
  for (const Part& p : parts)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.speed) + (c.raise ? " raise" : "") + (c.lower ? " lower" : "") +
                   " from " + std::to_string(c.position_before));
      ExcavatorRig rig;
      rig.ex->InDriveMode = false;
      rig.anim->set_float(p.speed, 7);
      rig.anim->set_integer(p.position, c.position_before);
      rig.hold(p.raise, c.raise);
      rig.hold(p.lower, c.lower);
      log().clear();
      rig.run();
      EXPECT_EQ(rig.anim->get_float(p.speed), c.speed);
      EXPECT_EQ(rig.anim->get_integer(p.position), c.position_after);
      // The stick says what it does, every frame it moves.
      const bool stick = std::string(p.speed) == "SmallArmSpeed";
      EXPECT_EQ(log().contains("kaldırıldı"), stick && c.speed > 0);
      EXPECT_EQ(log().contains("indirildi"), stick && c.speed < 0);
    }
}

TEST(ExcavatorArmKeys, SlewKeysGiveHalfARateEitherWay) {
  struct Case {
    bool a, d;
    float rate;
  } cases[] = {{true, false, 0.5f}, {false, true, -0.5f}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    ExcavatorRig rig;
    rig.ex->InDriveMode = false;
    rig.anim->set_float("RotateSpeed", 7);
    rig.hold("A", c.a);
    rig.hold("D", c.d);
    rig.run();
    EXPECT_EQ(rig.anim->get_float("RotateSpeed"), c.rate) << c.a << c.d;
  }
}

TEST(ExcavatorArmKeys, ArmButtonsAreOverriddenButDriveButtonsStillMove) {
  ExcavatorRig rig;
  rig.ex->InDriveMode = false;
  rig.anim->set_integer("BigArmPosition", 0);
  const Vec3 start = rig.machine->position();
  const Vec3 forward = rig.machine->forward();
  for (const char* op :
       {"anakolkaldirac", "anakolonkaldirac", "kovaacac", "gobeksolacac", "ileriac"})
    rig.call(op);
  rig.run(10);
  EXPECT_EQ(rig.anim->get_integer("BigArmPosition"), 1);  // written by the button
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 0.0f);    // overwritten by the keyboard section
  EXPECT_EQ(rig.anim->get_float("SmallArmSpeed"), 0.0f);
  EXPECT_EQ(rig.anim->get_float("ShovelSpeed"), 0.0f);
  EXPECT_EQ(rig.anim->get_float("RotateSpeed"), 0.0f);
  EXPECT_GT(glm::dot(rig.machine->position() - start, forward), 0.1f);
  // The drive keys are not read in arm mode: Q and E alone would have moved it on.
  rig.call("ileridur");
  const Vec3 now = rig.machine->position();
  rig.hold("Q");
  rig.hold("E");
  rig.run(10);
  EXPECT_EQ(rig.machine->position(), now);
}

// --- mode key and door --------------------------------------------------------------------------

TEST(ExcavatorModes, TheFrameInWhichTabGoesDownRunsInTheOldMode) {
  ExcavatorRig rig;
  rig.run();
  rig.hold("Q");
  rig.hold("W");
  rig.tap("Tab");
  const float before = rig.heading();
  rig.run();  // Tab down: still drive mode
  EXPECT_NEAR(heading_delta(before, rig.heading()), -30 * kDt, 1e-3f);
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 10.0f);
  EXPECT_EQ(rig.field("InDriveMode"), false);
  const float turned = rig.heading();
  rig.run();  // arm mode
  EXPECT_EQ(rig.heading(), turned);
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 1.0f);

  rig.hold("W", false);
  rig.tap("Tab");
  rig.run();  // Tab down again: still arm mode, so the boom is stopped by the keyboard
  EXPECT_EQ(rig.anim->get_float("BigArmSpeed"), 0.0f);
  EXPECT_EQ(rig.heading(), turned);
  EXPECT_EQ(rig.field("InDriveMode"), true);
  rig.run();
  EXPECT_NEAR(heading_delta(turned, rig.heading()), -30 * kDt, 1e-3f);
}

TEST(ExcavatorModes, TabHeldSwitchesTheModeOnceAtItsPress) {
  ExcavatorRig rig;
  rig.run();
  rig.hold("Tab");
  rig.run(4);
  EXPECT_EQ(rig.field("InDriveMode"), false);
  rig.hold("Tab", false);
  rig.run(2);
  EXPECT_EQ(rig.field("InDriveMode"), false);
}

TEST(ExcavatorDoor, EachPressOfFFlipsTheDoorOnce) {
  ExcavatorRig rig;
  rig.hold("F");
  rig.run(5);  // held: one flip at the press
  EXPECT_EQ(rig.field("opened"), true);
  EXPECT_TRUE(rig.anim->get_bool("DoorOpen"));
  rig.run();  // a sixth frame held: still the one flip
  EXPECT_EQ(rig.field("opened"), true);
  rig.hold("F", false);
  rig.run();
  rig.tap("F");
  rig.run(2);
  EXPECT_EQ(rig.field("opened"), false);
  EXPECT_FALSE(rig.anim->get_bool("DoorOpen"));
  // Arm mode flips it the same way.
  rig.ex->InDriveMode = false;
  rig.tap("F");
  rig.run();
  EXPECT_TRUE(rig.anim->get_bool("DoorOpen"));
}

// --- treads -------------------------------------------------------------------------------------

TEST(ExcavatorTreads, OffsetsAreWrittenAlongTheChosenTextureAxes) {
  struct Case {
    bool u, v;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("U ") + (c.u ? "on" : "off") + ", V " + (c.v ? "on" : "off"));
    ExcavatorRig rig;
    rig.ex->U = c.u;
    rig.ex->V = c.v;
    const Vec2 initial(0.25f, 0.75f);
    rig.treadsL->get<MeshRenderer>()->material().set_main_texture_offset(initial);
    rig.treadsR->get<MeshRenderer>()->material().set_main_texture_offset(initial);
    rig.hold("E");  // left forward
    rig.hold("A");  // right backward
    rig.run(50);
    const float l = tread_offset(rig.time(), +1), r = tread_offset(rig.time(), -1);
    ASSERT_GT(l, 0);
    ASSERT_LT(r, 0);
    EXPECT_NEAR(rig.field("offsetL").get<float>(), l, 1e-5f);  // the dump rounds
    EXPECT_NEAR(rig.field("offsetR").get<float>(), r, 1e-5f);
    if (!c.u && !c.v) {
      EXPECT_EQ(rig.offset_left(), initial);  // never written
      EXPECT_EQ(rig.offset_right(), initial);
      continue;
    }
    EXPECT_EQ(rig.offset_left(), Vec2(c.u ? l : 0, c.v ? l : 0));
    EXPECT_EQ(rig.offset_right(), Vec2(c.u ? r : 0, c.v ? r : 0));
  }
}

TEST(ExcavatorTreads, OffsetFollowsGameTimeFlipsSignOnReversalAndHoldsWhenStopped) {
  ExcavatorRig rig;
  rig.run(90);  // standing: the treads show their still offset
  EXPECT_EQ(rig.offset_left(), Vec2(0, 0));
  rig.hold("E");
  rig.run();  // starting jumps to frac(t s), not to a distance travelled
  const float forward = tread_offset(rig.time(), +1);
  EXPECT_FLOAT_EQ(forward, 0.75f + 0.5f * kDt);
  EXPECT_FLOAT_EQ(rig.offset_left().y, forward);
  rig.hold("E", false);
  rig.hold("D");
  rig.run();
  EXPECT_FLOAT_EQ(rig.offset_left().y, tread_offset(rig.time(), -1));
  EXPECT_LT(rig.offset_left().y, 0);
  rig.hold("D", false);
  const Vec2 last = rig.offset_left();
  rig.run(20);
  EXPECT_EQ(rig.offset_left(), last);
}

TEST(ExcavatorTreads, OffsetStaysInsideOneTurnJustShortOfAWholeOne) {
  // At 50 frames a second the game time after 100 frames is a hair under 2 s, so t s is just
  // short of 1 and the remainder rounds to 1 as a float.
  ExcavatorRig rig;
  rig.hold("E");  // left forward: [0, 1)
  rig.hold("A");  // right backward: (-1, 0]
  for (int i = 0; i < 100; ++i) rig.engine->frame(0.02f);
  ASSERT_LT(rig.time() * 0.5, 1.0);
  EXPECT_LT(rig.offset_left().y, 1.0f);
  EXPECT_GT(rig.offset_left().y, 0.999f);
  EXPECT_GT(rig.offset_right().y, -1.0f);
  EXPECT_LT(rig.offset_right().y, -0.999f);
}

}  // namespace
}  // namespace gw::testing
