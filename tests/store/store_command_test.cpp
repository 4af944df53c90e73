/*
 * Runs the store command in-process: a test hands run_store_command an argument list and two
 * string streams, then checks the returned status and the captured text. The fixture owns a
 * scratch folder per test, and run() puts `--store` and that folder in front of the arguments, so
 * later calls in a test see what earlier ones saved there. The tests expect status 0 for success,
 * 1 for a path that cannot serve as a store folder and 2 for bad usage or a refused value.
 */
#include "app/store_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "tests/store/store_fixture.h"

namespace gw {
namespace {

using gw::testing::ScratchDir;
using gw::testing::write_file;
using ::testing::HasSubstr;

struct Result {
  int status = 0;
  std::string out;
  std::string err;
};

class StoreCommand : public ::testing::Test {
 protected:
  // Runs `groundwork store --store DIR ARGS...`.
  Result run(std::vector<std::string> args) { return run_raw(with_store(std::move(args))); }

  // Passes the arguments untouched, for tests where `--store` is absent, misplaced or names
  // another path.
  Result run_raw(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_store_command(args, out, err);
    return {status, out.str(), err.str()};
  }

  std::vector<std::string> with_store(std::vector<std::string> args) {
    args.insert(args.begin(), {"--store", dir_.path().string()});
    return args;
  }

  ScratchDir dir_;
};

size_t line_count(const std::string& text) {
  // Counts newlines, so an expected 1 also fails on a message that lacks its final newline.
  return std::ranges::count(text, '\n');
}

TEST_F(StoreCommand, dump_prints_one_sorted_json_object) {
  EXPECT_EQ(run({"dump"}).out, "{}\n");
  // The keys go in unsorted; byte order then puts "B" (0x42) before "a" (0x61).
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"b", "3"}, {"a", "1"}, {"B", "2"}, {"say \"hi\"", "-4"}}) {
    ASSERT_EQ(run({"set", key, value}).status, 0) << key;
  }
  const Result dump = run({"dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, "{\"B\": 2, \"a\": 1, \"b\": 3, \"say \\\"hi\\\"\": -4}\n");
  EXPECT_EQ(dump.err, "");
}

TEST_F(StoreCommand, set_then_get_round_trips_and_absent_reads_0) {
  EXPECT_EQ(run({"get", "Coins"}).out, "0\n");
  // Both ends of the range, and 007, which must come back as 7.
  for (const char* value : {"-2147483648", "2147483647", "0", "007"}) {
    const Result set = run({"set", "Coins", value});
    EXPECT_EQ(set.status, 0) << value;
    EXPECT_EQ(set.err, "") << value;
    EXPECT_EQ(run({"get", "Coins"}).out, std::to_string(std::stoi(value)) + "\n") << value;
  }
}

TEST_F(StoreCommand, set_refuses_a_value_that_is_not_a_32_bit_integer) {
  // Gives the key a known value, so the last line can show that no refused set changed it.
  ASSERT_EQ(run({"set", "Coins", "1400"}).status, 0);
  for (const char* value :
       {"12x", "", "2147483648", "-2147483649", "+5", " 5", "5 ", "0x10", "1e3", "1.5", "-"}) {
    const Result set = run({"set", "Coins", value});
    EXPECT_EQ(set.status, 2) << '"' << value << '"';
    EXPECT_EQ(line_count(set.err), 1u) << set.err;
    EXPECT_THAT(set.err, HasSubstr("32-bit integer"));
  }
  EXPECT_EQ(run({"get", "Coins"}).out, "1400\n");
}

TEST_F(StoreCommand, reset_deletes_every_key) {
  ASSERT_EQ(run({"set", "FirstRun", "3"}).status, 0);
  ASSERT_EQ(run({"set", "Coins", "1400"}).status, 0);
  const Result reset = run({"reset"});
  EXPECT_EQ(reset.status, 0);
  EXPECT_EQ(run({"dump"}).out, "{}\n");
}

TEST_F(StoreCommand, usage_errors_give_one_line_and_status_2) {
  // The empty list leaves just `--store DIR`, with no subcommand to run.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frob"}, {"get"}, {"get", "a", "b"}, {"set", "a"}, {"dump", "x"}, {"--bogus", "dump"}};
  for (const auto& args : cases) {
    const Result result = run(args);
    EXPECT_EQ(result.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(line_count(result.err), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr("--help"));
  }
  // Here `--store` comes last with no value; run() would already have supplied a folder in front.
  EXPECT_EQ(run_raw({"dump", "--store"}).status, 2);
}

TEST_F(StoreCommand, help_prints_the_usage) {
  for (const char* flag : {"--help", "-h"}) {
    const Result help = run_raw({flag});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: groundwork store"));
  }
}

TEST_F(StoreCommand, a_key_after_the_end_of_options_may_start_with_dashes) {
  // Without `--` the key would be read as an option; negative numbers need no such guard, as the
  // round-trip test shows.
  ASSERT_EQ(run({"set", "--", "--odd", "-7"}).status, 0);
  EXPECT_EQ(run({"get", "--", "--odd"}).out, "-7\n");
}

TEST_F(StoreCommand, a_moved_aside_file_is_reported_on_one_line) {
  // Garbage under the store's file name must not make the command fail: it goes on with an empty
  // store and puts the notice on err, so out stays valid JSON.
  write_file(dir_.path() / "save.db", "not a database at all");
  const Result dump = run({"dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, "{}\n");
  EXPECT_EQ(line_count(dump.err), 1u);
  EXPECT_THAT(dump.err, HasSubstr("save.db.broken-"));
}

TEST_F(StoreCommand, an_unusable_folder_fails_with_its_path) {
  const auto file = dir_.path() / "plain file";
  write_file(file, "x");
  const Result dump = run_raw({"--store", file.string(), "dump"});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(line_count(dump.err), 1u);
  EXPECT_THAT(dump.err, HasSubstr(file.string()));
}

}  // namespace
}  // namespace gw
