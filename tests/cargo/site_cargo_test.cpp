// The cargo demo on "insaat": a load found by the hook, connected, carried to the trailer and
// set down on its bed, where it rests as part of the trailer; the truck hitches, tows it and
// unhitches. Also the freeze of a hitched trailer while the crane is active, and the same run
// twice giving the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/steady_force.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/cargo.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_trailer.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

std::string demo_text() {
  return timeline_text("cargo-demo.txt");
}

class CargoSiteRun : public SceneRun {
 public:
  explicit CargoSiteRun(const std::string& timeline) : SceneRun("insaat", timeline) {}
  Node& load() {  // CargoA, wherever it is in the hierarchy now
    Node* n = engine_->find_name("CargoA");
    if (!n) throw std::runtime_error("no CargoA");
    return *n;
  }
  Cargo& cargo(const char* name) {
    Node* n = engine_->find_name(name);
    if (!n || !n->get<Cargo>()) throw std::runtime_error(std::string("no load ") + name);
    return *n->get<Cargo>();
  }
  OrvCompactHook& hook() { return *engine_->find_component<OrvCompactHook>(); }
  OrvTrailer& trailer() { return *engine_->find_component<OrvTrailer>(); }
};

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(CargoSite, the_demo_carries_a_load_onto_the_trailer_which_tows_it_away) {
  CargoSiteRun run(demo_text());
  // Connected: the load hangs from the hook's body on a hinge about +Y, on layer 8 with its
  // children, with the sling strip from the line point to its corners.
  run.until(14.0);
  Node& a = run.load();
  ASSERT_FALSE(run.cargo("CargoA").connectedS_Bool);
  EXPECT_EQ(a.parent(), nullptr);
  auto* hinge = a.get<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->axis, Vec3(0, 1, 0));
  EXPECT_EQ(hinge->connected_body(), run.hook().node().get<RigidBody>());
  EXPECT_EQ(a.layer(), 8);
  for (Node* child : a.children()) EXPECT_EQ(child->layer(), 8) << child->name();
  auto* strip = run.hook().pointLineHook->get<LineStrip>();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->points.size(), 8u);
  for (int i = 0; i < 8; i += 2) EXPECT_EQ(strip->points[i], strip->points[0]) << i;
  const Cargo& c = run.cargo("CargoA");
  EXPECT_LT(glm::distance(strip->points[1], c.pointLine1->position()), 0.2f);
  EXPECT_LT(glm::distance(strip->points[7], c.pointLine4->position()), 0.2f);
  // The other loads ignored the key.
  for (const char* other : {"CargoB", "CargoC", "CargoD", "CargoE"}) {
    EXPECT_TRUE(run.cargo(other).connectedS_Bool) << other;
    EXPECT_EQ(run.cargo(other).node().layer(), 12) << other;
  }
  // Carried clear of the ground.
  run.until(18.4);
  EXPECT_GT(run.load().position().y, 3.5f);
  // Released over the bed: at rest as a child of the trailer, without physics.
  run.until(38.0);
  Node* trailer_node = run.engine().find_path("Trailer");
  ASSERT_NE(trailer_node, nullptr);
  EXPECT_EQ(run.load().parent(), trailer_node);
  EXPECT_EQ(run.load().get<RigidBody>(), nullptr);
  EXPECT_EQ(run.load().get<SteadyForce>(), nullptr);
  EXPECT_EQ(run.load().layer(), 12);
  const Vec3 rest = run.load().local_position();
  // Hitched and towed: the load goes with the trailer and stays where it rests on the bed.
  run.until(49.0);
  EXPECT_NE(trailer_node->get<LinearJoint>(), nullptr);
  EXPECT_FALSE(run.trailer().connected_Bool);
  const Vec3 before = run.load().position();
  run.until(55.0);
  EXPECT_GT(run.load().position().z - before.z, 5.0f);
  EXPECT_LT(glm::distance(run.load().local_position(), rest), 0.01f);
  // Unhitched: the joint goes, the leg comes down, and the truck leaves the trailer.
  run.until(58.5);
  EXPECT_EQ(trailer_node->get<LinearJoint>(), nullptr);
  EXPECT_TRUE(run.trailer().connected_Bool);
  EXPECT_EQ(run.trailer().supoortTransform->local_position(), run.trailer().m_For);
  // Still and finite for ten seconds.
  const Vec3 parked = run.load().position();
  for (int s = 1; s <= 10; ++s) {
    run.until(58.5 + s);
    ASSERT_TRUE(finite(run.load().position()));
    EXPECT_LT(glm::distance(run.load().position(), parked), 0.02f) << s;
  }
}

TEST(CargoSite, the_connect_and_release_buttons_reach_only_the_load_under_the_hook) {
  std::string text = demo_text();
  const std::string key = "13.2  key tap E";
  ASSERT_NE(text.find(key), std::string::npos);
  text.replace(text.find(key), key.size(), "13.2  button canvasCompact/Connect click");
  const std::string release = "36.0  key tap E";
  ASSERT_NE(text.find(release), std::string::npos);
  text.replace(text.find(release), release.size(), "36.0  button canvasCompact/Unhook click");
  CargoSiteRun run(text);
  run.until(14.0);
  EXPECT_FALSE(run.cargo("CargoA").connectedS_Bool);
  for (const char* other : {"CargoB", "CargoC", "CargoD", "CargoE"})
    EXPECT_TRUE(run.cargo(other).connectedS_Bool) << other;
  run.until(38.0);
  EXPECT_TRUE(run.cargo("CargoA").connectedS_Bool);
  EXPECT_EQ(run.load().parent(), run.engine().find_path("Trailer"));
}

TEST(CargoSite, a_hitched_trailer_is_frozen_while_the_crane_is_active_and_free_again_after) {
  std::string timeline = R"(
0.5   button MenuCanvas/Truck click
2.5   key tap J
4.0   key down W
5.0   key up W
6.0   button MenuCanvas/CraneCompact click
10.0  button MenuCanvas/Truck click
)";
  CargoSiteRun run(timeline);
  run.until(5.5);
  auto* body = run.engine().find_path("Trailer")->get<RigidBody>();
  ASSERT_NE(run.engine().find_path("Trailer")->get<LinearJoint>(), nullptr);
  EXPECT_FALSE(body->is_kinematic());
  run.until(7.4);  // the truck's canvas still on during the stop sound
  EXPECT_FALSE(body->is_kinematic());
  run.until(7.7);  // the crane is active
  EXPECT_TRUE(body->is_kinematic());
  // The key does nothing while the crane is active.
  run.until(9.0);
  EXPECT_NE(run.engine().find_path("Trailer")->get<LinearJoint>(), nullptr);
  run.until(11.7);  // the truck again
  EXPECT_FALSE(body->is_kinematic());
}

TEST(CargoSite, the_same_demo_twice_gives_the_same_state) {
  const std::string text = demo_text();
  nlohmann::json first, second;
  {
    CargoSiteRun run(text);
    run.until(52.5);  // towing: the truck, the trailer and the load moving
    first = {run.dump("Trailer/CargoA"), run.dump("Trailer"), run.dump("Truck"),
             run.dump("Carrier/Hook")};
  }
  {
    CargoSiteRun run(text);
    run.until(52.5);  // towing: the truck, the trailer and the load moving
    second = {run.dump("Trailer/CargoA"), run.dump("Trailer"), run.dump("Truck"),
              run.dump("Carrier/Hook")};
  }
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace gw::test
