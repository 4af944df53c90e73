/*
 * Runs the real game engine on an empty scene and fills that scene by hand, so that tests can
 * predict positions from round numbers. The constructor attaches the components, then builds their
 * nodes and wires their fields, and only then runs one frame, in which the components start with
 * their references in place. From there a test sets input, moves nodes or calls a component
 * directly, steps time with frame() and reads the outcome from the node pointers, from public
 * fields or through state(). Input set by the helpers has no effect until the next frame.
 */
#pragma once
// A small crane built in code for the crane tests: the carrier root with its drive (off, so that
// it does not ease the engine pitch), the crane and the outriggers, every node and widget they
// use, and helpers for keys, joysticks, frames and registered private state. Frames are 0.1 s, so
// that a rate of 10 per second is 1 per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_crane.h"
#include "game/crane_site/orv_compact_support.h"

namespace gw::test {

inline constexpr float kDt = 0.1f;
inline constexpr Color kGreen{0, 1, 2.0f / 255.0f, 1};
inline constexpr Color kOrange{1, 185.0f / 255.0f, 0, 1};

// 0 for the same rotation (either sign), growing with the angle between: 1 - |cos(angle / 2)|.
inline float rotation_gap(Quat a, Quat b) {
  // Normalizing keeps a scaled quaternion from counting as a gap, and the absolute value makes q
  // and -q give 0. A turn of 90 degrees gives 1 - cos(45) = 0.293.
  return 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

class CraneRig {
 public:
  CraneRig() {
    GameOptions options;
    options.memory_store = true;
    engine = make_game_engine(options);
    scene = &engine->enter_scene(std::make_unique<Scene>("crane-test"));
    root = node("Carrier");
    sound = root->add<SoundSource>();
    sound->pitch = 1;
    car = root->add<OrvCompactCar>();
    car->motorSound = sound;
    car->set_enabled(false);
    crane = root->add<OrvCompactCrane>();
    support = root->add<OrvCompactSupport>();
    // Has to run before build_support(): it makes the canvas under which image() puts the
    // outrigger lamps.
    build_crane();
    build_support();
    frame();  // start: panel positions, outrigger ends, selection, first pad move
  }

  // The position is relative to the parent. Names may repeat (four nodes are called Lift, four
  // Pad), so tests go by the pointers kept below, not by name.
  Node* node(const char* name, Node* parent = nullptr, Vec3 at = Vec3(0)) {
    Node* n = scene->create_node(name, parent);
    n->set_local_position(at);
    return n;
  }
  UiImage* image(const char* name) { return node(name, canvas)->add<UiImage>(); }
  UiText* text(const char* name) { return node(name, canvas)->add<UiText>(); }

  // A held key stays down over any number of frames until release(); tap() lasts for one frame, so
  // a frame() has to follow it.
  void hold(std::string_view key) { engine->input().set_key(keys::named(key), true); }
  void release(std::string_view key) { engine->input().set_key(keys::named(key), false); }
  void tap(std::string_view key) { engine->input().press_key_for_one_frame(keys::named(key)); }
  void stick(const char* name, Vec2 v) { engine->input().set_joystick(name, v); }
  void frame() { engine->frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // sistemgel() toggles, so calling this with the crane already on switches it off and fails the
  // check. The assertion leaves only this helper, and the calling test goes on.
  void power_on() {
    crane->sistemgel();
    ASSERT_TRUE(crane->onCraneCom_Bool);
  }
  // Stands in for a hook click, which also leaves the hook with a RigidBody. Kinematic, so that
  // gravity does not pull it away during the frames.
  void release_hook() { hook->add<RigidBody>()->set_kinematic(true); }

  // A registered field, private ones included, as the dump writes it or a scene sets it.
  nlohmann::json state(const Component& c, std::string_view name) const {
    // at() throws on a name that is not in the dump, so a misspelt field fails the test instead of
    // reading as null.
    return dump_component(c).at(std::string(name));
  }
  float crane_float(std::string_view name) const { return state(*crane, name).get<float>(); }
  // A failed assertion returns from here but not from the test, which then runs on with the old
  // value.
  void set(Component& c, std::string_view name, const nlohmann::json& value) {
    const TypeInfo* type = c.type_info() ? c.type_info() : registry().find(typeid(c));
    ASSERT_NE(type, nullptr);
    const FieldInfo* f = type->field(name);
    ASSERT_NE(f, nullptr) << name;
    f->read(c, value, LoadContext{});
  }
  // Yaw of the superstructure, degrees in (-180, 180].
  float slew() const {
    // Reads the angle off the turned forward axis, so no Euler triple has to be chosen: forward at
    // +x gives atan2(1, 0) = 90. The rotation is local, so the carrier's own heading does not
    // count.
    const Vec3 f = rot_crane->local_rotation() * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * kRadToDeg;
  }
  // The boom's forward elevation, degrees (positive up).
  static float elevation(const Node& n) {
    // Raising the boom is a negative turn about x: -30 degrees takes +z to (0, 0.5, 0.866), which
    // reads as +30 here.
    const Vec3 f = n.local_rotation() * Vec3(0, 0, 1);
    return std::atan2(f.y, f.z) * kRadToDeg;
  }

  // Owns the scene and all that the plain pointers below refer to; none of them may be used after
  // the rig is gone.
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  Node* root = nullptr;
  SoundSource* sound = nullptr;
  OrvCompactCar* car = nullptr;
  OrvCompactCrane* crane = nullptr;
  OrvCompactSupport* support = nullptr;
  Node* canvas = nullptr;
  Node *rot_crane = nullptr, *boom = nullptr, *arrow[4] = {}, *check1 = nullptr, *check2 = nullptr;
  Node *cable1 = nullptr, *cable2 = nullptr, *cabin_arm = nullptr, *carriage = nullptr;
  Node *cabin = nullptr, *stand = nullptr, *hook = nullptr;
  LightSource* lights[2] = {};
  UiImage *dial = nullptr, *needle = nullptr, *lamp_r = nullptr, *lamp_f = nullptr,
          *lamp_u = nullptr;
  UiImage *power_lamp = nullptr, *panel = nullptr, *instruments = nullptr;
  UiText *slew_text = nullptr, *reach_text = nullptr, *info = nullptr;
  // Outriggers in FL, FR, BL, BR order.
  Node *beam[4] = {}, *foot[4] = {}, *pad[4] = {}, *on_crane[4] = {}, *under_foot[4] = {};
  // Fixed on the carrier where the beams start, so the reach measured from here is 0 when a beam
  // is in and 1.9 - 0.5 = 1.4 when it is fully out.
  Node* reach_from[4] = {};
  UiImage* select_lamp[4] = {};

 private:
  void build_crane() {
    canvas = node("Canvas");
    canvas->add<UiCanvas>();
    OrvCompactCrane& c = *crane;
    stand = node("Stand", root);
    rot_crane = node("RotCrane", root);
    boom = node("ArrowUp", rot_crane);
    check1 = node("CheckDis1", boom);
    Node* parent = boom;
    const char* names[4] = {"Arrow1", "Arrow2", "Arrow3", "Arrow4"};
    // Each section is the child of the one before, so their travels add up: with all four out by
    // 0.3, CheckDis2 is 1.2 ahead of CheckDis1.
    for (int i = 0; i < 4; ++i) parent = arrow[i] = node(names[i], parent);
    check2 = node("CheckDis2", arrow[3]);
    cable1 = node("RotCable1", arrow[3]);
    cable2 = node("RotCable2", boom);
    hook = node("Hook", arrow[3], Vec3(0, -1, 0));
    cabin_arm = node("ArrowCabin", rot_crane);
    carriage = node("ArrowCabinFor", cabin_arm, Vec3(0, 0, 3));
    cabin = node("Cabin", carriage);
    for (int i = 0; i < 2; ++i) {
      lights[i] = node(i ? "LightR" : "LightL", rot_crane)->add<LightSource>();
      lights[i]->set_enabled(false);
    }
    c.startCrane = keys::named("P");
    c.boomStand = stand;
    c.rotCrane = rot_crane;
    // The arrows are crossed: the left field takes RightArrow and the right field LeftArrow. Tests
    // have to go by the key wired here, not by the field name.
    c.leftRotKey = keys::named("RightArrow");
    c.rightRotKey = keys::named("LeftArrow");
    c.aBRot = keys::named("Z");
    c.speedRot = 10;
    // Up and Down also serve the boom, the cabin arm, the carriage and the outriggers. The letter
    // keys X, C, V, B, N and M are each wired to one motion and tell them apart.
    c.forArrowKey = keys::named("UpArrow");
    c.backArrowKey = keys::named("DownArrow");
    c.aBKeyArrowFor = keys::named("X");
    c.speedArrowFor = 1;  // 0.1 a frame
    c.checkDis1 = check1;
    c.checkDis2 = check2;
    c.rotCable1 = cable1;
    c.rotCable2 = cable2;
    c.speedRotCable = 100;
    c.arrow1 = arrow[0];
    c.arrow2 = arrow[1];
    c.arrow3 = arrow[2];
    c.arrow4 = arrow[3];
    // Each section travels 0.3 along z: three frames.
    c.minArrow1 = c.minArrow2 = c.minArrow3 = c.minArrow4 = Vec3(0, 0, 0.3f);
    // The max end is the retracted one, where the nodes are created; the min end is 0.3 further
    // out.
    c.maxArrow1 = c.maxArrow2 = c.maxArrow3 = c.maxArrow4 = Vec3(0, 0, 0);
    c.upArrow = keys::named("UpArrow");
    c.downArrow = keys::named("DownArrow");
    c.AB_UpEndDown = keys::named("C");
    c.arrowUp = boom;
    c.minValuearrowUp = 0;
    c.maxValuearrowUp = 3;
    // 1 a frame, so the boom goes from 0 to its limit of 3 in three frames.
    c.speedArrowUp = 10;
    c.speedArrowDislpay = 20;
    c.upArrowCabin = keys::named("UpArrow");
    c.downArrowCabin = keys::named("DownArrow");
    c.AB_UpEndDownCabin = keys::named("V");
    c.arrowCabin = cabin_arm;
    c.maxValuearrowCabin = 12;
    c.speedArrowCabin = 10;
    c.arrowCabinForKey = keys::named("UpArrow");
    c.arrowCabinBackKey = keys::named("DownArrow");
    c.AB_CabinFor = keys::named("B");
    c.arrowCabinFor = carriage;
    c.AF_min = Vec3(0, 0, 3);
    // The carriage is created at z 3, its min end, and max lies nearer the arm's pivot. At 0.1 a
    // frame the 0.75 between them takes seven full steps and a half one.
    c.AF_max = Vec3(0, 0, 2.25f);
    c.speedArrowCabinFor = 1;
    c.cabin = cabin;
    c.lightCrane = {lights[0], lights[1]};
    c.speedLight = 0.5f;
    instruments = image("Instruments");
    instruments->set_enabled(false);
    c.panelCrane = {instruments};
    dial = image("Dial");
    c.panelRot = dial;
    lamp_r = image("LampSlew");
    lamp_f = image("LampTele");
    lamp_u = image("LampBoom");
    c.aR = lamp_r;
    c.aF = lamp_f;
    c.aU = lamp_u;
    slew_text = text("SlewText");
    reach_text = text("Reach");
    c.displayRot = slew_text;
    c.distanceArrow = reach_text;
    power_lamp = image("Power");
    c.powerCrane = power_lamp;
    needle = image("Needle");
    c.arrowUpIm = needle;
    panel = image("InfoPanel");
    // The y has to equal minPanelInfo below, so that the panel starts at one end of its slide.
    panel->position = Vec2(135.786f, 100);
    info = text("InfoText");
    c.panelInfo = panel;
    c.panelInfoText = info;
    c.minPanelInfo = 100;
    c.maxPanelInfo = 40;
    c.speedOpenPanel = 300;  // 30 a frame: two frames to slide the 60 units
    // The component already exists, though its own fields are filled only afterwards by
    // build_support(); no frame runs in between.
    c.scriptC = support;
    c.hookC1 = hook;
  }

  void build_support() {
    OrvCompactSupport& s = *support;
    const char* tags[4] = {"FL", "FR", "BL", "BR"};
    for (int i = 0; i < 4; ++i) {
      // Odd indices are right (+x), and the first two are front: 0 is FL at x -0.5, z 2, and 3 is
      // BR at x 0.5, z -3.
      const float side = i % 2 ? 1.0f : -1.0f;
      const float z = i < 2 ? 2.0f : -3.0f;
      beam[i] = node((std::string("Support") + tags[i]).c_str(), root, Vec3(side * 0.5f, 1, z));
      foot[i] = node("Lift", beam[i], Vec3(side * 0.8f, 0, 0));
      // Rides on the foot, which rides on the beam, so a pad laid here follows both. With the foot
      // up it is at y 1 - 0.7 = 0.3 over the root, with the foot down at -0.1.
      under_foot[i] = node("PointLift", foot[i], Vec3(0, -0.7f, 0));
      reach_from[i] = node("DisSupport", root, Vec3(side * 0.5f, 1, z));
      on_crane[i] = node("PointCrane", root, Vec3(side * 0.8f, 1.6f, z * 0.8f));
      // Stowed: a child of its place on the carrier with no offset.
      pad[i] = node("Pad", on_crane[i]);
      select_lamp[i] = image("Lamp");
    }
    s.stand = keys::named("K");
    s.lightFL = select_lamp[0];
    s.lightFR = select_lamp[1];
    s.lightBL = select_lamp[2];
    s.lightBR = select_lamp[3];
    s.forKey = keys::named("UpArrow");
    s.backKey = keys::named("DownArrow");
    s.supportForward = keys::named("N");
    s.supportLift = keys::named("M");
    // A beam's travel of 1.4 takes seven frames, a foot's 0.4 two.
    s.speedSupport = 2;  // 0.2 a frame
    // Beams in (min) at |x| 0.5, out (max) at |x| 1.9; feet up (min) at y 0, down (max) at -0.4.
    auto wire = [&](int i, Ref<Node>& b, float& min_x, float& max_x, Ref<Node>& f, float& min_y,
                    float& max_y, Ref<Node>& p, Ref<Node>& pc, Ref<Node>& pl, Ref<Node>& d) {
      const float side = i % 2 ? 1.0f : -1.0f;
      // Min and max name the in and out ends, not the smaller and larger number: on the left they
      // are -0.5 and -1.9, on the right 0.5 and 1.9.
      b = beam[i], min_x = side * 0.5f, max_x = side * 1.9f;
      f = foot[i], min_y = 0, max_y = -0.4f;
      p = pad[i], pc = on_crane[i], pl = under_foot[i], d = reach_from[i];
    };
    // The component has separate fields for each corner, so the index passed has to match the
    // suffix of every field in the call.
    wire(0, s.supportFL, s.minSupportFL, s.maxSupportFL, s.liftFL, s.minLiftFL, s.maxLiftFL,
         s.supportDetFL, s.pointCraneFL, s.pointLiftFL, s.disSupport_FL);
    wire(1, s.supportFR, s.minSupportFR, s.maxSupportFR, s.liftFR, s.minLiftFR, s.maxLiftFR,
         s.supportDetFR, s.pointCraneFR, s.pointLiftFR, s.disSupport_FR);
    wire(2, s.supportBL, s.minSupportBL, s.maxSupportBL, s.liftBL, s.minLiftBL, s.maxLiftBL,
         s.supportDetBL, s.pointCraneBL, s.pointLiftBL, s.disSupport_BL);
    wire(3, s.supportBR, s.minSupportBR, s.maxSupportBR, s.liftBR, s.minLiftBR, s.maxLiftBR,
         s.supportDetBR, s.pointCraneBR, s.pointLiftBR, s.disSupport_BR);
  }
};

}  // namespace gw::test
