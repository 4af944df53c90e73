// The animation controller: parameters by name, states per layer, and the data-driven motions
// (travel between two keyed poses with end markers, unlimited spin, eased bool, pose on play).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"

namespace gw {
namespace {

constexpr float kDt = 1.0f / 60;

// A rig with an arm, a turntable, a door and a carriage, each moved by one state.
const char* kRig = R"({"nodes": [
  {"name": "Rig", "components": [{"type": "AnimController",
    "parameters": [{"name": "ArmSpeed", "float": 0}, {"name": "ArmPosition", "int": 1},
                   {"name": "Turn", "float": 0}, {"name": "Open", "bool": false},
                   {"name": "Count", "int": 7}],
    "states": [
      {"name": "Arm", "layer": 0, "time": 0.5,
       "travel": {"target": "Rig/Arm", "speed": "ArmSpeed", "position": "ArmPosition", "seconds": 2,
                  "from": {"euler": [0, 0, 0], "position": [0, 0, 0]},
                  "to": {"euler": [-40, 0, 0], "position": [0, 1, 0]}}},
      {"name": "Fold", "layer": 0, "pose": {"target": "Rig/Arm", "seconds": 1, "to": {"euler": [20, 0, 0]}}},
      {"name": "Table", "layer": 1,
       "spin": {"target": "Rig/Table", "rate": "Turn", "axis": [0, -1, 0], "degrees_per_second": 90}},
      {"name": "Door", "layer": 2,
       "ease": {"target": "Rig/Door", "bool": "Open", "seconds": 1,
                "from": {"euler": [0, 0, 0]}, "to": {"euler": [0, 80, 0]}}},
      {"name": "Shut", "layer": 2}
    ]}],
   "children": [{"name": "Arm"}, {"name": "Table"}, {"name": "Door"}]}
]})";

class AnimRig : public ::testing::Test {
 protected:
  void SetUp() override {
    log().clear();
    engine = std::make_unique<Engine>();
    engine->enter_scene(load_scene_json(*engine, "t", kRig, "rig.json"));
    anim = engine->find_path("Rig")->get<AnimController>();
    arm = engine->find_path("Rig/Arm");
    table = engine->find_path("Rig/Table");
    door = engine->find_path("Rig/Door");
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine->frame(kDt);
  }
  float arm_pitch() const { return std::remainder(arm->local_euler_angles().x, 360.0f); }
  float door_yaw() const { return std::remainder(door->local_euler_angles().y, 360.0f); }

  std::unique_ptr<Engine> engine;
  AnimController* anim = nullptr;
  Node* arm = nullptr;
  Node* table = nullptr;
  Node* door = nullptr;
};

TEST_F(AnimRig, ParametersComeFromTheSceneAndAreReadAndWrittenByName) {
  EXPECT_EQ(anim->get_float("ArmSpeed"), 0.0f);
  EXPECT_EQ(anim->get_integer("Count"), 7);
  EXPECT_FALSE(anim->get_bool("Open"));
  anim->set_float("Turn", 0.25f);
  anim->set_integer("Count", -3);
  anim->set_bool("Open", true);
  EXPECT_EQ(anim->get_float("Turn"), 0.25f);
  EXPECT_EQ(anim->get_integer("Count"), -3);
  EXPECT_TRUE(anim->get_bool("Open"));

  // A missing name, or one of another kind, reads as nothing, writes nothing, and is reported
  // once however often it is used.
  for (int i = 0; i < 3; ++i) {
    anim->set_float("Count", 5);
    anim->set_float("Nope", 5);
    EXPECT_EQ(anim->get_float("Nope"), 0.0f);
  }
  EXPECT_EQ(anim->get_integer("Count"), -3);
  int warnings = 0;
  for (const auto& line : log().lines()) warnings += line.rfind("warning: ", 0) == 0;
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(log().contains("\"Count\": it is not a float parameter"));

  // The dump names every parameter with its value, and the state each layer plays.
  nlohmann::json d = dump_component(*anim);
  EXPECT_EQ(d["parameters"].size(), 5u);
  EXPECT_EQ(d["parameters"]["Count"], -3);
  EXPECT_EQ(d["parameters"]["Open"], true);
  EXPECT_EQ(d["playing"], nlohmann::json::parse(R"(["Arm", "Table", "Door"])"));
}

TEST_F(AnimRig, TravelMovesAtSpeedOverSecondsAndMarksTheEnds) {
  run(1);  // at rest the start phase's pose is taken: halfway
  EXPECT_NEAR(arm_pitch(), -20, 1e-3);
  EXPECT_NEAR(arm->local_position().y, 0.5f, 1e-5);

  // Rate proportional to the parameter: speed 0.5 over seconds 2 is a quarter of the way a second.
  anim->set_float("ArmSpeed", 0.5f);
  run(60);
  EXPECT_NEAR(anim->current_state(0)->time, 0.75f, 1e-4);
  EXPECT_NEAR(arm_pitch(), -30, 1e-2);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 1);  // between the ends nothing is written

  // Arrives at the raised end: 2, written again while pushed against it.
  anim->set_float("ArmSpeed", 1);
  run(40);
  EXPECT_EQ(anim->current_state(0)->time, 1.0f);
  EXPECT_NEAR(arm_pitch(), -40, 1e-3);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 2);
  anim->set_integer("ArmPosition", 1);
  run(1);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 2);

  // Resting at the end writes nothing.
  anim->set_float("ArmSpeed", 0);
  anim->set_integer("ArmPosition", 9);
  run(5);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 9);

  // Leaving an end marks 1; the lowered end marks 0 and the pose is "from".
  anim->set_float("ArmSpeed", -1);
  run(1);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 1);
  run(130);
  EXPECT_EQ(anim->current_state(0)->time, 0.0f);
  EXPECT_EQ(anim->get_integer("ArmPosition"), 0);
  EXPECT_NEAR(arm_pitch(), 0, 1e-3);
  EXPECT_NEAR(arm->local_position().y, 0, 1e-5);
}

TEST_F(AnimRig, SpinTurnsWithoutLimitAtTheRate) {
  anim->set_float("Turn", 1);
  run(300);  // 5 s at 90 degrees a second about -Y: 450 degrees
  Quat expected = angle_axis(450, Vec3(0, -1, 0));
  EXPECT_NEAR(angle_between(table->local_rotation(), expected), 0, 0.1f);
  anim->set_float("Turn", 0);
  Quat held = table->local_rotation();
  run(30);
  EXPECT_EQ(table->local_rotation(), held);
}

TEST_F(AnimRig, BoolEasesThePoseInAndOut) {
  anim->set_bool("Open", true);
  run(15);  // a quarter of the way in time is less than a quarter in angle: eased
  EXPECT_GT(door_yaw(), 0);
  EXPECT_LT(door_yaw(), 20 * 0.7f);
  run(15);
  EXPECT_NEAR(door_yaw(), 40, 1e-2);  // halfway in time is halfway
  run(40);
  EXPECT_NEAR(door_yaw(), 80, 1e-3);
  anim->set_bool("Open", false);
  run(61);
  EXPECT_NEAR(door_yaw(), 0, 1e-3);
}

TEST_F(AnimRig, PlayingAStateSwitchesOnlyItsLayer) {
  anim->set_float("Turn", 1);
  run(1);
  // A pose state brings its pose from wherever the target is, over its seconds.
  anim->play("Fold", 0, 0);
  EXPECT_EQ(anim->current_state_name(0), "Fold");
  EXPECT_EQ(anim->current_state_name(1), "Table");
  run(30);
  EXPECT_NEAR(arm_pitch(), 0, 1e-2);  // halfway from -20 to +20
  run(31);
  EXPECT_NEAR(arm_pitch(), 20, 1e-3);
  // A state that does not play moves nothing: the travel's speed has no effect now.
  anim->set_float("ArmSpeed", 1);
  run(30);
  EXPECT_NEAR(arm_pitch(), 20, 1e-3);

  // Back to the travel at a normalised time: its pose at that phase from the next frame.
  anim->play("Arm", -1, 0.25f);
  anim->set_float("ArmSpeed", 0);
  run(1);
  EXPECT_NEAR(arm_pitch(), -10, 1e-3);

  // An empty state stops the door's ease; an unknown state changes nothing.
  anim->play("Shut", 2);
  anim->set_bool("Open", true);
  run(30);
  EXPECT_NEAR(door_yaw(), 0, 1e-4);
  anim->play("Nowhere", 1);
  anim->play("Arm", 1);  // not on that layer
  EXPECT_EQ(anim->current_state_name(1), "Table");
  EXPECT_TRUE(log().contains("play \"Nowhere\": there is no such state on that layer"));
}

// Writes the arm's speed in its frame callback, as a machine component does.
class SpeedWriter : public Component {
 public:
  AnimController* target = nullptr;
  void on_frame() override { target->set_float("ArmSpeed", 1); }
};

TEST(AnimFrameOrder, ParametersWrittenBeforeTheControllerMoveThePartInTheSameFrame) {
  for (bool before : {true, false}) {
    Engine engine;
    Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
    Node* rig = s.create_node("Rig");
    Node* arm = s.create_node("Arm", rig);
    SpeedWriter* writer = before ? rig->add<SpeedWriter>() : nullptr;
    auto* anim = rig->add<AnimController>();
    if (!before) writer = rig->add<SpeedWriter>();
    writer->target = anim;
    anim->add_float("ArmSpeed", 0);
    AnimState st;
    st.name = "Arm";
    st.motion.kind = AnimMotionKind::Travel;
    st.motion.target = arm;
    st.motion.speed = "ArmSpeed";
    st.motion.seconds = 1;
    st.motion.to.has_position = st.motion.from.has_position = true;
    st.motion.to.position = Vec3(0, 1, 0);
    anim->add_state(st);
    engine.frame(0.1f);
    EXPECT_NEAR(arm->local_position().y, before ? 0.1f : 0.0f, 1e-5) << "writer before: " << before;
  }
}

TEST(AnimSceneData, FaultsAreRefusedWithTheLocationAndReason) {
  struct Case {
    const char* component;  // the AnimController's fields
    const char* expected;   // a part of the message
  } cases[] = {
      {R"("parameters": [{"name": "S", "float": 0}],
          "states": [{"name": "A", "travel": {"target": "Rig", "speed": "Sped", "seconds": 1,
                      "from": {"euler": [0, 0, 0]}, "to": {"euler": [9, 0, 0]}}}])",
       "field \"states\": item 0 (\"A\"): state \"A\": \"speed\": no parameter \"Sped\""},
      {R"("parameters": [{"name": "P", "int": 0}],
          "states": [{"name": "A", "spin": {"target": "Rig", "rate": "P"}}])",
       "\"rate\": \"P\" is an integer parameter, not a float"},
      {R"("parameters": [{"name": "B", "bool": false}],
          "states": [{"name": "A", "ease": {"target": "Rig/None", "bool": "B",
                      "from": {"euler": [0, 0, 0]}, "to": {"euler": [9, 0, 0]}}}])",
       "ease: \"target\": no node at \"Rig/None\""},
      {R"("parameters": [{"name": "B", "bool": false}],
          "states": [{"name": "A", "ease": {"target": "Rig", "bool": "B",
                      "from": {"euler": [0, 0, 0]}, "to": {"position": [9, 0, 0]}}}])",
       "\"from\" and \"to\" must key the same channels"},
      {R"("parameters": [{"name": "S", "float": 0}, {"name": "S", "int": 0}])",
       "field \"parameters\": item 1 (\"S\"): the name is given twice"},
      {R"("parameters": [{"name": "S", "float": 0, "int": 1}])",
       "give exactly one of \"float\", \"int\", \"bool\""},
      {R"("states": [{"name": "A", "layer": 99}])", "layer 99 is out of range"},
      {R"("parameters": [{"name": "R", "float": 0}],
          "states": [{"name": "A", "pose": {"target": "Rig", "to": {"euler": [0, 0, 0]}},
                      "spin": {"target": "Rig", "rate": "R"}}])",
       "a state has at most one motion"},
      {R"("states": [{"name": "A", "spin": {"rate": "R"}}])", "spin needs a \"target\" node"},
      {R"("states": [{"name": "A", "wobble": {}}])", "unknown state setting \"wobble\""},
  };
  for (const auto& c : cases) {
    Engine engine;
    std::string text =
        std::string(R"({"nodes": [{"name": "Rig", "components": [{"type": "AnimController", )") +
        c.component + "}]}]}";
    try {
      load_scene_json(engine, "t", text, "rig.json");
      ADD_FAILURE() << "accepted: " << c.component;
    } catch (const SceneError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("rig.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find("/nodes/0/components/0/"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace gw
