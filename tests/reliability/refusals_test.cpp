// What the loaders, the timeline and the store refuse, and where they say the fault is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/input/timeline.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "game/register_all.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The message of the SceneError that loading `text` throws; empty when it loads.
std::string scene_fault(const std::string& text) {
  // Runs again on every call and in several tests of the same process, so registering the types
  // has to stand being repeated.
  register_game_types();
  // A new engine for each text, so that a scene loaded or half loaded by one case cannot affect
  // the next.
  Engine engine;
  // Only a SceneError counts as a refusal; an exception of another type leaves the function and
  // fails the test that called it.
  try {
    load_scene_json(engine, "t", text, "t.json");
  } catch (const SceneError& e) {
    // The returned string copies the message before the exception that owns it is destroyed.
    return e.what();
  }
  return {};
}

// A scene of one node whose body settings are `components` (a JSON list) and whose node
// settings are `node` (JSON members, with a trailing comma).
std::string one_node(const std::string& node, const std::string& components) {
  // `node` lands directly in front of "components", hence its trailing comma. With an empty `node`
  // and "[]" the text is {"nodes": [{"name": "Box",  "components": []}]}, still valid JSON.
  return R"({"nodes": [{"name": "Box", )" + node + R"( "components": )" + components + "}]}";
}

// Locations are slash-separated paths from the root with list indices from 0: the repeated mass
// sits in the second component of the first node, so it is reported at /nodes/0/components/1/mass.
// The repeat counts even when both values could be read.
TEST(SceneRefusals, AKeyGivenTwiceIsRefusedWithItsLocation) {
  struct Case {
    std::string text, location;
  } cases[] = {
      {R"({"nodes": [], "nodes": []})", "at /nodes: the key \"nodes\" is given twice"},
      {one_node(R"("position": [0, 0, 0], "position": [1, 0, 0],)", "[]"),
       "at /nodes/0/position: the key \"position\" is given twice"},
      {one_node("", R"([{"type": "RigidBody"}, {"type": "RigidBody", "mass": 2, "mass": 3}])"),
       "at /nodes/0/components/1/mass: the key \"mass\" is given twice"},
  };
  for (const auto& c : cases) {
    const std::string fault = scene_fault(c.text);
    // The prefix pins the scene's name and the file's name as well, since both were handed to the
    // loader separately from the text.
    EXPECT_NE(fault.find("scene \"t\" (t.json): " + c.location), std::string::npos)
        << c.text << "\n"
        << fault;
  }
  // The same key in two different objects is no repeat.
  EXPECT_EQ(
      scene_fault(R"({"nodes": [{"name": "A"}, {"name": "B", "children": [{"name": "A"}]}]})"), "");
}

// Each case breaks one limit and leaves the rest of the node valid, so the location can only be
// that of the broken value. The wheel cases list a RigidBody first, which puts the wheel at index
// 1.
TEST(SceneRefusals, PhysicallyAbsurdValuesAreRefusedWithTheRange) {
  struct Case {
    std::string node, components, location, range;
  } cases[] = {
      {"", R"([{"type": "RigidBody", "mass": 0}])", "/nodes/0/components/0/mass",
       "a mass is more than 0 and at most 1e+06 kg, got 0"},
      {"", R"([{"type": "RigidBody", "mass": -5}])", "/nodes/0/components/0/mass", "got -5"},
      {"", R"([{"type": "RigidBody", "mass": 2e6}])", "/nodes/0/components/0/mass", "got 2000000"},
      {R"("position": [0, 200000, 0],)", "[]", "/nodes/0/position",
       "a position is -100000 to 100000 m, got 200000"},
      {R"("position": [-100001, 0, 0],)", "[]", "/nodes/0/position", "got -100001"},
      {R"("scale": [1, 0, 1],)", "[]", "/nodes/0/scale", "not 0, got 0"},
      {R"("scale": [20000, 1, 1],)", "[]", "/nodes/0/scale", "got 20000"},
      {"", R"([{"type": "BoxCollider", "size": [1, 1e6, 1]}])", "/nodes/0/components/0/size",
       "a box size is at least 0 and at most 100000 m"},
      {"", R"([{"type": "SphereCollider", "radius": -1}])", "/nodes/0/components/0/radius",
       "got -1"},
      {"", R"([{"type": "BoxCollider", "center": [0, 0, 3e5]}])", "/nodes/0/components/0/center",
       "a collider centre"},
      {"", R"([{"type": "RigidBody"}, {"type": "Wheel", "radius": 0}])",
       "/nodes/0/components/1/radius", "a wheel radius is more than 0"},
      {"", R"([{"type": "RigidBody"}, {"type": "Wheel", "suspension_distance": -0.1}])",
       "/nodes/0/components/1/suspension_distance", "a suspension travel is more than 0"},
      {"", R"([{"type": "RigidBody"}, {"type": "Wheel", "spring": -10}])",
       "/nodes/0/components/1/spring", "a spring is at least 0"},
  };
  for (const auto& c : cases) {
    const std::string fault = scene_fault(one_node(c.node, c.components));
    // The ": " after the location makes the match exact at its end: a fault reported at
    // /nodes/0/scale/0 would not pass for /nodes/0/scale.
    EXPECT_NE(fault.find("t.json): at " + c.location + ": "), std::string::npos)
        << c.components << c.node << "\n"
        << fault;
    // Looked for apart from the location, because some cases give the whole sentence and others
    // just its tail, such as "got -5".
    EXPECT_NE(fault.find(c.range), std::string::npos) << fault;
  }
  // The bounds themselves, and mirrored scales, are fine.
  for (const auto& [node, components] :
       {std::pair<std::string, std::string>{R"("position": [100000, -100000, 0],)",
                                            R"([{"type": "RigidBody", "mass": 1e6}])"},
        {R"("scale": [-1, 10000, 0.001],)", R"([{"type": "BoxCollider", "size": [0, 1, 1]}])"},
        {"", R"([{"type": "RigidBody", "mass": 1e-3}, {"type": "Wheel", "radius": 0.01}])"}})
    EXPECT_EQ(scene_fault(one_node(node, components)), "") << node << components;
}

// Covers the four ways the key can come: a number in range, absent (the scene takes the default),
// out of range, and of the wrong type.
TEST(SceneRefusals, TheFloorDepthIsReadAndChecked) {
  register_game_types();
  Engine engine;
  auto scene = load_scene_json(engine, "t", R"({"floor_depth": -20, "nodes": []})", "t.json");
  EXPECT_EQ(scene->floor_depth(), -20.0f);
  auto plain = load_scene_json(engine, "t", R"({"nodes": []})", "t.json");
  EXPECT_EQ(plain->floor_depth(), Scene::kDefaultFloorDepth);
  EXPECT_NE(scene_fault(R"({"floor_depth": -1e7})").find("at /floor_depth: a floor depth"),
            std::string::npos);
  EXPECT_NE(scene_fault(R"({"floor_depth": "deep"})").find("at /floor_depth: expected a number"),
            std::string::npos);
}

// Gives each test an empty folder of its own with a "scenes" folder inside; the process id in the
// name keeps test processes running side by side apart.
class Files : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gw-refusals-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by a run that was killed is cleared
    // first.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
  }
  // Runs after a failed ASSERT too, so the sparse files and FIFOs do not pile up.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Files, SceneFilesThatAreNotPlainSmallFilesAreRefusedBeforeReading) {
  register_game_types();
  // The loader adds ".json" to the scene's name, so a folder has to carry that ending to be found
  // as the scene "folder".
  fs::create_directories(dir_ / "scenes/folder.json");
  // Opening a FIFO for reading waits until something writes to it, and nothing here does: a loader
  // that opened before checking the kind of file would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "scenes/pipe.json").c_str(), 0600), 0);
  // A sparse file: its size is over the limit without the bytes being written.
  { std::ofstream(dir_ / "scenes/huge.json") << "{}"; }
  // One byte past the limit: 64 * 1048576 + 1 = 67108865, the size the message must show.
  fs::resize_file(dir_ / "scenes/huge.json", (64u << 20) + 1);
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {{"folder", "is not a regular file (a directory)"},
               {"pipe", "is not a regular file (a FIFO)"},
               {"huge", "is 67108865 bytes, more than the limit of 64 MB"}};
  for (const auto& c : cases) {
    Engine engine;
    try {
      load_scene_file(engine, dir_ / "scenes", c.name);
      // Records the failure without leaving the loop, so the remaining kinds of file are still
      // tried.
      ADD_FAILURE() << c.name << " accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(c.name) + ".json): " + c.reason),
                std::string::npos)
          << e.what();
    }
  }
  Engine engine;
  // An absent scene gives a null pointer, not an error, whereas an absent timeline is refused.
  EXPECT_EQ(load_scene_file(engine, dir_ / "scenes", "absent"), nullptr);
}

TEST_F(Files, TimelinesThatAreNotPlainSmallFilesAreRefusedAtOnce) {
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  { std::ofstream(dir_ / "huge") << "0 key down W\n"; }
  // The file starts with a valid timeline line, so the refusal has to come from its size: 67108864
  // + 100 = 67108964 bytes.
  fs::resize_file(dir_ / "huge", (64u << 20) + 100);
  struct Case {
    std::string path, message;
  } cases[] = {
      {"", "the timeline file's path is empty"},
      {(dir_ / "folder").string(), "folder: is not a regular file (a directory)"},
      {(dir_ / "pipe").string(), "pipe: is not a regular file (a FIFO)"},
      {"/dev/zero", "/dev/zero: is not a regular file (a device)"},
      {(dir_ / "huge").string(), "huge: is 67108964 bytes, more than the limit of 64 MB"},
      {(dir_ / "absent").string(), "absent: does not exist"},
  };
  for (const auto& c : cases) {
    try {
      Timeline::load(c.path);
      ADD_FAILURE() << c.path << " accepted";
    } catch (const TimelineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TimelineMessages, ControlCharactersAreEscapedAndANulCutsNothingShort) {
  // The NUL case passes its length, 10 characters, because a string built from the bare literal
  // would end at the NUL and hold only "0 fly".
  struct Case {
    std::string line, shown;
  } cases[] = {
      {std::string("0 key down W\x1b[2J"), "unknown key \"W\\x1b[2J\""},
      {std::string("0 fly\0away", 10), "unknown verb \"fly\\0away\""},
      {std::string("0 key down \x07W"), "unknown key \"\\x07W\""},
      {std::string("0 key \x7f W"), "expected key down, up or tap, got \"\\x7f\""},
  };
  for (const auto& c : cases) {
    try {
      Timeline::parse(c.line + "\n", "t.txt");
      ADD_FAILURE() << "accepted";
    } catch (const TimelineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
      // No raw control character may be left anywhere in the message, a newline included, so it
      // stays on one line. The cast matters where char is signed: bytes from 0x80 up would be
      // negative and count as below 0x20.
      for (const char ch : std::string(e.what()))
        EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << e.what();
    }
  }
}

TEST(StoreKeys, KeysThatAreNotUtf8AreRefused) {
  struct Case {
    std::string key;
    bool valid;
  } cases[] = {
      {"Coins", true},
      {"0Ring0", true},
      {"Kargo Bırakıldı", true},   // two-byte letters
      {"\xe2\x82\xac", true},      // three bytes: the euro sign
      {"\xf0\x9f\x9a\x9c", true},  // four bytes: a tractor
      {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF, the last code point
      {"", true},
      {"\xff", false},                 // never a UTF-8 byte
      {"Coins\x80", false},            // a continuation byte alone
      {"\xc3", false},                 // cut short at the end
      {"\xe2\x82", false},             // cut short at the end
      {"\xe2\x28\xa1", false},         // a lead byte followed by ASCII
      {"\xc0\x80", false},             // an overlong NUL
      {"\xe0\x80\xaf", false},         // an overlong '/'
      {"\xf0\x80\x80\xaf", false},     // an overlong '/' in four bytes
      {"\xed\xa0\x80", false},         // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", false},     // past U+10FFFF
      {"\xf8\x88\x80\x80\x80", false}  // five bytes
  };
  for (const auto& c : cases) {
    // The check and the store must agree: what valid_store_key turns down, set must not keep. The
    // key is escaped in the failure text, as it may hold unprintable bytes.
    EXPECT_EQ(valid_store_key(c.key), c.valid) << escape_control(c.key);
    auto store = make_memory_store();
    // The log outlives the loop's stores, so it is emptied before each set; otherwise one refused
    // key would make the later valid ones look refused.
    log().clear();
    // A refused key does not throw: the write is dropped and a log line tells of it.
    store->set(c.key, 7);
    EXPECT_EQ(store->has(c.key), c.valid) << escape_control(c.key);
    // The store is new for each case, so its size is exactly 1 or 0.
    EXPECT_EQ(store->entries().size(), c.valid ? 1u : 0u);
    EXPECT_EQ(log().contains("save store: refused a key that is not valid UTF-8"), !c.valid);
  }
}

TEST_F(Files, APauseFlushesTheStore) {
  {
    OpenedStore opened = open_file_store(dir_ / "store");
    EngineOptions options;
    // The engine takes over the store; `opened` holds none from here on.
    options.store = std::move(opened.store);
    Engine engine(std::move(options));
    engine.store().set("Coins", 1234);
    // The pause has to write by itself: the engine is still alive at the read below, so nothing
    // done at its destruction can supply the value.
    engine.application_pause(true);
    // Read by another connection while the game still runs: the write is on disk.
    OpenedStore other = open_file_store(dir_ / "store");
    EXPECT_EQ(other.store->get("Coins"), 1234);
    // A file store describes itself by its quoted database path, the form the executable's
    // failed-write message is expected to contain.
    EXPECT_EQ(engine.store().describe(), "\"" + (dir_ / "store/save.db").string() + "\"");
  }
  EXPECT_EQ(make_memory_store()->describe(), "the memory store");
}

}  // namespace
}  // namespace gw
