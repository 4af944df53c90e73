// The executable refuses inexact or conflicting options and never reports lost writes as success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/run_cli.h"

namespace {

namespace fs = std::filesystem;

using Result = gw::test::CliResult;
using gw::test::read_file;

class CliFaults : public gw::test::CliTest {
 protected:
  CliFaults() : CliTest("gw-clifaults-") {}

  // Runs `groundwork ARGS` through sh, with `prefix` before it (variables, ulimit).
  Result run(const std::string& args, const std::string& prefix = "") {
    return gw::test::run_shell("(" + prefix + " " GW_BINARY " " + args + ") </dev/null", dir_);
  }
};

TEST_F(CliFaults, OptionsAreExactAndConflictsAreRefused) {
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"run giris --frames 1.5",
       "--frames: expected a whole frame count (0 to 10000000), got \"1.5\""},
      {"run giris --frames 1e3", "got \"1e3\""},
      {"run giris --frames -1", "got \"-1\""},
      {"run giris --frames 10000001", "got \"10000001\""},
      {"run giris --seed 1.5", "--seed: expected a whole seed"},
      {"run giris --seed -3", "--seed: expected a whole seed"},
      {"run giris --seconds 1 --frames 2", "--seconds and --frames both say how long to run"},
      {"run giris --frames 2 --seconds 1", "--seconds and --frames both say how long to run"},
      {"run giris --timeline ''", "the timeline file's path is empty"},
      {"run giris --timeline /dev/zero", "/dev/zero: is not a regular file (a device)"},
      {"run giris --timeline " + dir_.string(), "is not a regular file (a directory)"},
      {"run giris --store=", "run: --store needs a folder"},
      {"run giris --timeline \"$(printf 'a\\033b')\"", "a\\x1bb: does not exist"},
      {"run \"$(printf 'gi\\nris')\"", "scene name \"gi\\nris\" is not allowed"},
      {"\"$(printf 'fl\\ty')\"", "unknown command \"fl\\ty\""},
  };
  for (const auto& c : cases) {
    const Result r = run(c.args + " --store " + store_);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("groundwork: ", 0), 0u) << r.err;
    // One line, the usage after an unknown command aside.
    if (c.args.find("printf 'fl") == std::string::npos) {
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
  // Whole numbers at the ends of their ranges are fine.
  for (const char* args :
       {"--frames 0", "--frames 2 --seed 0", "--frames 1 --seed 18446744073709551615"}) {
    const Result r = run(std::string("run giris ") + args + " --store " + store_);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
  }
}

TEST_F(CliFaults, StoreEqualsDirWorksForEveryCommand) {
  const Result played = run("run giris --frames 2 --store=" + store_);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(run("store --store=" + store_ + " get FirstRun").out, "3\n")
      << "the run wrote its first-run defaults there";
  ASSERT_EQ(run("store --store=" + store_ + " set Coins 5").status, 0);
  EXPECT_EQ(run("store --store " + store_ + " get Coins").out, "5\n");
}

TEST_F(CliFaults, AMissingAssetsFolderIsAnError) {
  for (const std::string& args :
       {"run giris --frames 1 --store " + store_, std::string("scenes")}) {
    const Result r = run(args, "GROUNDWORK_ASSETS=" + (dir_ / "nowhere").string());
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.err.find("assets folder \"" + (dir_ / "nowhere").string() + "\" does not exist"),
              std::string::npos)
        << args << "\n"
        << r.err;
  }
}

TEST_F(CliFaults, StoreKeysThatAreNotUtf8AreRefusedInOneLine) {
  const Result r = run("store --store " + store_ + " set \"$(printf 'A\\377')\" 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("set: KEY \"A\xff\" is not valid UTF-8"), std::string::npos) << r.err;
  EXPECT_EQ(run("store --store " + store_ + " dump").out, "{}\n");
}

TEST_F(CliFaults, ARunWhoseLastFlushFailsExitsNonZeroNamingTheStore) {
  // The store exists; then no file may grow (as on a full disk), so the run's writes (the
  // first-run defaults) cannot be committed. Signals of a file too large are ignored, so that the
  // write fails instead of killing the program.
  ASSERT_EQ(run("store --store " + store_ + " get Coins").status, 0);
  // The limit would also stop the messages reaching a file: they go through a pipe.
  const fs::path text = dir_ / "err.txt";
  const std::string cmd = "(trap '' XFSZ; ulimit -f 0; " GW_BINARY
                          " run giris --frames 2 --store " +
                          store_ + " 2>&1 >/dev/null; echo $? >&2) 2>&1 | cat >" + text.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Result r;
  r.err = read_file(text);
  const auto status_at = r.err.rfind('\n', r.err.size() - 2);
  ASSERT_NE(status_at, std::string::npos) << r.err;
  r.status = std::stoi(r.err.substr(status_at + 1));
  r.err.resize(status_at + 1);
  EXPECT_NE(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("groundwork: save store \"" + store_ +
                       "/save.db\": could not write the changes: "),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  // Nothing was half written: the store opens, empty.
  EXPECT_EQ(run("store --store " + store_ + " dump").out, "{}\n");
}

}  // namespace
