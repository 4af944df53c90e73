// The scene effects as placed in "surus", "Garage" and the crane sites, loaded from their files
// headless: the signs step on their timers, the garage mirror reflects through one camera and
// texture, the trucks lay skid marks within their pools, and E works the doors and gates in reach
// (from the chase camera too, past the truck).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/anim/anim.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/effects/animate_it.h"
#include "game/effects/holo_banner.h"
#include "game/effects/holo_sign.h"
#include "game/effects/mirror_reflection.h"
#include "game/effects/skid_marks.h"
#include "game/effects/traffic.h"
#include "game/effects/wh_doors.h"
#include "game/garage/camera_move.h"
#include "game/missions/driving_controls.h"

namespace gw::test {
namespace {

// Frames of 1/64 s: game time sums exactly, so a timer of 2 s fires on frame 129 after its start.
constexpr float kDt = 1.0f / 64;

class Placed {
 public:
  explicit Placed(const char* scene) {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    engine_->load_scene_now(scene);
  }
  void frame() { engine_->frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  template <class T>
  T& get(const std::string& path) {
    auto* t = dynamic_cast<T*>(find_component_path(*engine_, path));
    if (!t) throw std::runtime_error("nothing at " + path);
    return *t;
  }
  Node& node(const char* path) {
    Node* n = engine_->find_path(path);
    if (!n) throw std::runtime_error(std::string("no node ") + path);
    return *n;
  }
  void press_e() {
    engine_->input().set_key(keys::named("E"), true);
    frame();
    engine_->input().set_key(keys::named("E"), false);
    frame();
  }
  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
};

// Frames (counted from the first) on which `value` changed, over `n` frames.
template <class F>
std::vector<int> change_frames(Placed& p, int n, F value) {
  std::vector<int> at;
  auto last = value();
  for (int i = 1; i <= n; ++i) {
    p.frame();
    const auto now = value();
    if (now != last) at.push_back(i);
    last = now;
  }
  return at;
}

void expect_spacing(const std::vector<int>& at, int frames, std::size_t at_least,
                    const char* what) {
  ASSERT_GE(at.size(), at_least) << what;
  for (std::size_t i = 1; i < at.size(); ++i)
    EXPECT_EQ(at[i] - at[i - 1], frames) << what << " step " << i;
}

TEST(PlacedSigns, BannersAndTheSignStepOnTheirTimersInEveryScene) {
  for (const char* scene : {"surus", "Garage", "insaat", "insaat 1"}) {
    SCOPED_TRACE(scene);
    Placed p(scene);
    p.frame();
    auto& left = p.get<HoloBanner>("Effects/Signs/BannerLeft#HoloBanner");
    auto& right = p.get<HoloBanner>("Effects/Signs/BannerRight#HoloBanner");
    auto& sign = p.get<HoloSign>("Effects/Signs/SignCentre#HoloSign");
    EXPECT_EQ(left.banner, HoloBanner::Banner::Barrier01) << "the animator takes over at start";
    // Banners every 2 s, the sign every 1 s, its frame every 1.5 s: one frame past each, as
    // the timers fire once the time since the last step exceeds them.
    const int n = 64 * 7;
    std::vector<int> banner_at, sign_at, frame_at;
    auto b = left.banner;
    auto s = sign.sign;
    auto f = sign.frame;
    for (int i = 1; i <= n; ++i) {
      p.frame();
      if (left.banner != b) banner_at.push_back(i);
      if (sign.sign != s) sign_at.push_back(i);
      if (sign.frame != f) frame_at.push_back(i);
      b = left.banner;
      s = sign.sign;
      f = sign.frame;
      EXPECT_EQ(right.banner, left.banner) << "one animator drives both banners";
    }
    expect_spacing(banner_at, 129, 3, "banner");
    expect_spacing(sign_at, 65, 6, "sign");
    expect_spacing(frame_at, 97, 3, "frame");
    EXPECT_EQ(static_cast<int>(left.banner), static_cast<int>(banner_at.size()))
        << "the banners count up one value a step";
    // The shown picture is the table's entry for the value, on the banner's picture part.
    p.frame();
    const auto& shown =
        p.node("Effects/Signs/BannerLeft/HoloBanner/holo_frame").get<MeshRenderer>()->material();
    const int index = HoloBanner::kTextureIndex[static_cast<int>(left.banner)];
    EXPECT_EQ(shown.main_texture(), left.banners.at(static_cast<std::size_t>(index)));
  }
}

TEST(PlacedMirror, TheGarageMirrorReflectsThroughOneCameraAndTextureWithoutLayerFour) {
  Placed p("Garage");
  auto& mirror = p.get<MirrorReflection>("Effects/Mirror#MirrorReflection");
  auto& viewing = p.get<Camera>("Camera-4-Orbit#Camera");
  EXPECT_EQ(p.node("Effects/Mirror").layer(), 4) << "the mirror itself is never reflected";
  p.frames(30);
  ASSERT_EQ(mirror.reflection_camera_count(), 1u) << "one viewing camera, one reflection camera";
  Camera* refl = mirror.reflection_camera_for(viewing);
  ASSERT_NE(refl, nullptr);
  ASSERT_NE(mirror.reflection_texture(), nullptr);
  EXPECT_EQ(refl->target, mirror.reflection_texture());
  EXPECT_EQ(refl->culling_mask & (1u << 4), 0u) << "layer 4 left out";
  EXPECT_NE(refl->culling_mask & 1u, 0u) << "the truck's layer is reflected";
  EXPECT_EQ(p.node("Truck").layer(), 0);
  p.frames(30);
  EXPECT_EQ(mirror.reflection_camera_count(), 1u) << "no more cameras on later frames";
}

TEST(PlacedSkidMarks, TheTruckSlidingOnRoadLeavesMarksThatStayWithinThePool) {
  struct Case {
    const char* scene;
    std::vector<const char*> wheels;
    bool choose_truck;  // the crane sites hold both vehicles still until one is chosen
  };
  const std::vector<Case> cases = {
      {"surus", {"FL", "FR", "RL", "RR"}, false},
      {"insaat", {"FL", "FR", "BL1", "BL2", "BR1", "BR2"}, true},
      {"insaat 1", {"FL", "FR", "BL1", "BL2", "BR1", "BR2"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Placed p(c.scene);
    p.frame();
    if (c.choose_truck) p.get<MenuSceneSym>("SiteMenu#MenuSceneSym").OnClick_Truck();
    p.frames(60);  // settle on the wheels
    std::vector<SkidMarks*> marks;
    for (const char* w : c.wheels) {
      marks.push_back(&p.get<SkidMarks>(std::string("Truck/SkidMarks/Skid") + w + "#SkidMarks"));
      EXPECT_EQ(marks.back()->CorrespondingCollider.get(),
                p.node((std::string("Truck/WheelCol") + w).c_str()).get<Wheel>())
          << "each mark watches its own wheel";
    }
    for (SkidMarks* m : marks) EXPECT_FALSE(m->skidding()) << "standing still";
    Node& truck = p.node("Truck");
    auto* body = truck.get<RigidBody>();
    for (int slide = 1; slide <= 16; ++slide) {
      body->set_velocity(truck.right() * 6.0f);
      p.frames(4);
      for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_TRUE(marks[i]->skidding()) << c.wheels[i] << " slide " << slide;
        EXPECT_NE(marks[i]->current_road(), nullptr) << "the ground is Road";
        EXPECT_LE(marks[i]->mark_count(), static_cast<std::size_t>(marks[i]->poolSize));
      }
      body->set_velocity(Vec3(0));
      p.frames(60);
      for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_FALSE(marks[i]->skidding()) << c.wheels[i] << " after slide " << slide;
    }
    for (SkidMarks* m : marks) EXPECT_EQ(m->mark_count(), static_cast<std::size_t>(m->poolSize));
    // Once the pools have wrapped, a slide takes back old marks without touching the heap.
    const bench::AllocationCount before = bench::allocations();
    body->set_velocity(truck.right() * 6.0f);
    p.frames(4);
    EXPECT_TRUE(marks[0]->skidding());
    body->set_velocity(Vec3(0));
    p.frames(60);
    EXPECT_EQ(bench::allocations() - before, 0u);
  }
}

// The ray's camera held still (its own mover off) at `eye`, looking at `at`.
void aim(Camera& cam, Vec3 eye, Vec3 at) {
  cam.node().set_position(eye);
  cam.node().look_at(at);
}

TEST(PlacedDoors, ETogglesTheSurusWarehouseDoorAndGateOnlyInReach) {
  struct Case {
    const char* target;
    Vec3 centre;  // of the target's collider, world
    Vec3 out;     // direction from it toward the viewer
    float distance;
    bool in_range;
  };
  // The warehouse faces -X at x 15 (door collider 0.1 thick each side of x 14.95); the gate faces
  // +X at x -13 (its panel's near face at x -12.85). Reach is 16 m (the chase camera rides 9 m
  // behind the truck).
  const std::vector<Case> cases = {
      {"door", {14.95f, 1.4f, -6}, {-1, 0, 0}, 0.1f + 15.5f, true},
      {"door", {14.95f, 1.4f, -6}, {-1, 0, 0}, 0.1f + 16.5f, false},
      {"gate", {-12.95f, 1.6f, -12}, {1, 0, 0}, 0.1f + 15.9f, true},
      {"gate", {-12.95f, 1.6f, -12}, {1, 0, 0}, 0.1f + 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " at " + std::to_string(c.distance));
    Placed p("surus");
    p.frame();
    auto& ray = p.get<WH_Doors>("Effects/InteractionRay#WH_Doors");
    auto& cam = p.get<Camera>("Cameras/Chase#Camera");
    p.get<Component>("Cameras/Chase#ChaseCamera").set_enabled(false);
    aim(cam, c.centre + c.out * c.distance, c.centre);
    p.frame();
    EXPECT_EQ(ray.in_range(), c.in_range);
    auto& door = p.get<AnimController>("Effects/Warehouse/Door#AnimController");
    auto& gate = p.get<Traffic>("Effects/GarageGate/Gate#Traffic");
    p.press_e();
    const bool is_door = std::string(c.target) == "door";
    EXPECT_EQ(door.get_bool("open"), is_door && c.in_range);
    EXPECT_EQ(gate.isOpen, !is_door && c.in_range);
    p.press_e();
    EXPECT_FALSE(door.get_bool("open"));
    EXPECT_FALSE(gate.isOpen);
  }
}

// In play: the chase camera follows the truck and its centre ray runs through the truck's own
// colliders. Driven up to the warehouse door, E opens it; too far off, the ray ends on the ground
// first and E does nothing. In the cab, the camera in use changes and the ray leaves from inside
// the cab.
TEST(PlacedDoors, TheChaseCameraOpensTheWarehouseDoorPastTheTruckWhenItIsNearTheDoor) {
  struct Case {
    const char* view;
    float gap;  // metres from the truck's centre to the door, along the truck's heading
    bool opens;
  };
  const std::vector<Case> cases = {
      {"chase", 4.5f, true}, {"chase", 9, false}, {"cab", 4.5f, true}, {"cab", 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " at " + std::to_string(c.gap));
    Placed p("surus");
    p.frame();
    Node& truck = p.node("Truck");
    // Heading +X, square to the door (x 14.95, z -6), wheels on the ground.
    truck.set_position_and_rotation(Vec3(14.95f - c.gap, 0.2f, -6), euler(Vec3(0, 90, 0)));
    truck.get<RigidBody>()->set_velocity(Vec3(0));
    const bool cab = std::string(c.view) == "cab";
    if (cab) p.get<CameraSwitcher>("Truck#CameraSwitcher").ActivateCam(1);
    p.frames(90);  // the chase camera catches up
    auto& ray = p.get<WH_Doors>("Effects/InteractionRay#WH_Doors");
    ASSERT_NE(ray.camera(), nullptr);
    EXPECT_EQ(ray.camera()->node().name(), cab ? "CabCamera" : "Chase");
    EXPECT_EQ(ray.in_range(), c.opens);
    p.press_e();
    EXPECT_EQ(p.get<AnimController>("Effects/Warehouse/Door#AnimController").get_bool("open"),
              c.opens);
  }
}

TEST(PlacedDoors, EOpensTheGarageGateWhenTheOrbitLooksAtItLowAndNotOtherwise) {
  struct Case {
    float yaw, pitch;
    bool in_range;
  };
  const std::vector<Case> cases = {{90, 5, true}, {-90, 5, false}, {90, 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch));
    Placed p("Garage");
    p.frames(32);  // past the orbit's start delay
    auto& orbit = p.get<CameraMove>("Camera-4-Orbit#CameraMove");
    // The yaw and pitch a drag would leave.
    orbit.canDrag = true;
    const TypeInfo* info = registry().find(typeid(orbit));
    ASSERT_NE(info, nullptr);
    info->field("x")->read(orbit, c.yaw, LoadContext{});
    info->field("y")->read(orbit, c.pitch, LoadContext{});
    p.frames(2);
    auto& ray = p.get<WH_Doors>("Effects/InteractionRay#WH_Doors");
    auto& gate = p.get<Traffic>("Effects/GarageGate/Gate#Traffic");
    auto& anim = p.get<AnimController>("Effects/GarageGate/Gate#AnimController");
    EXPECT_EQ(ray.in_range(), c.in_range);
    p.press_e();
    EXPECT_EQ(gate.isOpen, c.in_range);
    EXPECT_EQ(anim.get_bool("open"), c.in_range);
  }
}

}  // namespace
}  // namespace gw::test
