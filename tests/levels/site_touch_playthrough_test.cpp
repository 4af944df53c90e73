// Level 1 of each crane site played with a finger only, as on a phone: the vehicle choice, Power,
// Hook, Boom Up, Cabin Up, a slew over the crate, Hook Down until it is in reach, Connect, Hook
// Up, a slew back over the zone, Hook Down until it rests there and Release. The level is won,
// and only once the crate is let go in the zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/missions/kargosistem1.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

constexpr int kFinger = 3;

class Phone : public SceneRun {
 public:
  explicit Phone(const char* scene) : SceneRun(scene) {}
  // Where a finger goes on the button at `path` (the middle of its rectangle on screen).
  Vec2 at(const std::string& path) {
    const std::string name = path + "#UiButton";
    const UiButton& b = get<UiButton>(name.c_str());
    EXPECT_TRUE(b.node().active_in_hierarchy()) << path << " is not on screen";
    const Vec4 r = b.screen_rect(engine_->input().screen_size());
    return Vec2(r.x + r.z / 2, r.y + r.w / 2);
  }
  void tap(const std::string& path) {
    const Vec2 p = at(path);
    engine_->input().touch(kFinger, TouchPhase::Began, p);
    frames(2);
    engine_->input().touch(kFinger, TouchPhase::Ended, p);
    frames(10);
  }
  // Holds the button until `done` holds or `seconds` pass; true if `done` came.
  bool hold(const std::string& path, double seconds, const std::function<bool()>& done = {}) {
    const Vec2 p = at(path);
    engine_->input().touch(kFinger, TouchPhase::Began, p);
    bool reached = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !reached; ++i) {
      engine_->frame(kFrame);
      reached = done && done();
    }
    engine_->input().touch(kFinger, TouchPhase::Ended, p);
    frames(10);
    return reached;
  }
};

float flat_distance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST(SiteTouchPlaythrough,
     level_one_is_won_with_a_finger_only_once_the_crate_is_let_go_in_the_zone) {
  struct Case {
    const char* scene;
    double boom_seconds;        // how far up the boom goes to reach the crate
    const char* slew_to_crate;  // the crate lies this way from the crane's start
    double slew_seconds;
    const char* slew_to_zone;
  };
  for (const Case& c : {Case{"insaat", 1.0, "SlewRight", 7.5, "SlewLeft"},
                        Case{"insaat 1", 2.5, "SlewLeft", 2.83, "SlewRight"}}) {
    SCOPED_TRACE(c.scene);
    Phone phone(c.scene);
    phone.frames(10);
    auto& hook = phone.get<OrvCompactHook>("Carrier/Hook#OrvCompactHook");
    auto& goal = phone.get<kargosistem1>("Levels/Level1/Zone#kargosistem1");
    const Node& zone = goal.node();
    Node& connect = *phone.engine().find_path("canvasCompact/Connect");
    const Component& guide = *find_component_path(phone.engine(), "Guide#SiteGuide");
    auto step = [&] { return dump_component(guide).at("step").get<int>(); };

    phone.tap("MenuCanvas/CraneCompact");
    phone.tap("canvasCompact/Power");
    phone.tap("canvasCompact/Hook");
    ASSERT_EQ(step(), 3) << "the guide waits for the boom";
    phone.hold("canvasCompact/BoomUp", c.boom_seconds);
    ASSERT_EQ(step(), 4) << "the guide saw the boom go up";
    ASSERT_TRUE(phone.hold("canvasCompact/CabinUp", 6, [&] { return step() > 4; }));
    phone.hold(std::string("canvasCompact/") + c.slew_to_crate, c.slew_seconds);
    ASSERT_TRUE(phone.hold("canvasCompact/HookDown", 8, [&] {
      return connect.active_in_hierarchy();
    })) << "no crate came in reach";
    phone.tap("canvasCompact/Connect");
    Node* crate = hook.hanging_load();
    ASSERT_NE(crate, nullptr);
    phone.hold("canvasCompact/HookUp", 1.2);
    // Slewed back until the crate is nearest the middle of the zone (as a player watches it).
    float nearest = 1e9f;
    phone.hold(std::string("canvasCompact/") + c.slew_to_zone, 12, [&] {
      const float d = flat_distance(crate->position(), zone.position());
      nearest = std::min(nearest, d);
      return d > nearest + 0.02f;
    });
    ASSERT_LT(nearest, 1.2f) << "the crate never came over the zone";
    ASSERT_TRUE(phone.hold("canvasCompact/HookDown", 10, [&] { return step() > 8; }))
        << "the guide never saw the crate set down";
    // Resting in the zone but still on the hook: not won.
    phone.frames(60);
    EXPECT_EQ(hook.hanging_load(), crate);
    EXPECT_FALSE(goal.completed());
    phone.tap("canvasCompact/Unhook");
    EXPECT_EQ(hook.hanging_load(), nullptr);
    for (int i = 0; i < 180 && !goal.completed(); ++i) phone.frames(1);
    EXPECT_TRUE(goal.completed());
  }
}

}  // namespace
}  // namespace gw::test
