// The play-throughs end to end: assets/timelines/site-level-1.txt wins level 1 of "insaat" and
// site-1-level-1.txt that of "insaat 1" from a fresh store with the crane, Continue shows level 2
// and the report says so; the stored progress survives a restart; both sites start on their own
// with their first level reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/run_cli.h"

namespace {

namespace fs = std::filesystem;

using Result = gw::test::CliResult;

class SitePlaythrough : public gw::test::CliTest {
 protected:
  SitePlaythrough() : CliTest("gw-site-") {}

  Result run(const std::string& args) {
    return gw::test::run_shell(std::string(GW_BINARY) + " " + args, dir_);
  }
  nlohmann::json store_dump() {
    Result r = run("store --store '" + store_ + "' dump");
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
  static std::string asset(const std::string& rel) {
    return (fs::path(GW_TEST_DATA).parent_path().parent_path() / "assets" / rel).string();
  }
};

TEST_F(SitePlaythrough, the_timelines_win_level_one_and_continue_shows_level_two) {
  struct Case {
    const char* scene;  // quoted for the shell
    const char* name;
    const char* timeline;
    int reward;             // level 1's pay, from a store without money
    const char* guide_key;  // the first level's guide, done once it is won
  };
  for (const Case& c :
       {Case{"insaat", "insaat", "timelines/site-level-1.txt", 500, "Guide0"},
        Case{"'insaat 1'", "insaat 1", "timelines/site-1-level-1.txt", 600, "Guide1"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(store_);
    const Result r = run(std::string("run ") + c.scene + " --timeline " + asset(c.timeline) +
                         " --store '" + store_ + "' --report");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string site = std::string("\"") + c.name + "\"";
    EXPECT_NE(r.out.find("level 1 of " + site), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 1 won in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("then level 2 of " + site + " was shown"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Kargo Bırakıldı1\nLevel Tamamlandı\n"), std::string::npos) << r.out;
    // One complete report, between the two starts.
    std::ifstream in(fs::path(store_) / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      events.push_back(j["status"].get<std::string>() + " " + j["progression"].get<std::string>());
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{"start level 1", "complete level 1", "start level 2"}));
    const nlohmann::json stored = store_dump();
    EXPECT_EQ(stored["TruckLevelID"], 1);
    EXPECT_EQ(stored["TruckLevelNum"], 1);
    EXPECT_EQ(stored["Star1"], 3);
    // The win paid: its reward, its experience, one level passed, and its stars (well in par).
    EXPECT_EQ(stored["Coins"], c.reward);
    EXPECT_EQ(stored["LevelXP"], 10);
    EXPECT_EQ(stored["TotalPassed"], 1);
    EXPECT_EQ(stored["Star0"], 3);
    EXPECT_EQ(stored[c.guide_key], 3);

    // Restarted: the site shows level 2.
    const Result again = run(std::string("run ") + c.scene + " --frames 3 --store '" + store_ +
                             "' --dump LevelFlow#LevelLoader");
    ASSERT_EQ(again.status, 0) << again.err;
    const auto json = nlohmann::json::parse(again.out.substr(again.out.find("{\n")));
    EXPECT_EQ(json["LevelFlow#LevelLoader"]["shown"], 1);
  }
}

TEST_F(SitePlaythrough, each_site_alone_shows_its_first_level_and_reports_its_start) {
  for (const char* scene : {"insaat", "'insaat 1'"}) {
    SCOPED_TRACE(scene);
    fs::remove_all(store_);
    const Result r = run(std::string("run ") + scene + " --frames 3 --store '" + store_ +
                         "' --report --dump LevelFlow#LevelLoader");
    EXPECT_EQ(r.status, 1) << r.err;  // not won in three frames
    EXPECT_NE(r.out.find("level 1 not won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("start \"level 1\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"shown\": 0"), std::string::npos) << r.out;
  }
}

}  // namespace
