/*
 * Drives the game's visual and interactive props and checks what they leave behind: skid marks and
 * their trails, a floating prop, a gate with lamps, and the ray that works doors. Tests build a
 * fresh rig, set positions, slips or keys, run frames, then read component state, materials or GUI
 * draws. Unless a test passes its own step, a frame lasts a quarter of a second, which is why 11
 * frames make 2.75 s.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/anim/anim.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "game/effects/skid_marks.h"
#include "game/effects/traffic.h"
#include "game/effects/water_float.h"
#include "game/effects/wh_doors.h"
#include "tests/effects/effects_rig.h"

namespace gw::test {
namespace {

// A wheel's skid-mark emitter with its two templates; the slip is fed to it directly.
constexpr const char* kSkidScene = R"({
  "nodes": [{"name": "Wheel", "position": [1, 0, 2],
             "components": [{"type": "SkidMarks", "skidMarkPrefab": "SkidMark", "roadFX": "Dust",
                             "poolSize": 3}]}],
  "templates": {
    "SkidMark": {"name": "SkidMark", "components": [{"type": "TrailRenderer", "capacity": 8}]},
    "Dust": {"name": "Dust", "mesh": "sphere"}
  }
})";

// Feeds slip to the emitter by hand, so these tests need no physics. The constructor ends with one
// frame, so the scene has already run once before the first slip arrives.
struct SkidRig : EffectsRig {
  Node* wheel = nullptr;
  SkidMarks* marks = nullptr;
  SkidRig() : EffectsRig(kSkidScene) {
    wheel = scene->find_path("Wheel");
    marks = wheel->get<SkidMarks>();
    frame();
  }
  void slip(float s, bool road = false) { marks->apply_slip(s, road); }
  Node* current_skid() { return marks->current_skid(); }
  Node* current_road() { return marks->current_road(); }
  std::vector<Node*> skids() {
    std::vector<Node*> out;
    scene->each_node([&](Node& n) {
      // Road effects are named "skid" too, so the trail is what tells a mark from them.
      if (n.name() == "skid" && n.get<TrailRenderer>()) out.push_back(&n);
    });
    return out;
  }
};

TEST(SkidMarks, ASkidStartsAboveOnSlipAndEndsAtOffSlipOrBelow) {
  struct Step {
    float slip;
    bool skidding;  // after the step
    std::size_t marks;
  };
  // Between the thresholds nothing changes, either way; the sign of the slip does not matter.
  const std::vector<Step> steps = {{0.05f, false, 0}, {0.07f, false, 0},  {0.08f, true, 1},
                                   {0.05f, true, 1},  {0.0101f, true, 1}, {0.01f, false, 1},
                                   {0.05f, false, 1}, {-0.08f, true, 2},  {-0.005f, false, 2}};
  // One rig carries its state through all the steps: a slip of 0.05 gives false, true and false
  // again, depending on what came before.
  SkidRig r;
  for (const Step& s : steps) {
    r.slip(s.slip);
    EXPECT_EQ(r.marks->skidding(), s.skidding) << "slip " << s.slip;
    EXPECT_EQ(r.marks->mark_count(), s.marks) << "slip " << s.slip;
  }
}

TEST(SkidMarks, MarksFollowTheWheelInTheWorldWhileTheSkidLastsAndStayWhenItEnds) {
  SkidRig r;
  r.slip(0.5f);
  Node* skid = r.current_skid();
  ASSERT_NE(skid, nullptr);
  EXPECT_EQ(skid->name(), "skid");
  EXPECT_EQ(skid->parent(), r.wheel) << "made as a child of the wheel";
  r.wheel->set_position(Vec3(5, 0, 2));
  // This second call is what takes the mark off its parent and sets it at the wheel's new place, x
  // = 5.
  r.slip(0.5f);
  EXPECT_EQ(skid->parent(), nullptr) << "then free in the world";
  EXPECT_NEAR(glm::length(skid->position() - Vec3(5, 0, 2)), 0, 1e-5f);
  r.slip(0);
  r.wheel->set_position(Vec3(9, 0, 2));
  // The wheel has gone on to x = 9 with no slip, so a mark that still followed it would now be 4 m
  // off.
  r.slip(0);
  r.frame();
  EXPECT_NEAR(glm::length(skid->position() - Vec3(5, 0, 2)), 0, 1e-5f) << "left where it ended";
}

TEST(SkidMarks, RoadGroundAddsARoadEffectAndOtherGroundOnlyTheMark) {
  SkidRig r;
  r.slip(0.2f, false);
  EXPECT_NE(r.current_skid(), nullptr);
  EXPECT_EQ(r.current_road(), nullptr);
  r.slip(0);
  r.slip(0.2f, true);
  ASSERT_NE(r.current_road(), nullptr);
  EXPECT_EQ(r.current_road()->name(), "skid");
  EXPECT_NE(r.current_road()->get<MeshRenderer>(), nullptr);
  EXPECT_NE(r.current_skid(), r.current_road());
}

TEST(SkidMarks, ThePoolNeverGrowsAndGivesBackTheOldestMark) {
  SkidRig r;
  std::vector<Node*> made;
  for (int i = 0; i < 3; ++i) {
    r.wheel->set_position(Vec3(static_cast<float>(i) * 10, 0, 0));
    r.slip(1);
    made.push_back(r.current_skid());
    for (int k = 0; k < 4; ++k) {  // a few frames of skid: the trail lays points
      r.wheel->set_position(r.wheel->position() + Vec3(0, 0, 1));
      r.slip(1);
      r.frame();
    }
    r.slip(0);
  }
  EXPECT_EQ(r.skids().size(), 3u);
  // Shows that the first trail held several points; without this the later check for an emptied
  // trail would prove nothing.
  EXPECT_GT(made[0]->get<TrailRenderer>()->point_count(), 1u);
  // A long drift of many skids: still three marks, the oldest taken back each time.
  for (int i = 0; i < 20; ++i) {
    r.slip(1);
    // Marks come round in the order they were made: with three in the pool, skids 0, 3 and 6 get
    // the first one and skid 4 the second.
    EXPECT_EQ(r.current_skid(), made[static_cast<std::size_t>(i % 3)]) << "skid " << i;
    EXPECT_LE(r.current_skid()->get<TrailRenderer>()->point_count(), 1u) << "its trail emptied";
    r.frame();
    r.slip(0);
  }
  EXPECT_EQ(r.skids().size(), 3u);
  EXPECT_EQ(r.marks->mark_count(), 3u);
}

TEST(SkidMarks, SkidsUseTheWholePoolWithoutAllocating) {
  // A large pool: showing every one of its marks, one skid after another, finds room for them
  // in the renderer's lists, made at start.
  std::string text = kSkidScene;
  // The replaced text is 13 characters long, quotes and space included, and must match kSkidScene
  // exactly: otherwise find gives npos and replace throws.
  text.replace(text.find("\"poolSize\": 3"), 13, "\"poolSize\": 96");
  EffectsRig r(text.c_str());
  auto* marks = r.scene->find_path("Wheel")->get<SkidMarks>();
  r.frame();
  // The baseline is taken after the first frame, so what loading and starting allocate stays out
  // of the difference.
  const bench::AllocationCount before = bench::allocations();
  // 96 skids for 96 marks: each is used once before any would come round again, and road ground
  // brings in the road effects too.
  for (int i = 0; i < 96; ++i) {
    marks->apply_slip(1, true);
    r.frame();
    marks->apply_slip(0, true);
  }
  EXPECT_EQ(bench::allocations() - before, 0u);
  EXPECT_EQ(marks->mark_count(), 96u);
}

TEST(SkidMarks, AWheelSlidingSidewaysOnRoadGroundSkidsUntilItStops) {
  EffectsRig r(R"({
    "nodes": [
      {"name": "Ground", "tag": "Road", "position": [0, -0.5, 0], "scale": [100, 1, 100],
       "components": [{"type": "BoxCollider"}]},
      {"name": "Cart", "position": [0, 0.6, 0],
       "components": [{"type": "RigidBody", "mass": 200}],
       "children": [
         {"name": "Box", "scale": [1.5, 0.4, 2], "components": [{"type": "BoxCollider"}]},
         {"name": "W1", "position": [-0.8, 0, 0.9], "components": [{"type": "Wheel", "radius": 0.3}]},
         {"name": "W2", "position": [0.8, 0, 0.9], "components": [{"type": "Wheel", "radius": 0.3}]},
         {"name": "W3", "position": [-0.8, 0, -0.9], "components": [{"type": "Wheel", "radius": 0.3}]},
         {"name": "W4", "position": [0.8, 0, -0.9], "components": [{"type": "Wheel", "radius": 0.3}]},
         {"name": "Mark", "position": [-0.8, -0.55, 0.9],
          "components": [{"type": "SkidMarks", "CorrespondingCollider": "Cart/W1",
                          "skidMarkPrefab": "SkidMark", "roadFX": "Dust"}]}]}],
    "templates": {
      "SkidMark": {"name": "SkidMark", "components": [{"type": "TrailRenderer"}]},
      "Dust": {"name": "Dust"}
    }
  })");
  r.frames(30, 1.0f / 60);  // settle on the wheels
  auto* marks = r.scene->find_path("Cart/Mark")->get<SkidMarks>();
  EXPECT_FALSE(marks->skidding());
  r.scene->find_path("Cart")->get<RigidBody>()->set_velocity(Vec3(6, 0, 0));
  r.frames(3, 1.0f / 60);
  EXPECT_TRUE(marks->skidding());
  EXPECT_NE(marks->current_road(), nullptr) << "on Road ground";
  r.frames(240, 1.0f / 60);
  EXPECT_FALSE(marks->skidding()) << "the tyres have stopped the slide";
  EXPECT_GE(marks->mark_count(), 1u);
  // The mark of an ended skid is still the current one, so its trail can be read here.
  EXPECT_GT(marks->current_skid()->get<TrailRenderer>()->point_count(), 2u) << "a long mark";
}

TEST(TrailRenderer, LaysPointsEveryMinDistanceKeepsTheNewestAndDropsOldOnes) {
  EffectsRig r;
  Node* n = r.node("Trail");
  auto* t = n->add<TrailRenderer>();
  t->capacity = 4;
  t->min_distance = 1;
  t->lifetime = 2;
  t->on_enable();  // the ring takes the new capacity
  r.frame();
  EXPECT_EQ(t->point_count(), 1u);
  n->set_position(Vec3(0.5f, 0, 0));
  r.frame();
  // Half a metre is less than min_distance, yet a second point appears: it stands for the node's
  // present place and moves with it until the distance is reached.
  EXPECT_EQ(t->point_count(), 2u) << "a point follows the node";
  n->set_position(Vec3(0.8f, 0, 0));
  r.frame();
  EXPECT_EQ(t->point_count(), 2u) << "closer than min_distance: the newest moves";
  EXPECT_NEAR(t->point(1).position.x, 0.8f, 1e-6f);
  // The last four stops lie 1.5 m apart, beyond min_distance, so each leaves a point; together
  // they fill the ring and push out the point at 0.
  for (float x : {1.5f, 3.0f, 4.5f, 6.0f}) {
    n->set_position(Vec3(x, 0, 0));
    r.frame();
  }
  EXPECT_EQ(t->point_count(), 4u) << "the ring holds four";
  EXPECT_NEAR(t->point(3).position.x, 6.0f, 1e-6f);
  EXPECT_NEAR(t->point(0).position.x, 1.5f, 1e-6f) << "the oldest went";
  r.frames(12);  // 3 s without moving: every point is older than 2 s and dropped; the trail
                 // starts again with one point where the node stands
  EXPECT_EQ(t->point_count(), 1u);
  EXPECT_NEAR(t->point(0).position.x, 6.0f, 1e-6f);
}

TEST(WaterFloat, TheSwingIsAddedOnceAFrameSoItsRangeFollowsTheFrameRate) {
  struct Case {
    float fps;
    float x_range, y_range;
  };
  // The swing is not scaled by the frame's length, so 60 additions a second travel twice as far as
  // 30: 0.24 against 0.12 in x.
  const std::vector<Case> cases = {{60, 0.24f, 0.12f}, {30, 0.12f, 0.06f}};
  for (const Case& c : cases) {
    EffectsRig r;
    Node* prop = r.node("Prop", nullptr, Vec3(3, 0, 3));
    prop->add<WaterFloat>();
    float lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
    // Two turns of 2 pi seconds, about 12.57 s: 753 frames at 60 fps and 376 at 30, the cast
    // dropping the fraction.
    const int frames = static_cast<int>(2 * 6.2832f * c.fps);
    for (int i = 0; i < frames; ++i) {
      r.frame(1 / c.fps);
      const Vec3 p = prop->position();
      lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
      lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
    }
    EXPECT_NEAR(hi_x - lo_x, c.x_range, 0.01f) << c.fps << " fps";
    EXPECT_NEAR(hi_y - lo_y, c.y_range, 0.006f) << c.fps << " fps";
    EXPECT_NEAR(prop->position().z, 3, 1e-5f);
  }
}

TEST(WaterFloat, RocksAboutItsPlacedRotationAndDrifts) {
  EffectsRig r;
  Node* prop = r.node("Prop");
  // A quarter turn at the start makes the order of rotations matter: rocking about the prop's own
  // x axis differs from rocking about the world's.
  prop->set_euler_angles(Vec3(0, 90, 0));
  auto* w = prop->add<WaterFloat>();
  w->MovingDistances = Vec3(0);
  w->WaveRotations = Vec3(10, 0, 0);
  w->WaveRotationsSpeed = 1;
  w->AxisOffsetSpeed = Vec3(0, 0, 2);
  float most = 0;
  for (int i = 0; i < 40; ++i) {
    r.frame();
    const float t = static_cast<float>(r.now());
    // The placed rotation stands on the left, so the rock is applied about the prop's own axes; at
    // t = 1.5 it is about 9.97 degrees.
    const Quat expected = euler(Vec3(0, 90, 0)) * euler(Vec3(10 * std::sin(t), 0, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means they agree.
    EXPECT_LT(1 - std::abs(glm::dot(prop->rotation(), expected)), 1e-6f) << "at " << t;
    most = std::max(most, std::abs(10 * std::sin(t)));
  }
  // Samples 0.25 s apart miss a peak of the sine by at most 0.125 s, which still gives more than
  // 9.9 degrees.
  EXPECT_GT(most, 9.0f) << "it did rock";
  EXPECT_NEAR(prop->position().z, 2 * 40 * kDt, 1e-4f) << "2 m/s for 10 s";
}

// A gate with its status lamp (a point light below it) and orange lamp (a spot light below it).
struct GateRig : EffectsRig {
  Node* gate_node = node("Gate");
  Traffic* gate = nullptr;
  AnimController* anim = nullptr;
  LightSource* status = nullptr;
  LightSource* spot = nullptr;
  Node* orange = nullptr;
  Node* exterior = nullptr;
  TextureRef open_picture = texture_named("gate-open"), closed_picture = texture_named("gate-shut");

  GateRig() {
    gate_node->add<MeshRenderer>();
    gate_node->add<BoxCollider>()->size = Vec3(4, 3, 0.2f);
    anim = gate_node->add<AnimController>();
    anim->add_bool("open", false);
    exterior = part("Status", gate_node, MeshShape::Box);
    status = node("Light", exterior)->add<LightSource>();
    orange = part("Orange", gate_node, MeshShape::Sphere);
    spot = node("Spot", orange)->add<LightSource>();
    spot->set_enabled(false);
    gate = gate_node->add<Traffic>();
    gate->open = open_picture;
    gate->closed = closed_picture;
    gate->trafficLight = exterior;
    gate->orangeLight = orange;
    gate->garageDoor = anim;
    // Runs after the references are set, so the gate's first frame already finds its pictures,
    // lamps and door controller.
    frame();
  }
};

TEST(Traffic, OpeningAClosedGateShowsOpenTurnsTheStatusRedAndLightsTheOrangeLampThreeSeconds) {
  GateRig r;
  r.gate->ToggleGarageGates();
  EXPECT_TRUE(r.gate->isOpen);
  EXPECT_TRUE(r.anim->get_bool("open"));
  EXPECT_EQ(r.material(r.gate_node).texture("_EmissionMap"), r.open_picture);
  EXPECT_EQ(r.material(r.exterior).texture("_EmissionMap"), r.open_picture);
  EXPECT_EQ(r.status->color, (Color{1, 0, 0, 1}));
  // The expected red is 7 put through the gamma curve, about 2.318: above 1 and not clamped.
  const float g7 = linear_to_gamma_space(7);
  EXPECT_NEAR(r.material(r.gate_node).color("_EmissiveGI").r, g7, 1e-5f);
  EXPECT_EQ(r.material(r.gate_node).color("_EmissiveGI").g, 0);
  EXPECT_TRUE(r.spot->enabled());
  const float k = linear_to_gamma_space(10);
  const Color lit = r.material(r.orange).color("_EmissionColor");
  EXPECT_NEAR(lit.r, k, 1e-5f);
  // Full red with green at 235 of 255, both scaled by k, which is about 2.70, so green comes to
  // about 2.49. Alpha is scaled as well.
  EXPECT_NEAR(lit.g, k * 235 / 255, 1e-5f);
  EXPECT_NEAR(lit.a, k, 1e-5f);
  r.frames(11);  // 2.75 s
  EXPECT_TRUE(r.spot->enabled());
  r.frames(2);  // 3.25 s
  EXPECT_FALSE(r.spot->enabled());
  // The lamp drops to a trace and not to black: the curve turns 0.0001 into 0.001292, and times k
  // that leaves red near 0.0035.
  EXPECT_NEAR(r.material(r.orange).color("_EmissionColor").r, k * linear_to_gamma_space(0.0001f),
              1e-6f);
  // Closing: the closed picture and a green status lamp.
  r.gate->ToggleGarageGates();
  EXPECT_FALSE(r.gate->isOpen);
  EXPECT_FALSE(r.anim->get_bool("open"));
  EXPECT_EQ(r.material(r.gate_node).texture("_EmissionMap"), r.closed_picture);
  EXPECT_EQ(r.status->color, (Color{0, 1, 0, 1}));
}

TEST(Traffic, AnEarlierToggleStillPutsTheSpotOutWhenItsOwnThreeSecondsEnd) {
  GateRig r;
  r.gate->ToggleGarageGates();
  r.frames(8);  // 2 s
  // Each toggle starts its own three-second routine: the first ends at 3 s, the second at 5 s.
  // Both act on the same spot, so the earlier end puts it out while the second is still waiting.
  r.gate->ToggleGarageGates();
  EXPECT_TRUE(r.spot->enabled());
  r.frames(5);  // 3.25 s after the first
  EXPECT_FALSE(r.spot->enabled()) << "the first routine's end";
}

TEST(Traffic, GammaSpaceValuesFollowTheSrgbCurve) {
  EXPECT_NEAR(linear_to_gamma_space(0), 0, 1e-7f);
  // Near zero the curve is a straight line of slope 12.92, so 0.001 gives 0.01292.
  EXPECT_NEAR(linear_to_gamma_space(0.001f), 0.01292f, 1e-6f);
  EXPECT_NEAR(linear_to_gamma_space(0.5f), 0.735357f, 1e-5f);
  EXPECT_NEAR(linear_to_gamma_space(1), 1, 1e-5f);
  EXPECT_NEAR(linear_to_gamma_space(7), 1.055f * std::pow(7.0f, 1 / 2.4f) - 0.055f, 1e-5f);
}

// A first-person camera looking down +Z at a door and, beside it, a gate.
struct DoorRig : EffectsRig {
  Node* eye = nullptr;
  WH_Doors* ray = nullptr;
  Node* door = nullptr;
  AnimController* door_anim = nullptr;
  Traffic* gate = nullptr;
  TextureRef plain = texture_named("crosshair:1:#FFFFFFFF:#00000000");
  TextureRef yellow = texture_named("crosshair:1:#FFD000FF:#00000000");

  DoorRig() {
    eye = node("Eye", nullptr, Vec3(0, 1.6f, 0));
    eye->add<Camera>();
    ray = eye->add<WH_Doors>();
    ray->crosshair_Default = plain;
    ray->crosshair_Yellow = yellow;
    door = node("Door", nullptr, Vec3(0, 1.5f, 10));
    door->add<BoxCollider>()->size = Vec3(2, 3, 0.2f);
    door->add<Door_ID>();
    door_anim = door->add<AnimController>();
    door_anim->add_bool("open", false);
    // The gate has the door's depth and thickness, so stand() gives the same distances for it. It
    // spans x from 18 to 22 and the door from -1 to 1, so a ray straight ahead meets one or the
    // other.
    Node* g = node("Gate", nullptr, Vec3(20, 1.5f, 10));
    g->add<BoxCollider>()->size = Vec3(4, 3, 0.2f);
    gate = g->add<Traffic>();
    frame();
  }
  // Stands `distance` metres before the near face of the door (0.1 in front of its centre).
  void stand(float distance, float x = 0) {
    // The near face is at z = 9.9, so a distance of 2.5 puts the eye at z = 7.4.
    eye->set_position(Vec3(x, 1.6f, 10 - 0.1f - distance));
  }
  void press_e() {
    key("E", true);
    frame();
    // E acts on the frame it goes down, so a frame with the key up must follow; without it a
    // second press would look like one long hold.
    key("E", false);
    frame();
  }
};

TEST(WH_Doors, EOpensAndShutsADoorInReachAndDoesNothingOutOfIt) {
  struct Case {
    float distance;
    bool in_range;
  };
  const std::vector<Case> cases = {{2.5f, true}, {2.99f, true}, {3.5f, false}, {8, false}};
  for (const Case& c : cases) {
    DoorRig r;
    r.stand(c.distance);
    r.frame();
    EXPECT_EQ(r.ray->in_range(), c.in_range) << c.distance;
    r.press_e();
    EXPECT_EQ(r.door_anim->get_bool("open"), c.in_range) << c.distance;
    r.press_e();
    EXPECT_FALSE(r.door_anim->get_bool("open")) << c.distance;
  }
}

TEST(WH_Doors, ETogglesAGateInReachOnceAPress) {
  DoorRig r;
  r.stand(2, 20);
  r.frame();
  EXPECT_TRUE(r.ray->in_range());
  r.press_e();
  EXPECT_TRUE(r.gate->isOpen);
  EXPECT_FALSE(r.door_anim->get_bool("open"));
  // Held down, E acts once: only the frame it goes down.
  r.key("E", true);
  // Two frames held, because acting on each would toggle twice and leave the gate open, as it was
  // before.
  r.frames(2);
  r.key("E", false);
  r.frame();
  EXPECT_FALSE(r.gate->isOpen);
}

TEST(WH_Doors, TheCrosshairIsDrawnCentredInTheGuiPassYellowInReach) {
  DoorRig r;
  // Odd sizes put the corner on halves, 608.5 and 328.5, so the expected 608 and 328 show that the
  // fraction is dropped.
  r.engine->input().set_screen_size(Vec2(1281, 721));
  r.stand(5);
  r.frame();
  ASSERT_EQ(gui_draws().size(), 1u);
  EXPECT_EQ(gui_draws()[0].texture, r.plain);
  // (1281 / 2 - 64 / 2, 721 / 2 - 64 / 2) in whole pixels, the default crosshair's size.
  EXPECT_EQ(gui_draws()[0].rect, Vec4(608, 328, 64, 64));
  r.stand(1);
  r.frame();
  ASSERT_EQ(gui_draws().size(), 1u);
  EXPECT_EQ(gui_draws()[0].texture, r.yellow);
  r.ray->showCrosshair = false;
  r.frame();
  EXPECT_EQ(gui_draws().size(), 0u);
}

TEST(WH_Doors, ASceneWithoutACameraCastsNoRayAndDoesNotCrash) {
  EffectsRig r;
  Node* n = r.node("Player");
  auto* ray = n->add<WH_Doors>();
  Node* door = r.node("Door", nullptr, Vec3(0, 0, 1));
  door->add<BoxCollider>();
  door->add<Door_ID>();
  // E is down and a door stands 1 m ahead, so a ray cast from the node itself would have found it.
  r.key("E", true);
  r.frames(2);
  EXPECT_FALSE(ray->in_range());
  EXPECT_EQ(gui_draws().size(), 1u) << "the crosshair is still drawn";
}

TEST(WH_Doors, OnceItsCameraIsOffTheRayLeavesFromTheScreenCameraDrawnLast) {
  DoorRig r;
  // Two screen cameras and one drawing into a texture take over from the eye when it is off; the
  // one drawn last (depth 2, 2 m from the door) is the one in use.
  const auto camera = [&](const char* name, float distance, float depth, bool to_texture) {
    Node* n = r.node(name, nullptr, Vec3(0, 1.6f, 10 - 0.1f - distance));
    auto* c = n->add<Camera>();
    c->depth = depth;
    if (to_texture) c->target = make_render_texture("target", 64, 64);
    return c;
  };
  camera("Far", 8, 1, false);
  Camera* near = camera("Near", 2, 2, false);
  camera("AsDeep", 8, 2, false);  // found after Near: the first of equals stays
  // This one has the greatest depth, but it draws into a texture, so it must be passed over.
  camera("Texture", 8, 5, true);
  r.stand(8);
  r.frame();
  EXPECT_FALSE(r.ray->in_range()) << "the eye, 8 m off, is still drawing";
  r.eye->get<Camera>()->set_enabled(false);
  r.frame();
  EXPECT_EQ(r.ray->camera(), near);
  EXPECT_TRUE(r.ray->in_range());
  r.press_e();
  EXPECT_TRUE(r.door_anim->get_bool("open"));
}

TEST(WH_Doors, TheRayPassesThroughThePlayersOwnVehicleButNotAnotherBody) {
  struct Case {
    const char* tag;
    bool in_range;
  };
  for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    DoorRig r;
    // A body with a box between the eye (2.9 m from the door) and the door.
    Node* vehicle = r.node("Vehicle", nullptr, Vec3(0, 1.6f, 8.4f));
    vehicle->set_tag(c.tag);
    auto* body = vehicle->add<RigidBody>();
    body->set_kinematic(true);
    vehicle->add<BoxCollider>()->size = Vec3(2, 2, 2);
    // The eye stands at z = 7 and the vehicle's box fills z from 7.4 to 9.4, so the ray meets it
    // before the door's face at 9.9.
    r.stand(2.9f);
    // A ray that starts with the vehicle already in the scene.
    auto* ray = r.node("Ray")->add<WH_Doors>();
    // The Ray node has no camera and stands at the origin, 9.9 m from the door, so being in reach
    // shows that the eye's camera is used.
    r.frames(2);
    EXPECT_EQ(ray->in_range(), c.in_range);
  }
}

}  // namespace
}  // namespace gw::test
