// The player's key bindings file: written with the defaults when missing, never written over,
// and a file that cannot be used reported in one line with its place.
#include "app/bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The directory name depends only on the process id, so two instances in one process share a path
// and must not be alive together. The destructor deletes the whole tree, which lets the next
// instance start empty.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("gw-bindings-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

TEST(KeyBindings, AMissingFileIsWrittenWithTheDefaultsAndAnExistingOneIsLeftAsItIs) {
  TempDir dir;
  // Loading from an empty directory creates bindings.json as a side effect, yet the result holds
  // no remaps for the excavator, so a lookup gives null.
  EXPECT_EQ(load_bindings(dir.path).of("excavator"), nullptr);
  const std::string written = read(dir.path / "bindings.json");
  EXPECT_EQ(written, default_bindings_text());
  EXPECT_NO_THROW(parse_bindings(written, "defaults"));

  const std::string mine = R"({"excavator": {"Q": "U", "E": "O"}, "yard": {}})";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before load_bindings reads it.
  std::ofstream(dir.path / "bindings.json") << mine;
  const KeyBindings b = load_bindings(dir.path);
  ASSERT_NE(b.of("excavator"), nullptr);
  ASSERT_EQ(b.of("excavator")->size(), 2u);
  // The order of the two remaps is left open: the entry whose scene key is Q must be pressed as U,
  // and the other as O.
  for (const KeyRemap& r : *b.of("excavator"))
    EXPECT_EQ(r.pressed, keys::named(r.scene == keys::named("Q") ? "U" : "O"));
  // Without this check, two identical Q to U entries would pass the loop above.
  EXPECT_NE((*b.of("excavator"))[0].scene, (*b.of("excavator"))[1].scene);
  // A section present but empty reads the same as one that is absent: both give null.
  EXPECT_EQ(b.of("yard"), nullptr);
  EXPECT_EQ(b.of("backhoe"), nullptr);
  EXPECT_EQ(read(dir.path / "bindings.json"), mine);
}

TEST(KeyBindings, ABadFileIsReportedInOneLineWithItsPlaceAndGivesTheDefaults) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"{\n  \"excavator\": {\"Q\": \"U\",,}\n}", "bindings.json:2:"},
      {"[1, 2]", "expected an object"},
      {R"({"excavator": ["Q"]})", "excavator: expected an object"},
      {R"({"excavator": {"Qx": "U"}})", "excavator: unknown key \"Qx\""},
      {R"({"excavator": {"Q": "Ux"}})", "excavator: Q: unknown key \"Ux\""},
      {R"({"excavator": {"Q": 3}})", "excavator: Q: expected a key name"},
      {R"({"excavator": {"Q": "U", "E": "U"}})", "\"U\" is given to two keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    std::ofstream(dir.path / "bindings.json") << c.text;
    // The log outlives a single case, so it is emptied here; otherwise the count of one line below
    // would include the reports of earlier cases.
    log().clear();
    const KeyBindings b = load_bindings(dir.path);
    EXPECT_EQ(b.of("excavator"), nullptr);
    const auto& lines = log().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the default keys are used"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    // The rejected text must still be on disk, so falling back to the defaults does not replace
    // the player's file.
    EXPECT_EQ(read(dir.path / "bindings.json"), c.text);
  }
}

}  // namespace
}  // namespace gw
