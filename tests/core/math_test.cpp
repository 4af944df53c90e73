#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/services.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {
namespace {

void expect_vec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Two rotations are the same when they turn the axes alike (q and -q are one rotation).
void expect_same_rotation(Quat a, Quat b) {
  expect_vec(a * Vec3(1, 0, 0), b * Vec3(1, 0, 0));
  expect_vec(a * Vec3(0, 1, 0), b * Vec3(0, 1, 0));
}

TEST(EulerConvention, AppliesZThenXThenY) {
  Vec3 e(30, 40, 50);
  Quat expected =
      angle_axis(40, Vec3(0, 1, 0)) * angle_axis(30, Vec3(1, 0, 0)) * angle_axis(50, Vec3(0, 0, 1));
  expect_same_rotation(euler(e), expected);
}

TEST(EulerConvention, PositiveYawTurnsForwardTowardRight) {
  expect_vec(euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  // right = cross(up, forward)
  Quat q = euler(10, 20, 30);
  expect_vec(quat_right(q), glm::cross(quat_up(q), quat_forward(q)));
}

TEST(EulerConvention, RoundTripsAndReadsBackInRange) {
  struct Case {
    Vec3 in, back;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},       {{0, 370, 0}, {0, 10, 0}},
      {{80, 200, 100}, {80, 200, 100}}, {{-30, -30, -30}, {330, 330, 330}},
  };
  for (const auto& c : cases) {
    Vec3 got = euler_angles(euler(c.in));
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
    }
    expect_vec(got, c.back, 2e-3f);
  }
  // Any rotation read back and rebuilt is the same rotation, even past the gimbal.
  for (Vec3 e : {Vec3(90, 10, 20), Vec3(-90, 45, 0), Vec3(170, 10, 5), Vec3(100, 200, 300)})
    expect_same_rotation(euler(euler_angles(euler(e))), euler(e));
}

TEST(EulerConvention, SmallTurnsAboutZ) {
  // A 1.0 degree turn about z stays under |q.z| < 0.01; 1.2 degrees does not.
  EXPECT_LT(std::abs(euler(0, 0, 1.0f).z), 0.01f);
  EXPECT_GE(std::abs(euler(0, 0, 1.2f).z), 0.01f);
}

TEST(Rotations, LookRotationNlerpAndWrap) {
  Quat q = look_rotation(Vec3(1, 0, 0), Vec3(0, 1, 0));
  expect_vec(quat_forward(q), Vec3(1, 0, 0));
  expect_vec(quat_up(q), Vec3(0, 1, 0));
  expect_same_rotation(look_rotation(Vec3(0, 0, 0)), identity_quat());
  // Up parallel to forward still gives a valid rotation facing forward.
  expect_vec(quat_forward(look_rotation(Vec3(0, 1, 0), Vec3(0, 1, 0))), Vec3(0, 1, 0));

  // nlerp takes the shorter way: from 350 to 10 degrees passes 0, not 180.
  Quat mid = nlerp(euler(0, 350, 0), euler(0, 10, 0), 0.5f);
  EXPECT_NEAR(euler_angles(mid).y, 0.0f, 0.01f);
  Quat neg = -euler(0, 10, 0);
  EXPECT_NEAR(angle_between(nlerp(euler(0, 350, 0), neg, 0.5f), identity_quat()), 0.0f, 0.05f);

  for (auto [in, out] : {std::pair{-0.0f, 0.0f}, {360.0f, 0.0f}, {-1e-8f, 0.0f}, {725.0f, 5.0f}}) {
    float w = wrap_degrees(in);
    EXPECT_GE(w, 0.0f);
    EXPECT_LT(w, 360.0f);
    EXPECT_NEAR(w, out, 1e-4f);
  }
}

TEST(NodeTransforms, LocalAndWorldTurnsAndPivots) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* parent = s.create_node("P");
  parent->set_local_position(Vec3(10, 0, 0));
  parent->set_local_euler_angles(Vec3(0, 90, 0));
  Node* child = s.create_node("C", parent);
  child->set_local_position(Vec3(0, 0, 2));
  // The child sits 2 m along the parent's forward, which points to +X.
  expect_vec(child->position(), Vec3(12, 0, 0));

  // Local turn: rotation * Euler(e). World turn: AngleAxis * rotation.
  Node* n = s.create_node("N");
  n->set_local_euler_angles(Vec3(0, 90, 0));
  n->rotate(Vec3(90, 0, 0), Space::Self);
  expect_same_rotation(n->rotation(), euler(0, 90, 0) * euler(90, 0, 0));
  n->set_local_euler_angles(Vec3(0, 90, 0));
  n->rotate(Vec3(1, 0, 0), 90, Space::World);
  expect_same_rotation(n->rotation(), angle_axis(90, Vec3(1, 0, 0)) * euler(0, 90, 0));

  // Pivot about a world point: position P + q (position - P), rotation q * rotation.
  Node* m = s.create_node("M");
  m->set_position(Vec3(1, 0, 0));
  m->rotate_around(Vec3(0, 0, 0), Vec3(0, 1, 0), 90);
  expect_vec(m->position(), Vec3(0, 0, -1));
  expect_vec(m->forward(), Vec3(1, 0, 0));

  // Re-parenting keeps the world pose by default, the local pose when asked.
  Vec3 world = child->position();
  child->set_parent(nullptr);
  expect_vec(child->position(), world);
  child->set_parent(parent, false);
  expect_vec(child->local_position(), world);

  // look_at points forward at the target.
  m->look_at(Vec3(0, 0, 5));
  expect_vec(m->forward(), glm::normalize(Vec3(0, 0, 5) - m->position()));
}

TEST(OpenUrl, OnlyWebAndStoreAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/page", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"market://details?id=x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://a.com/ b", false},
      {"https://a.com/\n", false},
      {"", false},
      {"; rm -rf /", false},
      {"mailto:a@b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_allowed(c.url, "market"), c.allowed) << c.url;

  Services services;
  std::vector<std::string> handed;
  services.set_url_opener([&](const std::string& u) { handed.push_back(u); });
  EXPECT_TRUE(services.open_url("https://example.com/x"));
  EXPECT_FALSE(services.open_url("file:///etc/passwd"));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], "https://example.com/x");
}

TEST(MoveTowards, VectorsStepAlongTheLineAndLandExactlyOnTheTarget) {
  struct Case {
    Vec3 from, to;
    float step;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},  // along the line, by the step's length
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},        // within reach: exactly on the target
      {{0, 0, 0}, {3, 4, 0}, 7, {3, 4, 0}},        // never past it
      {{1, 2, 3}, {1, 2, 3}, 0, {1, 2, 3}},        // already there
      {{0, 0, 0}, {0, 0, -2}, 0.5f, {0, 0, -0.5f}},
  };
  for (const Case& c : cases) {
    const Vec3 v = move_towards(c.from, c.to, c.step);
    EXPECT_NEAR(glm::distance(v, c.expected), 0, 1e-6f) << c.step;
    const Vec2 w = move_towards(Vec2(c.from), Vec2(c.to), c.step);
    const Vec3 planar = move_towards(Vec3(c.from.x, c.from.y, 0), Vec3(c.to.x, c.to.y, 0), c.step);
    EXPECT_NEAR(glm::distance(w, Vec2(planar)), 0, 1e-6f) << c.step;
  }
  EXPECT_EQ(move_towards(Vec2(135.786f, 70), Vec2(135.786f, 40), 30), Vec2(135.786f, 40));
}

}  // namespace
}  // namespace gw
