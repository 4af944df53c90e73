// The first level's guide on the real site: it follows level 1's lift step by step (its line and
// the control it marks), goes back a step when the player undoes one, and is gone for good once
// the level is won.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/crane_site/site_guide.h"
#include "game/shell/controls_legend.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

using S = SiteGuide;

class GuideRun : public SceneRun {
 public:
  GuideRun(const char* scene, const std::string& timeline, bool won_before = false)
      : SceneRun(scene, timeline, [scene, won_before](SaveStore& store) {
          if (won_before) store.set(scene == std::string("insaat") ? "Guide0" : "Guide1", 3);
        }) {}
  SiteGuide& guide() { return node_component<SiteGuide>(*engine_, "Guide"); }
  Node& panel() { return *engine_->find_path("Guide/Panel"); }
  UiImage& mark() { return node_component<UiImage>(*engine_, "Guide/Mark"); }
  const std::string& line() { return node_component<UiText>(*engine_, "Guide/Panel/Line").text; }
  // The control the mark stands on: the widget whose place it copied ("" when hidden).
  std::string marked() {
    if (!mark().enabled()) return "";
    for (const char* path :
         {"MenuCanvas/CraneCompact", "canvasCompact/Power", "canvasCompact/Hook",
          "canvasCompact/BoomUp", "canvasCompact/CabinUp", "canvasCompact/Vincana",
          "canvasCompact/Connect", "canvasCompact/HookDown", "canvasCompact/Unhook"}) {
      const UiWidget* w = engine_->find_path(path)->get<UiWidget>();
      if (w->anchor == mark().anchor && w->position == mark().position) return path;
    }
    return "elsewhere";
  }
};

std::string site_level_1() {
  return timeline_text("site-level-1.txt");
}

TEST(SiteGuide, level_one_is_taught_step_by_step_and_the_guide_ends_with_the_win) {
  GuideRun run("insaat", site_level_1());
  struct Case {
    double at;  // seconds into assets/timelines/site-level-1.txt
    S::Step step;
    const char* marked;
  };
  for (const Case& c : {
           Case{0.3, S::kCrane, "MenuCanvas/CraneCompact"},
           Case{0.7, S::kPower, "canvasCompact/Power"},
           Case{1.2, S::kHook, "canvasCompact/Hook"},
           Case{1.7, S::kBoom, "canvasCompact/BoomUp"},
           Case{3.5, S::kCabin, "canvasCompact/CabinUp"},  // slewing by joystick skips it later
           Case{11.0, S::kConnect, "canvasCompact/Connect"},
           Case{13.8, S::kCarry, "canvasCompact/Vincana"},
           Case{21.2, S::kSetDown, "canvasCompact/HookDown"},
           Case{21.7, S::kDone, ""},
       }) {
    SCOPED_TRACE(c.at);
    run.until(c.at);
    EXPECT_EQ(run.guide().step(), c.step);
    EXPECT_TRUE(run.panel().active_self());
    EXPECT_EQ(run.line(), SiteGuide::text_of(c.step));
    EXPECT_EQ(run.marked(), c.marked);
  }
  run.until(25);  // the crate has settled: won
  EXPECT_FALSE(run.panel().active_self());
  EXPECT_FALSE(run.mark().enabled());
  EXPECT_EQ(run.engine().store().get("Guide0"), 3);
}

TEST(SiteGuide, the_guide_follows_the_player_back_when_a_step_is_undone) {
  // Power off again (the boom is still at rest), and a load released away from the zone.
  GuideRun run("insaat",
               "0.5 button MenuCanvas/CraneCompact click\n"
               "1.0 key tap P\n"
               "1.5 key tap P\n"
               "2.0 key tap P\n"
               "2.5 key tap H\n"
               "3.0 joystick vincana 0 0.8\n"
               "4.0 joystick vincana 0 0\n"
               "4.2 joystick vincana 0.8 0\n"
               "11.7 joystick vincana 0 0\n"
               "12.5 key down G\n"
               "12.5 key down DownArrow\n"
               "14.0 key up DownArrow\n"
               "14.0 key up G\n"
               "14.5 key tap E\n"
               "15.5 key tap E\n");
  run.until(1.3);
  EXPECT_EQ(run.guide().step(), S::kHook);
  run.until(1.8);
  EXPECT_EQ(run.guide().step(), S::kPower);  // switched off: power again
  run.until(14.8);
  EXPECT_EQ(run.guide().step(), S::kCarry);
  run.until(17);
  // Let go away from the zone: back to finding a load, not "well done".
  EXPECT_TRUE(run.guide().step() == S::kConnect || run.guide().step() == S::kSlew)
      << run.guide().step();
}

TEST(SiteGuide, a_level_won_before_shows_no_guide_and_the_legend_is_folded_for_the_guide) {
  for (const char* scene : {"insaat", "insaat 1"}) {
    SCOPED_TRACE(scene);
    GuideRun fresh(scene, "0.5 button MenuCanvas/CraneCompact click\n");
    fresh.until(1);
    EXPECT_TRUE(fresh.panel().active_self());
    // The first lesson is the guide: the first-run legend is folded (F1 still shows it).
    EXPECT_FALSE(node_component<ControlsLegend>(fresh.engine(), "PadControls").shown());

    GuideRun again(scene, "0.5 button MenuCanvas/CraneCompact click\n", true);
    again.until(1);
    EXPECT_FALSE(again.panel().active_self());
    EXPECT_FALSE(again.mark().enabled());
    EXPECT_TRUE(node_component<ControlsLegend>(again.engine(), "PadControls").shown());
  }
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST(SiteGuide, a_frame_of_the_guide_allocates_nothing) {
  GuideRun run("insaat", site_level_1());
  run.until(3.5);  // the crane working, the guide on a step with its mark
  SiteGuide& guide = run.guide();
  const bench::AllocationCount before = bench::allocations();
  for (int i = 0; i < 60; ++i) guide.on_frame();
  EXPECT_EQ(bench::allocations() - before, 0u);
}

}  // namespace
}  // namespace gw::test
