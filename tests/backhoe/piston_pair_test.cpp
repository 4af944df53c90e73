#include "game/machines/piston_pair.h"

#include <cstdint>
#include <cstring>
#include <functional>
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

// Two ends of a cylinder hung from a base, with the far end below a second node, so that a move
// of either one reaches an end through its parent.
struct RestWorld {
  Rig rig;
  Node* base = rig.node("Base", nullptr, Vec3(0, 1, 0));
  Node* near = rig.node("Near", base, Vec3(0.2f, 0.1f, 0.3f));
  Node* holder = rig.node("Holder", nullptr, Vec3(1, 2, 3));
  Node* far = rig.node("Far", holder, Vec3(0.5f, -0.2f, 0.4f));
  Node* spare = rig.node("Spare", base, Vec3(-0.4f, 0.3f, 0.1f));
  Node* spare_far = rig.node("SpareFar", holder, Vec3(0.1f, 0.6f, -0.3f));
  Ref<Node> first = near, second = far;
  RestWorld() {
    near->set_local_euler_angles(Vec3(10, 20, 70));
    far->set_local_euler_angles(Vec3(-5, 160, 30));
    spare->set_local_euler_angles(Vec3(0, 0, 45));
  }
};

// Puts `spare` in `field` in place of `end`, a pair end at rest, after moving `spare` until its
// pose version is the end's: only knowing which node came to rest then tells the two apart.
void replace_at_rest(RestWorld& w, Ref<Node>& field, Node* end, Node* spare) {
  const std::uint32_t version = end->world_version();
  align_piston_pair(w.first, w.second);
  ASSERT_EQ(end->world_version(), version) << "the pair is not at rest";
  while (spare->world_version() < version)
    spare->set_local_position(spare->local_position() + Vec3(0, 0, 0.01f));
  ASSERT_EQ(spare->world_version(), version);
  field = spare;
}

bool same_bits(Quat a, Quat b) {
  return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

TEST(PistonPair, APairLeftOutAtRestEndsExactlyAsOneAlignedEveryFrame) {
  struct Step {
    const char* name;
    std::function<void(RestWorld&)> change;
  };
  const std::vector<Step> steps = {
      {"nothing moves", [](RestWorld&) {}},
      {"the near end's parent turns",
       [](RestWorld& w) { w.base->rotate(Vec3(0, 1, 0), 7, Space::World); }},
      {"nothing moves", [](RestWorld&) {}},
      {"the far end's parent slides",
       [](RestWorld& w) { w.holder->set_local_position(Vec3(1.5f, 2, 2.5f)); }},
      {"the far end itself is rolled",
       [](RestWorld& w) { w.far->rotate(Vec3(0, 0, 1), 25, Space::Self); }},
      {"nothing moves", [](RestWorld&) {}},
      {"the first end is replaced by another node",
       [](RestWorld& w) { replace_at_rest(w, w.first, w.near, w.spare); }},
      {"nothing moves", [](RestWorld&) {}},
      {"the near end is set back", [](RestWorld& w) { w.first = w.near; }},
      {"nothing moves", [](RestWorld&) {}},
      {"the second end is replaced by another node",
       [](RestWorld& w) { replace_at_rest(w, w.second, w.far, w.spare_far); }},
  };
  RestWorld memo, every;
  PistonPairRest rest;
  for (const Step& s : steps) {
    s.change(memo);
    s.change(every);
    // The spares took as many moves as their versions needed in each world; the poses must agree.
    every.spare->set_local_position(memo.spare->local_position());
    every.spare_far->set_local_position(memo.spare_far->local_position());
    // Frames enough for a pair to come to rest (where it does) and then be left out.
    for (int frame = 0; frame < 12; ++frame) {
      align_piston_pair(memo.first, memo.second, rest);
      align_piston_pair(every.first, every.second);
      for (auto [m, e] :
           {std::pair{memo.near, every.near}, std::pair{memo.far, every.far},
            std::pair{memo.spare, every.spare}, std::pair{memo.spare_far, every.spare_far}})
        EXPECT_TRUE(same_bits(m->local_rotation(), e->local_rotation()))
            << s.name << ", frame " << frame << ": " << m->name();
    }
    EXPECT_NEAR(faces(memo.first.get(), memo.second.get()), 1, 1e-5f) << s.name;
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
