#include "game/machines/piston_pair.h"

#include <utility>
#include <vector>

#include "game/machines/front_arrow.h"
#include "game/machines/rear_arron.h"
#include "tests/backhoe/backhoe_rig.h"

namespace gw::test {
namespace {

float faces(const Node* from, const Node* to) {
  return glm::dot(from->forward(), glm::normalize(to->position() - from->position()));
}

// The up each end should have after the turn: its own up before the turn, made square to the new
// forward. A world-up hint would give another up wherever the ends are rolled.
Vec3 expected_up(Vec3 old_up, Vec3 forward) {
  return glm::normalize(old_up - glm::dot(old_up, forward) * forward);
}

TEST(PistonPair, EachEndLooksAtTheOtherKeepingItsOwnUpAsTheHint) {
  struct Case {
    const char* name;
    Vec3 first_at, first_euler, second_at, second_euler;
  };
  const std::vector<Case> cases = {
      {"rolled ends already facing: nothing turns", {0, 0, 0}, {0, 0, 90}, {0, 0, 2}, {0, 180, 30}},
      {"a vertical cylinder: world up would be parallel to it",
       {0, 0, 0},
       {0, 0, 90},
       {0, 3, 0},
       {10, 0, 0}},
      {"an oblique cylinder between tilted ends",
       {1, 2, 0},
       {20, 40, 60},
       {-1, 0.5f, 2},
       {-30, 10, 80}},
  };
  for (const Case& c : cases) {
    Rig r;
    Node* a = r.node("A", nullptr, c.first_at);
    Node* b = r.node("B", nullptr, c.second_at);
    a->set_local_euler_angles(c.first_euler);
    b->set_local_euler_angles(c.second_euler);
    const Vec3 a_up = a->up(), b_up = b->up();
    align_piston_pair(a, b);
    EXPECT_NEAR(faces(a, b), 1, 1e-5f) << c.name;
    EXPECT_NEAR(faces(b, a), 1, 1e-5f) << c.name;
    EXPECT_NEAR(glm::dot(a->up(), expected_up(a_up, a->forward())), 1, 1e-5f) << c.name;
    EXPECT_NEAR(glm::dot(b->up(), expected_up(b_up, b->forward())), 1, 1e-5f) << c.name;
    EXPECT_EQ(a->position(), c.first_at) << c.name;
    EXPECT_EQ(b->position(), c.second_at) << c.name;
  }
}

// Pairs of component C as member pointers to its two ends, in the order they must be aligned.
template <class C>
using PairOrder = std::vector<std::pair<Ref<Node> C::*, Ref<Node> C::*>>;

// The first end of every pair hangs below the first end of the pair aligned before it, so a pair
// aligned out of turn is moved again by a later turn and no longer faces its other end.
template <class C>
void expect_aligned_in_order(Rig& r, C& component, const PairOrder<C>& order) {
  Node* parent = nullptr;
  std::vector<Node*> firsts, seconds;
  for (const auto& [first_field, second_field] : order) {
    const float f = static_cast<float>(firsts.size());
    Node* first = r.node("Near", parent, Vec3(0.3f, -0.4f, 0.5f + 0.1f * f));
    Node* second = r.node("Far", nullptr, Vec3(2 - f, 1 + 0.5f * f, 3 + f));
    component.*first_field = first;
    component.*second_field = second;
    firsts.push_back(first), seconds.push_back(second);
    parent = first;
  }
  r.frame();
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    EXPECT_NEAR(faces(firsts[i], seconds[i]), 1, 1e-5f) << "pair " << i;
    EXPECT_NEAR(faces(seconds[i], firsts[i]), 1, 1e-5f) << "pair " << i;
  }
}

// Both components align in an order other than the one their pairs are declared in (rear arm:
// F, G, B, D, C, linkages D, C; loader: T, J, K, H, C).
TEST(PistonPair, PairsAreAlignedInTheirStatedOrder) {
  {
    SCOPED_TRACE("RearArron: F, G, B, C, D, linkage D, linkage C");
    Rig r;
    using R = RearArron;
    expect_aligned_in_order<R>(r, *r.node("Rear")->add<R>(),
                               {{&R::Piston1F, &R::Piston2F},
                                {&R::Piston1G, &R::Piston2G},
                                {&R::Piston1B, &R::Piston2B},
                                {&R::Piston1C, &R::Piston2C},
                                {&R::Piston1D, &R::Piston2D},
                                {&R::Det1D, &R::Det2D},
                                {&R::Det1C, &R::Det2C}});
  }
  {
    SCOPED_TRACE("FrontArrow: T, J, H, K, C");
    Rig r;
    using F = FrontArrow;
    F& front = *r.node("Loader")->add<F>();
    front.arm = r.node("Arm"), front.plate = r.node("Plate"), front.Det = r.node("Det");
    expect_aligned_in_order<F>(r, front,
                               {{&F::Pis1T, &F::Pis2T},
                                {&F::Pis1J, &F::Pis2J},
                                {&F::Pis1H, &F::Pis2H},
                                {&F::Pis1K, &F::Pis2K},
                                {&F::Pis1C, &F::Pis2C}});
  }
}

}  // namespace
}  // namespace gw::test
