// The backhoe loader's model: wheels drawn as a tyre round a rim, and a loader arm that keeps
// clear of the cab and the access step over its whole travel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "game/machines/front_arrow.h"
#include "tests/dress/solid_box.h"

namespace gw::test {
namespace {

constexpr float kDt = 1.0f / 30;
// What the loader keeps between itself and the shut cab, enough that no view shows them touching,
// and between itself and the access step it passes over or a cab door swung out beside its pivot.
constexpr float kCabClearance = 0.05f;
constexpr float kNearMiss = 0.01f;

// The sum of red, green and blue of the brightest texel a material draws.
float brightest(const RenderMaterial& m) {
  Color c = m.main_color();
  if (const TextureRef t = m.main_texture()) {
    const auto sum = [](Color k) { return k.r + k.g + k.b; };
    const Color k = sum(t->color_a) > sum(t->color_b) ? t->color_a : t->color_b;
    c = Color{c.r * k.r, c.g * k.g, c.b * k.b, c.a};
  }
  return c.r + c.g + c.b;
}

class BackhoeModel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = make_game_engine(GameOptions{.store_dir = std::nullopt, .memory_store = true});
    engine->load_scene_now("backhoe");
    front = dynamic_cast<FrontArrow*>(find_component_path(*engine, "Backhoe/Loader#FrontArrow"));
    ASSERT_NE(front, nullptr);
    engine->frame(kDt);
  }
  Node& at(const std::string& path) {
    Node* n = engine->find_path(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  float arm_angle() { return dump_component(*front).at("armRot").at(0).get<float>(); }
  // The first loader part (the arm, its lift barrels and the towers it pivots on) closer than its
  // clearance to the cab or the step ("" when none is).
  std::string arm_in_cab() {
    std::vector<SolidBox> arm = solids_under(at("Backhoe/LoaderArm"));
    for (const char* mount :
         {"Backhoe/LiftBarrelL", "Backhoe/LiftBarrelR", "Backhoe/ArmTowerL", "Backhoe/ArmTowerR"})
      for (const SolidBox& b : solids_under(at(mount))) arm.push_back(b);
    const std::pair<const char*, float> obstacles[] = {{"Backhoe/Cab", cab_clearance},
                                                       {"Backhoe/AccessLift", kNearMiss}};
    for (const auto& [path, clearance] : obstacles)
      for (const SolidBox& o : solids_under(at(path)))
        for (const SolidBox& a : arm)
          if (closer_than(a, o, clearance)) return a.node->path() + " at " + o.node->path();
    return "";
  }
  // Holds the arm chord in one direction until the arm stops, checking the cab every frame.
  void sweep_arm(const char* direction) {
    Input& in = engine->input();
    in.set_key(keys::named("F"), true);
    in.set_key(keys::named(direction), true);
    for (int i = 0; i < 200; ++i) {
      engine->frame(kDt);
      const std::string hit = arm_in_cab();
      ASSERT_EQ(hit, "") << "arm at " << arm_angle() << " degrees";
    }
    in.set_key(keys::named(direction), false);
    in.set_key(keys::named("F"), false);
    engine->frame(kDt);
  }

  std::unique_ptr<Engine> engine;
  FrontArrow* front = nullptr;
  float cab_clearance = kCabClearance;
};

TEST_F(BackhoeModel, LoaderArmClearsTheCabFromItsLowestToItsHighestPose) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "doors and windows open" : "doors and windows shut");
    if (open) {
      for (const char* key : {"Alpha1", "Alpha2", "Alpha3", "Alpha4"}) {
        engine->input().press_key_for_one_frame(keys::named(key));
        engine->frame(kDt);
      }
      for (int i = 0; i < 90; ++i) engine->frame(kDt);  // they swing out
      cab_clearance = kNearMiss;
    }
    EXPECT_EQ(arm_in_cab(), "");
    sweep_arm("UpArrow");  // the arm lifts towards its lowest angle
    EXPECT_NEAR(arm_angle(), front->minArmAngle, front->armSpeed * kDt);
    sweep_arm("DownArrow");
    EXPECT_NEAR(arm_angle(), front->maxArmAngle, front->armSpeed * kDt);
  }
}

TEST_F(BackhoeModel, EachWheelIsATyreOnTheGroundRoundARimThatShowsOnBothSides) {
  for (const char* name : {"WheelRL", "WheelRR", "WheelFL", "WheelFR"}) {
    SCOPED_TRACE(name);
    Node& wheel = at(std::string("Backhoe/") + name);
    Node* tyre = wheel.find("Tyre");
    Node* rim = wheel.find("Rim");
    ASSERT_NE(tyre, nullptr);
    ASSERT_NE(rim, nullptr);
    const auto* tyre_mesh = tyre->get<MeshRenderer>();
    const auto* rim_mesh = rim->get<MeshRenderer>();
    ASSERT_NE(tyre_mesh, nullptr);
    ASSERT_NE(rim_mesh, nullptr);
    EXPECT_EQ(tyre_mesh->mesh, MeshShape::Cylinder);
    EXPECT_EQ(rim_mesh->mesh, MeshShape::Cylinder);

    // Both turn about the wheel's axle (the cylinders' Y), which lies across the machine.
    const Vec3 axle = glm::normalize(tyre->transform_direction(Vec3(0, 1, 0)));
    EXPECT_NEAR(std::abs(axle.x), 1, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(rim->transform_direction(Vec3(0, 1, 0))), axle)),
                1, 1e-4f);
    EXPECT_LT(glm::length(rim->position() - tyre->position()), 1e-4f);

    // The tyre stands on the ground; the rim sits inside it and its faces stand proud of the
    // tyre's and of every other part of the wheel but its hub, so it shows from either side.
    EXPECT_NEAR(SolidBox::of(*tyre).lowest(), 0, 0.01f);
    const Vec3 tyre_size = tyre->lossy_scale(), rim_size = rim->lossy_scale();
    EXPECT_LT(rim_size.x, 0.8f * tyre_size.x);
    EXPECT_GT(rim_size.x, 0.4f * tyre_size.x);
    for (const Node* part : wheel.children()) {
      if (part == rim || part->name() == "Hub") continue;
      EXPECT_GT(rim_size.y, part->lossy_scale().y) << part->name();
    }

    // A dark tyre, a light rim, as drawn: the colour times the texture's brightest.
    EXPECT_LT(brightest(tyre_mesh->material()), 0.5f);
    EXPECT_GT(brightest(rim_mesh->material()), 1.0f);
  }
}

}  // namespace
}  // namespace gw::test
