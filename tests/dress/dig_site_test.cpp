// The excavator's dig site: the machine stands on level ground with a pit in front of it and a
// spoil heap beside it. Every pose its arm can take keeps the bucket out of the ground outside the
// pit and above the pit's floor, and the lowest pose puts the bucket into the pit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/anim/anim.h"
#include "engine/input/timeline.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/machines/excavator_script.h"
#include "tests/dress/solid_box.h"

namespace gw::test {
namespace {

constexpr int kSteps = 12;  // samples along each joint's travel

struct Extent {
  Vec3 lo{1e30f}, hi{-1e30f};
  void add(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool inside_xz(Vec3 p) const { return p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z; }
};

class DigSite : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = make_game_engine(GameOptions{.store_dir = std::nullopt, .memory_store = true});
    engine->load_scene_now("excavator");
    auto* script = engine->find_component<ExcavatorScript>();
    ASSERT_NE(script, nullptr);
    anim = script->anim.get();
    ASSERT_NE(anim, nullptr);
    engine->frame(1.0f / 60);
  }
  Node& at(const std::string& path) {
    Node* n = engine->find_path(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  Extent extent(const std::string& path) {
    Extent e;
    for (const SolidBox& b : solids_under(at(path)))
      for (const Vec3& c : b.corners) e.add(c);
    return e;
  }
  const AnimMotion& travel(const char* state) {
    for (const AnimState& s : anim->states())
      if (s.name == state) return s.motion;
    ADD_FAILURE() << state;
    static AnimMotion none;
    return none;
  }
  // Calls `visit` with the bucket's corners at every sampled pose of boom, stick and bucket.
  template <class F>
  void each_arm_pose(F visit) {
    const AnimMotion* joints[] = {&travel("BigOpen"), &travel("SmallArm"), &travel("Shovel")};
    for (const AnimMotion* j : joints) ASSERT_TRUE(j->target);
    for (int a = 0; a <= kSteps; ++a)
      for (int b = 0; b <= kSteps; ++b)
        for (int c = 0; c <= kSteps; ++c) {
          const int step[] = {a, b, c};
          for (int i = 0; i < 3; ++i) {
            const float t = static_cast<float>(step[i]) / kSteps;
            joints[i]->target->set_local_euler_angles(
                joints[i]->from.euler + (joints[i]->to.euler - joints[i]->from.euler) * t);
          }
          for (const SolidBox& box : solids_under(at("Excavator/Upper/Boom/Stick/Bucket")))
            for (const Vec3& corner : box.corners) visit(corner);
        }
  }

  std::unique_ptr<Engine> engine;
  AnimController* anim = nullptr;
};

TEST_F(DigSite, TheBucketGoesIntoThePitAndNeverThroughTheGroundOrThePitFloor) {
  const float floor = extent("DigSite/Pit/Floor").hi.y;
  const float ground = extent("Ground").hi.y;
  Extent hole;  // the opening: between the walls' inner faces
  hole.lo = extent("DigSite/Pit/WallLeft").hi;
  hole.hi = extent("DigSite/Pit/WallRight").lo;
  hole.lo.z = extent("DigSite/Pit/WallNear").hi.z;
  hole.hi.z = extent("DigSite/Pit/WallFar").lo.z;
  ASSERT_LT(floor, ground - 0.5f);

  float lowest = 1e30f;
  int outside = 0, through_floor = 0;
  each_arm_pose([&](Vec3 p) {
    lowest = std::min(lowest, p.y);
    if (p.y < ground - 1e-3f && !hole.inside_xz(p)) ++outside;
    if (p.y < floor + 1e-3f) ++through_floor;
  });
  EXPECT_EQ(outside, 0) << "bucket corners below the ground outside the pit";
  EXPECT_EQ(through_floor, 0) << "bucket corners through the pit floor";
  EXPECT_LT(lowest, ground - 0.5f);  // a dig, not a scrape
  EXPECT_GT(lowest, floor);
}

TEST_F(DigSite, TheMachineStandsOnTheGroundClearOfThePitAndTheHeapIsWithinItsSwing) {
  // Both tracks rest on the ground's top, their footprint short of the pit.
  const float ground = extent("Ground").hi.y;
  const Extent hole_near = extent("DigSite/Pit/WallNear");
  for (const char* track : {"Excavator/TrackL/Treads", "Excavator/TrackR/Treads"}) {
    const Extent t = extent(track);
    EXPECT_NEAR(t.lo.y, ground, 0.01f) << track;
    EXPECT_LT(t.hi.z, hole_near.lo.z) << track;
  }

  // The heap lies beside the machine, inside the circle the bucket sweeps when it slews, and
  // its top is below the bucket raised over it.
  const Node& upper = at("Excavator/Upper");
  const Vec3 axis = upper.position();
  const Extent heap = extent("DigSite/SpoilHeap");
  const Vec3 centre = (heap.lo + heap.hi) * 0.5f;
  const float heap_radius = glm::length(Vec2(centre.x - axis.x, centre.z - axis.z));
  float reach_min = 1e30f, reach_max = 0, top = -1e30f;
  each_arm_pose([&](Vec3 p) {
    const float r = glm::length(Vec2(p.x - axis.x, p.z - axis.z));
    reach_min = std::min(reach_min, r);
    reach_max = std::max(reach_max, r);
    top = std::max(top, p.y);
  });
  EXPECT_GT(heap_radius, reach_min);
  EXPECT_LT(heap_radius, reach_max);
  EXPECT_GT(top, heap.hi.y + 1.0f);
  EXPECT_GT(heap.hi.y, ground + 0.3f);
  // Every lump of it is clear of the pit and of the machine's upper body swinging round.
  float swing = 0;
  for (const SolidBox& b : solids_under(upper))
    if (!b.node->is_child_of(&at("Excavator/Upper/Boom")))
      for (const Vec3& c : b.corners)
        swing = std::max(swing, glm::length(Vec2(c.x - axis.x, c.z - axis.z)));
  const Extent pit = extent("DigSite/Pit");
  for (const Node* lump : at("DigSite/SpoilHeap").children()) {
    const Extent e = extent(lump->path());
    const bool over_pit =
        e.lo.x < pit.hi.x && e.hi.x > pit.lo.x && e.lo.z < pit.hi.z && e.hi.z > pit.lo.z;
    EXPECT_FALSE(over_pit) << lump->name();
    const Vec3 c = (e.lo + e.hi) * 0.5f;
    const float inner = glm::length(Vec2(c.x - axis.x, c.z - axis.z)) -
                        0.5f * std::max(e.hi.x - e.lo.x, e.hi.z - e.lo.z);
    EXPECT_GT(inner, swing) << lump->name();
  }
}

TEST_F(DigSite, TheGroundAndThePitFloorAreSolid) {
  auto* world = PhysicsWorld::of(*engine);
  ASSERT_NE(world, nullptr);
  const Extent hole = extent("DigSite/Pit/Floor");
  const float floor = hole.hi.y;
  struct Case {
    Vec3 from;
    float top;  // where a ray straight down stops
  };
  const Vec3 pit_centre = (hole.lo + hole.hi) * 0.5f;
  const Case cases[] = {
      {Vec3(0, 5, 0), 0},                            // under the machine
      {Vec3(0, 5, -20), 0},                          // far behind
      {Vec3(30, 5, pit_centre.z), 0},                // level with the pit, off to the side
      {Vec3(pit_centre.x, 5, pit_centre.z), floor},  // in the pit
  };
  for (const Case& c : cases) {
    RayHit hit;
    ASSERT_TRUE(world->raycast(c.from, Vec3(0, -1, 0), 20, hit)) << c.from.x << " " << c.from.z;
    EXPECT_NEAR(hit.point.y, c.top, 0.01f) << c.from.x << " " << c.from.z;
  }
}

TEST_F(DigSite, TheDigTimelineFillsTheBucketInThePitAndEmptiesItOverTheHeap) {
  TimelinePlayer player(
      Timeline::load((asset_dir() / "timelines/dress-excavator-dig.txt").string()));
  player.timeline().check_names();
  player.install(*engine);
  const Extent floor = extent("DigSite/Pit/Floor");
  const Extent heap = extent("DigSite/SpoilHeap");
  Node& bucket = at("Excavator/Upper/Boom/Stick/Bucket");
  float deepest = 1e30f;
  Vec3 deepest_at{0};
  while (engine->time().time < player.timeline().end_time() + 0.1) {
    engine->frame(1.0f / 60);
    ASSERT_EQ(player.failed(), "");
    const Vec3 p = SolidBox::of(*bucket.find("Teeth")).corners[0];
    if (p.y < deepest) {
      deepest = p.y;
      deepest_at = p;
    }
  }
  EXPECT_LT(deepest, -0.3f) << deepest_at.x << " " << deepest_at.z;  // in the pit
  EXPECT_TRUE(floor.inside_xz(deepest_at));
  EXPECT_TRUE(player.finished());
  const Vec3 dump = bucket.position();
  EXPECT_TRUE(heap.inside_xz(dump)) << dump.x << " " << dump.z;
  float bucket_bottom = 1e30f;
  for (const SolidBox& b : solids_under(bucket))
    bucket_bottom = std::min(bucket_bottom, b.lowest());
  EXPECT_GT(bucket_bottom, heap.hi.y);
}

// The scene's demo digs in the pit and dumps on the heap, then drives off: the tracks never pass
// over the opening (the machine would hang over the hole, its motion does not follow the ground),
// no part of the machine goes into the heap, and the bucket goes below ground only in the pit.
TEST_F(DigSite, TheDemoDigsInThePitAndDrivesOffWithoutCrossingItOrTheHeap) {
  TimelinePlayer player(Timeline::load((asset_dir() / "timelines/excavator-demo.txt").string()));
  player.timeline().check_names();
  player.install(*engine);
  const float ground = extent("Ground").hi.y;
  Extent hole;
  hole.lo = extent("DigSite/Pit/WallLeft").hi;
  hole.hi = extent("DigSite/Pit/WallRight").lo;
  hole.lo.z = extent("DigSite/Pit/WallNear").hi.z;
  hole.hi.z = extent("DigSite/Pit/WallFar").lo.z;
  SolidBox above_hole;  // the column over the opening, from the pit floor to well above the ground
  for (int i = 0; i < 8; ++i)
    above_hole.corners[static_cast<std::size_t>(i)] =
        Vec3((i & 1) ? hole.hi.x : hole.lo.x, (i & 2) ? ground + 3 : hole.lo.y,
             (i & 4) ? hole.hi.z : hole.lo.z);
  const std::vector<SolidBox> heap = solids_under(at("DigSite/SpoilHeap"));
  const Extent heap_extent = extent("DigSite/SpoilHeap");
  Node& bucket = at("Excavator/Upper/Boom/Stick/Bucket");

  float deepest_in_pit = 1e30f;
  bool dumped_on_heap = false;
  int over_hole = 0, into_heap = 0, into_ground = 0;
  while (engine->time().time < player.timeline().end_time() + 0.1) {
    engine->frame(1.0f / 60);
    ASSERT_EQ(player.failed(), "");
    for (const char* track : {"Excavator/TrackL/Treads", "Excavator/TrackR/Treads"})
      if (closer_than(SolidBox::of(at(track)), above_hole, 0)) ++over_hole;
    for (const SolidBox& part : solids_under(at("Excavator")))
      for (const SolidBox& lump : heap)
        if (closer_than(part, lump, 0)) ++into_heap;
    float bottom = 1e30f;
    for (const SolidBox& b : solids_under(bucket))
      for (const Vec3& c : b.corners) {
        bottom = std::min(bottom, c.y);
        if (c.y < ground - 1e-3f) {
          if (hole.inside_xz(c))
            deepest_in_pit = std::min(deepest_in_pit, c.y);
          else
            ++into_ground;
        }
      }
    if (deepest_in_pit < ground - 0.3f && heap_extent.inside_xz(bucket.position()) &&
        bottom > heap_extent.hi.y)
      dumped_on_heap = true;
  }
  EXPECT_TRUE(player.finished());
  EXPECT_LT(deepest_in_pit, ground - 0.3f);
  EXPECT_TRUE(dumped_on_heap);
  EXPECT_EQ(over_hole, 0) << "frames x tracks over the pit";
  EXPECT_EQ(into_heap, 0) << "frames x parts in the heap";
  EXPECT_EQ(into_ground, 0) << "bucket corners below the ground outside the pit";
}

}  // namespace
}  // namespace gw::test
