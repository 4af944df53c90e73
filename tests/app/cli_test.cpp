// The executable end to end: first-run defaults, the store file, and faults refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/run_cli.h"

namespace {

namespace fs = std::filesystem;

using Result = gw::test::CliResult;
using gw::test::read_file;

class Cli : public gw::test::CliTest {
 protected:
  Cli() : CliTest("gw-cli-") {}

  // The env text goes in front of the binary, where the shell takes NAME=value as a variable for
  // that one command. The arguments also pass through the shell, so names with spaces or a leading
  // # need quotes.
  Result run(const std::string& args, const std::string& env = "") {
    return gw::test::run_shell(env + " " GW_BINARY " " + args, dir_);
  }
  // Reads the store through the executable's own dump command, in a separate process, so it shows
  // what a run left on disk. The status check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  nlohmann::json dump_store() {
    Result r = run("store --store " + store_ + " dump");
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
};

TEST_F(Cli, FirstRunWritesExactlyTheDefaultsOnce) {
  Result r = run("run giris --frames 2 --store " + store_);
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json expected = {{"FirstRun", 3},      {"CarLevelNum", 1}, {"BusLevelNum", 1},
                             {"TruckLevelNum", 0}, {"TruckColor0", 0}, {"TruckColor1", 1},
                             {"AmbientSound", 3},  {"Sea", 3},         {"Car0", 3},
                             {"Bus0", 3},          {"Truck0", 3},      {"Coins", 1400},
                             {"LevelXP", 1}};
  // Adds 50 keys, from "0Ring0" to "9Roof0", to the 13 above. The comparison below is of whole
  // objects, so a surplus key fails it just as a missing one does.
  for (int n = 0; n <= 9; ++n)
    for (const char* kind : {"Ring0", "Exhaust0", "Guard0", "Horn0", "Roof0"})
      expected[std::to_string(n) + kind] = 3;
  nlohmann::json got = dump_store();
  EXPECT_EQ(got, expected);
  // "10Ring0" would appear if the numbered keys ran one step past 9.
  for (const char* absent : {"TruckLevelID", "TruckID", "Shaft", "10Ring0"})
    EXPECT_FALSE(got.contains(absent)) << absent;

  // A second run leaves money earned since alone; a marker other than 3 writes them again.
  ASSERT_EQ(run("store --store " + store_ + " set Coins 99").status, 0);
  ASSERT_EQ(run("run giris --frames 2 --store " + store_).status, 0);
  EXPECT_EQ(dump_store()["Coins"], 99);
  // Only the marker is changed here, while Coins is still 99; the return to 1400 therefore shows
  // that the defaults were written again, and the marker itself goes back to 3.
  ASSERT_EQ(run("store --store " + store_ + " set FirstRun 1").status, 0);
  ASSERT_EQ(run("run giris --frames 2 --store " + store_).status, 0);
  EXPECT_EQ(dump_store()["Coins"], 1400);
  EXPECT_EQ(dump_store()["FirstRun"], 3);
}

TEST_F(Cli, TheFirstSceneAsksForTheScreenAndA16By9MainCamera) {
  Result r = run("run giris --frames 1 --store " + store_ + " --dump 'Main Camera#Camera'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("screen resolution 1280x720 full screen\n"), std::string::npos) << r.out;
  // The dump follows the log lines in the same output, so it is found as the first line that opens
  // with a brace. The + 1 below skips the newline, and the rest must parse as one JSON value.
  const auto json_at = r.out.find("\n{");
  ASSERT_NE(json_at, std::string::npos) << r.out;
  nlohmann::json dump = nlohmann::json::parse(r.out.substr(json_at + 1));
  // The scene file gives the camera 1.5; creation makes it 16:9.
  EXPECT_NEAR(dump["Main Camera#Camera"]["aspect"].get<double>(), 16.0 / 9.0, 1e-5);
}

TEST_F(Cli, AGarbageStoreIsMovedAsideAndTheGameStartsFresh) {
  // The store is a directory with save.db inside. It has to exist first, since opening an ofstream
  // does not create parent directories.
  fs::create_directories(store_);
  { std::ofstream(fs::path(store_) / "save.db") << "this is not a database, just garbage\n"; }
  Result r = run("run giris --frames 2 --store " + store_);
  ASSERT_EQ(r.status, 0) << r.err;
  // The move must be reported exactly once: neither silently nor again on a later frame.
  int lines_about_it = 0;
  std::istringstream log(r.out);
  for (std::string line; std::getline(log, line);)
    if (line.find("save.db.broken-") != std::string::npos) ++lines_about_it;
  EXPECT_EQ(lines_about_it, 1) << r.out;
  EXPECT_EQ(dump_store()["Coins"], 1400);
  // Finds the renamed file by its prefix (rfind at position 0 matches only at the start) and
  // checks that its old contents survived.
  bool kept = false;
  for (const auto& e : fs::directory_iterator(store_))
    if (e.path().filename().string().rfind("save.db.broken-", 0) == 0)
      kept = read_file(e.path()).find("garbage") != std::string::npos;
  EXPECT_TRUE(kept);
}

TEST_F(Cli, FaultsAreOneLineErrorsWithANonZeroStatus) {
  // Two faulty inputs: a scene whose first node has a number for its name, and a timeline whose
  // second line has an unknown key action. The expected messages below point at those places,
  // /nodes/0/name and t.txt:2.
  fs::create_directories(dir_ / "assets/scenes");
  { std::ofstream(dir_ / "assets/scenes/bad.json") << "{\"nodes\": [\n {\"name\": 5}\n]}\n"; }
  { std::ofstream(dir_ / "t.txt") << "0 key down W\n1 key sideways W\n"; }
  // Points a run at the temporary assets. The cases that use giris leave the variable unset,
  // because that scene is not in this folder.
  std::string assets = "GROUNDWORK_ASSETS=" + (dir_ / "assets").string();
  struct Case {
    std::string args, env, expected;
  } cases[] = {
      {"run bad --store " + store_, assets, "at /nodes/0/name: expected a string, got 5"},
      {"run nowhere --store " + store_, assets, "scene \"nowhere\" not found"},
      {"run ../etc --store " + store_, assets, "is not allowed"},
      {"run giris --timeline " + (dir_ / "t.txt").string() + " --store " + store_, "",
       "t.txt:2: expected key down, up or tap"},
      {"run giris --fps 0", "", "--fps: expected frames per second"},
      {"run giris --dump Nowhere --frames 1 --store " + store_, "", "no node at \"Nowhere\""},
      {"fly", "", "unknown command \"fly\""},
  };
  for (const auto& c : cases) {
    Result r = run(c.args, c.env);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << "\n" << r.err;
    // The prefix must open the error output, so nothing may be printed there before it.
    EXPECT_EQ(r.err.rfind("groundwork: ", 0), 0u) << r.err;
  }
}

TEST_F(Cli, RunsAreDeterministic) {
  // Unquoted, #MainUtility would begin a shell comment and cut off the rest of the command.
  std::string args =
      "run giris --frames 30 --store " + store_ + " --dump '#MainUtility' 'Main Camera'";
  Result a = run(args);
  // The first run wrote its store; removing it makes the second run a first run too, so both start
  // from the same state.
  fs::remove_all(store_);
  Result b = run(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(run("scenes").out.find("giris\n"), std::string::npos);
}

}  // namespace
