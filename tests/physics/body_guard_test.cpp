// The guard after each fixed step: bodies that turn non-finite or fall off the scene are stopped
// and put back, with one log line each time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "tests/physics/physics_fixture.h"

namespace gw::test {
namespace {

int lines_with(std::string_view text) {
  int n = 0;
  for (const auto& line : log().lines())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class BodyGuard : public PhysicsTest {
 protected:
  void SetUp() override { log().clear(); }
};

TEST_F(BodyGuard, ABodyTurnedNonFiniteIsStoppedWhereItLastWasFinite) {
  // A force of NaN, of infinity, and a velocity of infinity each poison the body in one step.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vec3 force;
    Vec3 velocity;
  } cases[] = {{"nan force", Vec3(kNaN, 0, 0), Vec3(0)},
               {"infinite force", Vec3(0, kInf, 0), Vec3(0)},
               {"infinite velocity", Vec3(0), Vec3(0, 0, kInf)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_afresh();
    log().clear();
    ground();
    RigidBody* body = body_box("Crate", Vec3(3, 0.5f, 0));
    steps(20);  // at rest on the ground
    const Vec3 rest = body->node().position();
    auto* force = body->node().add<SteadyForce>();
    force->force = c.force;
    if (c.velocity != Vec3(0)) body->set_velocity(c.velocity);
    steps(1);
    force->force = Vec3(0);
    steps(5);
    EXPECT_TRUE(finite(body->node().position()));
    EXPECT_TRUE(finite(body->velocity()));
    EXPECT_NEAR(body->node().position().x, rest.x, 0.01f);
    EXPECT_NEAR(body->node().position().y, rest.y, 0.05f);
    EXPECT_EQ(lines_with("physics: body \"Crate\" went non-finite"), 1);
  }
}

TEST_F(BodyGuard, AFallingBodyTurnedNonFiniteIsPutBackInTheAirWhereItWas) {
  // Never at rest: its last finite pose is mid-fall, well below where it started.
  RigidBody* body = body_box("Crate", Vec3(0, 10, 0));
  steps(40);
  const float y = body->node().position().y;
  ASSERT_LT(y, 9.0f);
  body->set_velocity(Vec3(0, std::numeric_limits<float>::infinity(), 0));
  steps(1);
  EXPECT_NEAR(body->node().position().y, y, 0.5f);
  EXPECT_EQ(lines_with("went non-finite"), 1);
}

TEST_F(BodyGuard, ABodyBelowTheFloorDepthIsPutBackWhereItLastRested) {
  scene_->set_floor_depth(-5);
  Node* floor = static_box("Floor", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
  // Dropped from 3 m: the place it rested on the floor is the safe one, not where it started.
  RigidBody* body = body_box("Crate", Vec3(1, 3, 1));
  steps(80);
  const Vec3 rest = body->node().position();
  ASSERT_NEAR(rest.y, 0.5f, 0.05f);
  EXPECT_EQ(lines_with("floor depth"), 0) << "a resting body is left alone";

  // The floor goes; the crate falls past -5 m and is put back, once per fall.
  floor->set_active(false);
  int frames = 0;
  while (lines_with("floor depth") == 0 && frames < 200) {
    steps(1);
    ++frames;
    EXPECT_GE(body->node().position().y, -5.0f - 0.5f) << "never far below the edge";
  }
  ASSERT_EQ(lines_with("physics: body \"Crate\" fell below the scene's floor depth of -5 m"), 1);
  EXPECT_NEAR(body->node().position().x, rest.x, 0.01f);
  EXPECT_NEAR(body->node().position().y, rest.y, 0.01f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);

  // Back on a floor, it stays, and nothing more is logged.
  floor->set_active(true);
  steps(100);
  EXPECT_NEAR(body->node().position().y, rest.y, 0.05f);
  EXPECT_EQ(lines_with("floor depth"), 1);
}

TEST_F(BodyGuard, TheFloorDepthIsTheScenesOwn) {
  // Above the scene's edge a falling body is only falling: nothing is put back.
  scene_->set_floor_depth(-1000);
  RigidBody* body = body_box("Crate", Vec3(0, 0, 0));
  steps(100);  // two seconds of free fall: about 20 m
  EXPECT_LT(body->node().position().y, -15.0f);
  EXPECT_EQ(lines_with("floor depth"), 0);
}

}  // namespace
}  // namespace gw::test
