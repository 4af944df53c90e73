#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw {
namespace {

// A chain root / arm / tip with a side branch under the root, every node offset and turned, so
// that a wrong order of products or a pose left stale shows in the world poses below.
struct Chain {
  Node* root;
  Node* arm;
  Node* tip;
  Node* side;
};

Chain make_chain(Scene& s) {
  Chain c{};
  c.root = s.create_node("Root");
  c.root->set_local_position(Vec3(1, 2, 3));
  c.root->set_local_euler_angles(Vec3(10, 30, 5));
  c.root->set_local_scale(Vec3(1, 2, 1));
  c.arm = s.create_node("Arm", c.root);
  c.arm->set_local_position(Vec3(0, 1.5f, 0.5f));
  c.arm->set_local_euler_angles(Vec3(40, 0, 20));
  c.tip = s.create_node("Tip", c.arm);
  c.tip->set_local_position(Vec3(0.3f, 0, 2));
  c.side = s.create_node("Side", c.root);
  c.side->set_local_position(Vec3(-1, 0, 0));
  return c;
}

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world pose of `n` equals, bit for bit, that of `fresh`, whose pose is worked out once from
// the same local poses.
void expect_same_world(const Node* n, const Node* fresh) {
  EXPECT_TRUE(same_bits(n->position(), fresh->position())) << n->name();
  EXPECT_TRUE(same_bits(n->rotation(), fresh->rotation())) << n->name();
  EXPECT_TRUE(same_bits(n->lossy_scale(), fresh->lossy_scale())) << n->name();
  EXPECT_TRUE(same_bits(n->forward(), fresh->forward())) << n->name();
}

TEST(WorldPose, a_turn_after_the_poses_were_read_gives_the_poses_worked_out_afresh) {
  struct Case {
    const char* what;
    bool move_root_first;  // the root moved since the poses were read: the turn meets stale poses
    int turned;            // 0 root, 1 arm, 2 tip
  };
  const Case cases[] = {
      {"root turned", false, 0},
      {"arm turned under a settled root", false, 1},
      {"tip turned, nothing below it", false, 2},
      {"arm turned after its root moved", true, 1},
  };
  const Quat turn = euler(15, -70, 25);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine engine;
    Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
    Chain c = make_chain(s);
    Node* nodes[] = {c.root, c.arm, c.tip, c.side};
    std::uint32_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = nodes[i]->world_version();  // every pose worked out

    if (k.move_root_first) c.root->set_local_position(Vec3(4, 0, -2));
    nodes[k.turned]->set_local_rotation(turn);

    Engine fresh_engine;
    Scene& fs = fresh_engine.enter_scene(std::make_unique<Scene>("fresh"));
    Chain f = make_chain(fs);
    if (k.move_root_first) f.root->set_local_position(Vec3(4, 0, -2));
    Node* fresh[] = {f.root, f.arm, f.tip, f.side};
    fresh[k.turned]->set_local_rotation(turn);

    for (int i = 0; i < 4; ++i) expect_same_world(nodes[i], fresh[i]);
    // The turned node and all below it have new versions; what does not hang below keeps its own.
    for (int i = 0; i < 4; ++i) {
      const bool moved = k.move_root_first || nodes[i]->is_child_of(nodes[k.turned]);
      EXPECT_EQ(nodes[i]->world_version() != before[i], moved) << nodes[i]->name();
    }
  }
}

TEST(WorldPose, turning_twice_before_a_read_keeps_the_last_turn_and_its_children_follow) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Chain c = make_chain(s);
  const Vec3 tip_before = c.tip->position();
  c.arm->set_local_rotation(euler(0, 90, 0));
  const Vec3 tip_between = c.tip->position();
  c.arm->set_local_rotation(euler(-30, 0, 0));
  EXPECT_FALSE(same_bits(tip_before, tip_between));
  EXPECT_FALSE(same_bits(tip_between, c.tip->position()));

  Engine fresh_engine;
  Scene& fs = fresh_engine.enter_scene(std::make_unique<Scene>("fresh"));
  Chain f = make_chain(fs);
  f.arm->set_local_rotation(euler(-30, 0, 0));
  expect_same_world(c.arm, f.arm);
  expect_same_world(c.tip, f.tip);
}

}  // namespace
}  // namespace gw
