// What `groundwork run` prints for a person: folded log lines and the play-through report.
#include <sstream>

#include "app/report.h"
#include "game/shell/level_loader.h"
#include "game/shell/timer.h"
#include "tests/levels/levels_fixture.h"

namespace gw::test {
namespace {

// Pins down the text a play-through prints: folded log lines, durations and the report itself. The
// folder and duration tests work on plain values with no engine. The report tests share a fixture
// that builds a one-zone site and attaches the report before play starts; each then runs frames,
// observes and prints once, and searches the text for the parts it cares about.
TEST(LogFolder, folds_runs_of_identical_lines_and_keeps_the_rest_in_order) {
  struct Case {
    Lines in;
    std::string out;
  };
  // An empty line folds like any other, hence the bare count for two of them; "ab" then "a" shows
  // that whole lines are compared, not prefixes.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"a"}, "a\n"},
      {{"a", "a"}, "a  (x 2)\n"},
      {{"a", "b", "a"}, "a\nb\na\n"},
      {{"a", "a", "a", "b", "b", "a"}, "a  (x 3)\nb  (x 2)\na\n"},
      {{"", ""}, "  (x 2)\n"},
      {{"ab", "a"}, "ab\na\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    LogFolder f(out);
    for (const std::string& l : c.in) f.line(l);
    f.finish();
    f.finish();  // a second finish prints nothing more
    EXPECT_EQ(out.str(), c.out);
  }
}

TEST(Report, durations_read_as_minutes_and_seconds) {
  EXPECT_EQ(minutes_seconds(0), "00:00");
  // Seconds are cut, not rounded.
  EXPECT_EQ(minutes_seconds(59.99), "00:59");
  EXPECT_EQ(minutes_seconds(61), "01:01");
  // Minutes run on past 59 with no hours field: 6000 / 60 = 100.
  EXPECT_EQ(minutes_seconds(6000), "100:00");
  EXPECT_EQ(minutes_seconds(-1), "00:00");
}

class PlayReportTest : public LevelsTest {
 protected:
  PlayReportTest() {
    enter("site");
    analytics();
    z = zone(1);
    Node* level = node("Level1");
    z.node->set_parent(level);
    node("Flow")->add<LevelLoader>()->Levels = {level};
    node("Flow2")->add<Timer>();
    crate = load("Crate", "Cargo");
    store().set("Coins", 5);
    // Attached after Coins is written, so 5 is the starting value in "5 -> 9"; sayi has no value
    // yet and so reads as absent.
    report.attach(*engine_);
  }
  std::string print(bool& won) {
    std::ostringstream out;
    report.observe(*engine_);
    won = report.print(*engine_, out);
    return out.str();
  }
  Zone z;
  Node* crate = nullptr;
  PlayReport report;
};

TEST_F(PlayReportTest, a_won_level_lists_the_load_the_events_the_keys_and_the_time) {
  // 3690 frames of 1/60 s make 61.5 s; the half second keeps summed rounding errors away from a
  // change of the printed second.
  for (int i = 0; i < 60 * 61 + 30; ++i) engine_->frame(1.0 / 60);  // a minute and 1.5 s
  move(crate, inside());
  store().set("Coins", 9);
  bool won = false;
  const std::string text = print(won);
  EXPECT_TRUE(won);
  EXPECT_NE(text.find("level 1 of \"site\""), std::string::npos) << text;
  EXPECT_NE(text.find("loads delivered: 1 (1 counted, 1 required)"), std::string::npos) << text;
  EXPECT_NE(text.find("Crate  (1 of 1)"), std::string::npos) << text;
  EXPECT_NE(text.find("start \"level 1\""), std::string::npos) << text;
  EXPECT_NE(text.find("complete \"level 1\""), std::string::npos) << text;
  EXPECT_NE(text.find("Coins: 5 -> 9"), std::string::npos) << text;
  EXPECT_NE(text.find("sayi: (absent) -> 1"), std::string::npos) << text;
  EXPECT_NE(text.find("level 1 won in 01:01\n"), std::string::npos) << text;
}

TEST_F(PlayReportTest, a_level_not_won_says_how_far_it_got) {
  // Half a second of play, printed as 00:00.
  frames(30);
  bool won = true;
  const std::string text = print(won);
  EXPECT_FALSE(won);
  EXPECT_NE(text.find("level 1 not won: 0 of 1 loads delivered after 00:00"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace gw::test
