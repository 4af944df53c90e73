/*
 * Checks that BuildSettings::load takes a JSON object of string entries and answers an empty
 * string, or else a one-line message, and that get throws when the entry asked for is absent. Each
 * text goes through a temporary file into settings that already hold an entry, so the cases also
 * show what a load does to the old contents.
 */
#include "engine/core/build_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace gw {
namespace {

std::filesystem::path write_file(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() /
              ("gw-build-settings-" + std::to_string(::getpid()) + "-" + name);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller can load it.
  std::ofstream(path) << text;
  return path;
}

TEST(BuildSettings, EntriesAreReadAndBadFilesAreRefusedInOneLineNamingTheEntry) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"push.app_id": "abc", "links.site": "https://example.org"})", ""},
      {R"({"push.app_id": 3})", "entry \"push.app_id\": expected a string"},
      {R"(["a"])", "expected one JSON object of strings"},
      {R"({"a": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    BuildSettings settings;
    settings.set("kept", "1");
    const std::string error = settings.load(write_file("case.json", c.text));
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << c.text;
      EXPECT_EQ(settings.get("push.app_id"), "abc");
      // A successful load replaces the whole set instead of merging into it.
      EXPECT_FALSE(settings.has("kept"));
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
      EXPECT_TRUE(settings.has("kept")) << "a failed load keeps the old settings";
    }
  }
}

TEST(BuildSettings, AMissingEntryFailsWithItsName) {
  BuildSettings settings;
  try {
    (void)settings.get("ads.banner");
    FAIL() << "expected a throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing entry \"ads.banner\""), std::string::npos);
  }
  EXPECT_NE(settings.load("/nonexistent/build_settings.json").find("cannot be read"),
            std::string::npos);
}

}  // namespace
}  // namespace gw
