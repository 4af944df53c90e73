// The level flow: the level shown from the stored index and its start report, the success
// screen's buttons (Continue's order of writes, Retry, Exit, quality, the helper), the timer's
// label and the statistics.
#include <limits>

#include "engine/ui/ui.h"
#include "game/shell/level_loader.h"
#include "game/shell/level_manager_link.h"
#include "game/shell/level_selection.h"
#include "game/shell/statistics.h"
#include "game/shell/success.h"
#include "game/shell/timer.h"
#include "tests/levels/levels_fixture.h"

namespace gw::test {
namespace {

// A site of `levels` level objects ("Levels/L0" ...) with an analytics component, a loader whose
// level data pays (100 x (i + 1)) $ and (10 x (i + 1)) XP with a par of 10 s for the first three
// levels, a timer, a level selection of one button per level and a hidden success screen with its
// labels; "giris" is an empty menu.
class LevelFlow : public LevelsTest {
 protected:
  explicit LevelFlow(int levels = 6) {
    engine_->set_scene_source([levels](Engine&, std::string_view name) -> std::unique_ptr<Scene> {
      auto s = std::make_unique<Scene>(std::string(name));
      if (name == "giris") {
        s->create_node("Menu");
        return s;
      }
      if (name != "site") return nullptr;
      s->create_node("Analytics")->add<analyticsControl>();
      Node* list = s->create_node("Levels");
      auto* loader = s->create_node("Loader")->add<LevelLoader>();
      for (int i = 0; i < levels; ++i)
        loader->Levels.push_back(s->create_node("L" + std::to_string(i), list));
      loader->reward = {100, 200, 300};
      loader->rewardXP = {10, 20, 30};
      loader->parTime = {10, 10, 10};
      s->create_node("Timer")->add<Timer>();
      auto* selection = s->create_node("Selection")->add<LevelSelection>();
      for (int i = 0; i < levels; ++i)
        selection->buttons.push_back(s->create_node("Button" + std::to_string(i))->add<UiButton>());
      Node* screen = s->create_node("SuccessScreen");
      auto* success = screen->add<Success>();
      success->timeText = s->create_node("TimeText", screen)->add<UiText>();
      success->starsText = s->create_node("StarsText", screen)->add<UiText>();
      success->rewardText = s->create_node("RewardText", screen)->add<UiText>();
      screen->set_active(false);
      return s;
    });
  }
  void load_site() {
    engine_->load_scene_now("site");
    frames(1);
  }
  Node* level(int i) const { return engine_->find_path("Levels/L" + std::to_string(i)); }
  // The index of the one level shown; -1 for none, -2 for several.
  int shown() const {
    int found = -1;
    for (int i = 0; level(i); ++i)
      if (level(i)->active_self()) found = found == -1 ? i : -2;
    return found;
  }
  // Shows the success screen as a finish does and lets it start.
  Success& win() {
    engine_->find_path("SuccessScreen")->set_active(true);
    frames(2);
    Success* s = Success::instance();
    EXPECT_NE(s, nullptr);
    return *s;
  }
};

TEST_F(LevelFlow, the_stored_level_is_shown_alone_and_its_start_reported) {
  struct Case {
    int stored;  // -1: never written
    int shown;
    const char* report;
  };
  for (const Case& c :
       {Case{-1, 0, "start level 1"}, Case{3, 3, "start level 4"}, Case{5, 5, "start level 6"},
        Case{9, 5, "start level 6"}, Case{-4, 0, "start level 1"}}) {
    SCOPED_TRACE(c.stored);
    store().clear();
    analytics_kit().reset({});
    if (c.stored != -1) store().set("TruckLevelID", c.stored);
    load_site();
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(events(), Lines{c.report});
  }
}

TEST_F(LevelFlow, continue_advances_both_counts_writes_the_next_star_and_shows_the_next_level) {
  store().set("TruckLevelID", 4);
  store().set("TruckLevelNum", 7);  // a replayed level still raises the unlocked count
  load_site();
  Success& s = win();
  log().clear();
  s.Continue();
  // The writes are done before the reload takes effect.
  EXPECT_EQ(store().get("TruckLevelID"), 5);
  EXPECT_EQ(store().get("TruckLevelNum"), 8);
  EXPECT_EQ(store().get("Star5"), 3);
  EXPECT_EQ(store().get("Star4"), 1);  // the win's own rating (level 5 has no par)
  EXPECT_TRUE(log().contains("levelsuan8"));
  EXPECT_EQ(engine_->find_path("SuccessScreen")->active_self(), true);  // still the old scene
  analytics_kit().reset({});
  frames(1);
  EXPECT_EQ(shown(), 5);
  EXPECT_FALSE(engine_->find_path("SuccessScreen")->active_self());
  EXPECT_EQ(events(), (Lines{"start level 6"}));
}

TEST_F(LevelFlow, a_won_level_pays_its_reward_and_experience_once_and_stores_its_stars) {
  struct Case {
    int level;
    int seconds;  // before the win, and one frame more
    int stars;
    int coins, xp;
    const char* time;
    const char* stars_text;
    const char* paid;
  };
  for (const Case& c :
       {Case{0, 9, 3, 1500, 11, "Time 00 : 09 : 01", "\u2605\u2605\u2605", "+100 $   +10 XP"},
        Case{1, 15, 2, 1600, 21, "Time 00 : 15 : 01", "\u2605\u2605\u2606", "+200 $   +20 XP"},
        Case{2, 25, 1, 1700, 31, "Time 00 : 25 : 01", "\u2605\u2606\u2606", "+300 $   +30 XP"},
        Case{4, 1, 1, 1400, 1, "Time 00 : 01 : 01", "\u2605\u2606\u2606", "+0 $   +0 XP"}}) {
    SCOPED_TRACE(c.level);
    store().clear();
    store().set("Coins", 1400);
    store().set("LevelXP", 1);
    store().set("TotalPassed", 2);
    store().set("TruckLevelID", c.level);
    store().set("TruckLevelNum", c.level);
    store().set("Star" + std::to_string(c.level), 3);  // written by the Continue that led here
    load_site();
    frames(c.seconds * 60 + 1);
    Success& s = win();
    EXPECT_EQ(store().get("Coins"), c.coins);
    EXPECT_EQ(store().get("LevelXP"), c.xp);
    EXPECT_EQ(store().get("TotalPassed"), 3);
    EXPECT_EQ(store().get("Star" + std::to_string(c.level)), c.stars);
    EXPECT_EQ(s.won_level(), c.level);
    EXPECT_EQ(s.timeText->text, c.time);
    EXPECT_EQ(s.starsText->text, c.stars_text);
    EXPECT_EQ(s.rewardText->text, c.paid);
    // The screen pays once, however long it stays up.
    frames(30);
    EXPECT_EQ(store().get("Coins"), c.coins);
    EXPECT_EQ(store().get("TotalPassed"), 3);
  }
}

TEST(LevelData, stars_are_three_within_par_two_within_twice_par_else_one) {
  LevelLoader loader;
  loader.parTime = {10, 0};
  loader.reward = {500};
  struct Case {
    int level;
    float seconds;
    int stars;
  };
  for (const Case& c : {Case{0, 0, 3}, Case{0, 10, 3}, Case{0, 10.01f, 2}, Case{0, 20, 2},
                        Case{0, 20.01f, 1}, Case{1, 1, 1}, Case{2, 1, 1}, Case{-1, 1, 1}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(loader.stars_for(c.level, c.seconds), c.stars);
  }
  EXPECT_EQ(loader.reward_of(0), 500);
  EXPECT_EQ(loader.reward_of(1), 0);
  EXPECT_EQ(loader.reward_of(-1), 0);
}

TEST_F(LevelFlow, a_level_won_before_keeps_its_best_stars) {
  store().set("TruckLevelID", 0);
  store().set("TruckLevelNum", 3);
  store().set("Star0", 3);
  load_site();
  frames(60 * 25);  // a 1-star time
  win();
  EXPECT_EQ(store().get("Star0"), 3);
  store().set("Star0", 1);
  win().Retry();
  frames(2);
  frames(60 * 5);
  win();
  EXPECT_EQ(store().get("Star0"), 3);
}

TEST_F(LevelFlow, the_site_menu_shows_the_stars_under_the_won_level_only) {
  load_site();
  auto labels = [&] {
    auto* selection = engine_->find_component<LevelSelection>();
    selection->Refresh();
    Lines out;
    for (int i = 0; i < 3; ++i) out.push_back(selection->buttons[i]->label);
    return out;
  };
  win();  // in 1/30 s: 3 stars
  EXPECT_EQ(labels(), (Lines{"Level 1  ***", "Level 2  locked", "Level 3  locked"}));
  Success::instance()->Continue();
  frames(2);
  EXPECT_EQ(store().get("Star1"), 3);  // Continue's star for the level entered
  EXPECT_EQ(labels(), (Lines{"Level 1  ***", "Level 2", "Level 3  locked"}));
}

TEST_F(LevelFlow, continue_after_the_last_level_writes_the_progress_and_goes_to_the_menu) {
  store().set("TruckLevelID", 5);
  store().set("TruckLevelNum", 5);
  load_site();
  win().Continue();
  frames(1);
  EXPECT_EQ(engine_->active_scene_name(), "giris");
  EXPECT_EQ(store().get("TruckLevelID"), 6);
  EXPECT_EQ(store().get("TruckLevelNum"), 6);
  EXPECT_EQ(store().get("Star6"), 3);
}

TEST_F(LevelFlow, retry_changes_no_stored_value_and_shows_the_same_level) {
  store().set("TruckLevelID", 2);
  store().set("TruckLevelNum", 3);
  load_site();
  Success& s = win();
  const auto before = store().entries();
  s.Retry();
  frames(2);
  EXPECT_EQ(engine_->active_scene_name(), "site");
  EXPECT_EQ(store().entries(), before);
  EXPECT_EQ(shown(), 2);
  EXPECT_FALSE(engine_->find_path("SuccessScreen")->active_self());
}

TEST_F(LevelFlow, exit_loads_the_menu_and_the_quality_buttons_set_their_level) {
  load_site();
  Success& s = win();
  struct Case {
    void (Success::*op)();
    int level;
  };
  for (const Case& c :
       {Case{&Success::low, 0}, Case{&Success::highgs, 2}, Case{&Success::med, 1}}) {
    (s.*c.op)();
    EXPECT_EQ(engine_->services().quality_level(), c.level);
  }
  s.Exit();
  frames(1);
  EXPECT_EQ(engine_->active_scene_name(), "giris");
}

TEST_F(LevelFlow, the_helper_toggles_only_where_a_level_manager_is) {
  load_site();
  Success& s = win();
  s.ActiveHelper();  // the crane site has no manager: nothing happens, nothing breaks
  EXPECT_FALSE(s.manager);

  // A driving level: the manager is created in the same scene as the screen.
  Node* manager = engine_->active_scene()->create_node("Manager");
  manager->set_tag("Manager");
  Node* helper = engine_->active_scene()->create_node("Helper");
  auto* link = manager->add<LevelManagerLink>();
  link->Helper = helper;
  Node* screen = engine_->active_scene()->create_node("SecondScreen");
  Success* second = screen->add<Success>();
  frames(1);
  EXPECT_EQ(Success::instance(), second);
  EXPECT_EQ(second->manager.get(), link);
  second->ActiveHelper();
  EXPECT_FALSE(helper->active_self());
  second->ActiveHelper();
  EXPECT_TRUE(helper->active_self());
  link->Helper = nullptr;
  second->ActiveHelper();  // a manager without a helper
}

// Analytics across scene loads.

TEST_F(LevelFlow, a_second_analytics_component_is_removed_and_the_first_stays_the_instance) {
  load_site();
  analyticsControl* first = analyticsControl::instance();
  ASSERT_NE(first, nullptr);
  Node* kept = &first->node();
  engine_->load_scene("site");
  frames(2);
  EXPECT_EQ(analyticsControl::instance(), first);
  std::vector<analyticsControl*> all;
  engine_->find_components(all);
  EXPECT_EQ(all, std::vector<analyticsControl*>{first});
  EXPECT_EQ(kept->scene(), &engine_->kept());
  EXPECT_EQ(analytics_kit().initialize_calls(), 1);
}

// The timer.

TEST(TimerLabel, reads_minutes_seconds_and_hundredths_zero_padded) {
  struct Case {
    float t;
    const char* label;
    int minutes, seconds, fraction;
  };
  for (const Case& c :
       {Case{0, "00 : 00 : 00", 0, 0, 0}, Case{0.5f, "00 : 00 : 50", 0, 0, 50},
        Case{75.25f, "01 : 15 : 25", 1, 15, 25}, Case{59.75f, "00 : 59 : 75", 0, 59, 75},
        Case{12.345f, "00 : 12 : 34", 0, 12, 34},  // hundredths truncate
        Case{60, "01 : 00 : 00", 1, 0, 0}, Case{3600, "60 : 00 : 00", 60, 0, 0},
        Case{6000, "100 : 00 : 00", 100, 0, 0}, Case{-3, "00 : 00 : 00", 0, 0, 0},
        Case{3.0e38f, "2147483647 : ", 2147483647, -1, -1},
        Case{std::numeric_limits<float>::infinity(), "2147483647 : 00 : 00", 2147483647, 0, 0}}) {
    SCOPED_TRACE(c.t);
    int m = -1, s = -1, f = -1;
    std::string label;
    format_timer(c.t, m, s, f, label);
    EXPECT_EQ(label.rfind(c.label, 0), 0u) << label;
    EXPECT_EQ(m, c.minutes);
    if (c.seconds >= 0) {
      EXPECT_EQ(s, c.seconds);
      EXPECT_EQ(f, c.fraction);
    }
  }
}

TEST_F(LevelsTest, the_timer_counts_from_its_first_frame) {
  enter();
  auto* label = node("Canvas")->add<UiText>();
  auto* timer = node("Timer")->add<Timer>();
  timer->timerLabel = label;
  // A quarter-second frame: every time is exact.
  for (int i = 0; i < 4; ++i) engine_->frame(0.25);  // the first frame starts the timer
  EXPECT_EQ(label->text, "00 : 00 : 75");
  EXPECT_EQ(timer->elapsed(), 0.75f);
}

// The statistics.

TEST_F(LevelsTest, statistics_show_the_stored_totals_money_and_experience) {
  enter();
  Node* canvas = node("Canvas");
  auto text = [&](const char* name) { return node(name, canvas)->add<UiText>(); };
  auto* stats = node("Stats")->add<Statistics>();
  stats->TotalPassed = text("Passed");
  stats->TotalFailed = text("Failed");
  stats->PassedLevels = text("Levels");
  stats->TotalCollisions = text("Collisions");
  stats->TotalScores = text("Scores");
  stats->levelXpTXT = text("XpText");
  auto* bar = node("Xp", canvas)->add<UiSlider>();
  bar->max_value = 100;
  stats->levelXP = bar;
  store().set("TotalPassed", 4);
  store().set("TotalFailed", 2);
  store().set("PassedLevels", 3);
  store().set("TotalCollisions", 11);
  store().set("Coins", 1400);
  store().set("LevelXP", 250);
  frames(1);  // LoadState at start
  EXPECT_EQ(stats->TotalPassed->text, "4");
  EXPECT_EQ(stats->TotalFailed->text, "2");
  EXPECT_EQ(stats->PassedLevels->text, "3");
  EXPECT_EQ(stats->TotalCollisions->text, "11");
  EXPECT_EQ(stats->TotalScores->text, "1400 $");
  EXPECT_EQ(bar->value(), 100);
  EXPECT_EQ(stats->levelXpTXT->text, "100");
  struct Case {
    int xp;
    float bar;
    const char* text;
  };
  bar->min_value = -10;  // the clamp is to 0 whatever the bar's own minimum
  for (const Case& c : {Case{37, 37, "37"}, Case{-5, 0, "0"}, Case{100, 100, "100"}}) {
    store().set("LevelXP", c.xp);
    stats->LoadState();
    EXPECT_EQ(bar->value(), c.bar);
    EXPECT_EQ(stats->levelXpTXT->text, c.text);
  }
  store().set("Coins", 1234567);
  stats->LoadState();
  EXPECT_EQ(stats->TotalScores->text, "1234567 $");
  // The panel shown again after a win reads the new figures.
  stats->node().set_active(false);
  store().set("TotalPassed", 5);
  stats->node().set_active(true);
  EXPECT_EQ(stats->TotalPassed->text, "5");
}

}  // namespace
}  // namespace gw::test
