/*
 * Checks that a SaveStore keeps 32-bit integers under string keys, in memory or in an SQLite file
 * named save.db, and that the file survives kills, damage, locks and unusable folders. Scripts of
 * steps run against both kinds of store and must give the same entries. The file tests prepare a
 * scratch folder, open it with open_file_store() and look at the store, its warning or the thrown
 * StoreOpenError. Changes wait in the store until flush() or its destruction writes them, so many
 * tests close one store before opening the next. The last part checks how the default folder is
 * chosen.
 */
#include "engine/store/save_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/store/store_fixture.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using gw::testing::read_file;
using gw::testing::ScratchDir;
using gw::testing::write_file;
using ::testing::HasSubstr;
using Entries = std::vector<std::pair<std::string, int32_t>>;

// Runs SQL on a file directly, as another program would.
void run_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message stays null on success, so an empty string stands in for it in the output.
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  // The connection must be closed before a store opens the same file, or it could still be in the
  // way.
  sqlite3_close(db);
}

// For folders expected to open without trouble: any warning fails the test, though the store is
// still returned. When the result is used as a temporary, as in open_quietly(dir)->set(...), the
// store is destroyed at the end of the statement, and that writes the change to the file.
std::unique_ptr<SaveStore> open_quietly(const fs::path& dir) {
  OpenedStore opened = open_file_store(dir);
  EXPECT_EQ(opened.warning, "");
  return std::move(opened.store);
}

std::vector<fs::path> broken_files(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& item : fs::directory_iterator(dir)) {
    if (item.path().filename().string().starts_with("save.db.broken-"))
      found.push_back(item.path());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

// A test name made of the letters and digits of a behaviour.
std::string test_name(std::string text) {
  for (char& c : text) {
    // GoogleTest accepts only letters, digits and underscores in parameter names. The cast is
    // needed because isalnum is undefined for negative char values, which bytes of non-ASCII text
    // can be.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

// ---- Both kinds of store follow one contract ----------------------------------------------------

struct Set {
  std::string key;
  int32_t value;
};
struct Remove {
  std::string key;
};
struct Clear {};
struct Flush {};
using Step = std::variant<Set, Remove, Clear, Flush>;

// The expected entries must hold after the last step, again after a flush and, for the file store,
// once more after reopening.
struct Script {
  const char* behaviour;
  std::vector<Step> steps;
  Entries expected;  // sorted by key
};

// A Step holds exactly one alternative, so just one of these four tests acts.
void apply(SaveStore& store, const Step& step) {
  if (const auto* set = std::get_if<Set>(&step)) store.set(set->key, set->value);
  if (const auto* remove = std::get_if<Remove>(&step)) store.remove(remove->key);
  if (std::holds_alternative<Clear>(step)) store.clear();
  if (std::holds_alternative<Flush>(step)) store.flush();
}

// The length is given because a string built from the bare literal would end at the NUL and become
// "a".
const std::string kNulKey("a\0b", 3);

// The place of Flush decides what is tested: before a Remove or Clear, the key is already written
// and must be deleted there; without it, the change is still pending. Expected entries are in byte
// order, so "B" (66) and "Coins" (67) come before "b" (98) and "coins" (99), and a prefix such as
// "a" comes before "a\0b".
const Script kScripts[] = {
    {"absent keys read 0", {}, {}},
    {"a later set replaces the value", {Set{"Coins", 1400}, Set{"Coins", 1500}}, {{"Coins", 1500}}},
    {"the 32-bit extremes are kept",
     {Set{"low", INT32_MIN}, Set{"high", INT32_MAX}},
     {{"high", INT32_MAX}, {"low", INT32_MIN}}},
    {"remove deletes one key",
     {Set{"a", 1}, Set{"b", 2}, Remove{"a"}, Remove{"never"}},
     {{"b", 2}}},
    {"remove after a flush", {Set{"a", 1}, Flush{}, Remove{"a"}}, {}},
    {"a key written again after its delete was flushed",
     {Set{"a", 1}, Flush{}, Remove{"a"}, Flush{}, Set{"a", 5}},
     {{"a", 5}}},
    {"clear deletes written and flushed keys", {Set{"a", 1}, Flush{}, Set{"b", 2}, Clear{}}, {}},
    {"keys written after a clear survive it",
     {Set{"a", 1}, Set{"b", 2}, Flush{}, Clear{}, Set{"b", 3}},
     {{"b", 3}}},
    {"the same value written again after a clear",
     {Set{"a", 1}, Flush{}, Clear{}, Set{"a", 1}},
     {{"a", 1}}},
    {"the same value written again after a remove",
     {Set{"a", 1}, Flush{}, Remove{"a"}, Set{"a", 1}},
     {{"a", 1}}},
    {"keys are case-sensitive and sorted by byte",
     {Set{"coins", 2}, Set{"Coins", 1}, Set{"b", 4}, Set{"B", 3}},
     {{"B", 3}, {"Coins", 1}, {"b", 4}, {"coins", 2}}},
    {"odd keys are kept as they are",
     {Set{"'; DROP TABLE save; --", 1}, Set{"", 2}, Set{"çekiç ключ 鍵", 3}, Set{"a", 4},
      Set{kNulKey, 5}, Set{"?1", 6}},
     {{"", 2},
      {"'; DROP TABLE save; --", 1},
      {"?1", 6},
      {"a", 4},
      {kNulKey, 5},
      {"çekiç ключ 鍵", 3}}},
};

struct StoreKind {
  const char* name;
  // Tells whether a second store from make() must find what the first one wrote.
  bool persistent;
};

// GoogleTest finds PrintTo through the type's namespace and uses it to show the parameter by its
// behaviour text instead of as raw bytes.
void PrintTo(const Script& script, std::ostream* os) {
  *os << script.behaviour;
}
void PrintTo(const StoreKind& kind, std::ostream* os) {
  *os << kind.name;
}

class EveryStore : public ::testing::TestWithParam<std::tuple<StoreKind, Script>> {
 protected:
  // The file store opens the same folder on each call, so calling this again reopens the earlier
  // data. A memory store starts empty each time.
  std::unique_ptr<SaveStore> make() {
    return std::get<0>(GetParam()).persistent ? open_quietly(dir_.path()) : make_memory_store();
  }

  // Compares the whole list and then each key on its own, so entries(), has() and get() cannot
  // disagree unnoticed.
  void expect_holds(const SaveStore& store, const Entries& expected) {
    EXPECT_EQ(store.entries(), expected);
    for (const auto& [key, value] : expected) {
      EXPECT_TRUE(store.has(key)) << key;
      EXPECT_EQ(store.get(key), value) << key;
    }
    // No script sets these keys. "COINS" and "A" differ from written keys only in case, so a
    // lookup that ignores case would be caught.
    for (const char* absent : {"never", "COINS", "A"}) {
      EXPECT_FALSE(store.has(absent)) << absent;
      EXPECT_EQ(store.get(absent), 0) << absent;
    }
  }

  // GoogleTest builds a new fixture for each test, so each gets its own folder. As a member it
  // also outlives the stores held in the test body.
  ScratchDir dir_;
};

TEST_P(EveryStore, reads_back_what_was_written) {
  const auto& [kind, script] = GetParam();
  auto store = make();
  for (const Step& step : script.steps) apply(*store, step);
  expect_holds(*store, script.expected);
  // Flushing moves the pending changes to their resting place and must not alter what the store
  // answers.
  store->flush();
  expect_holds(*store, script.expected);
  EXPECT_EQ(store->last_error(), "");

  if (kind.persistent) {
    // The old store has to go first. In the assignment alone, make() would open the file while the
    // first store still held it.
    store.reset();
    store = make();
    expect_holds(*store, script.expected);
  }
}

// Each of the 12 scripts runs on both kinds of store, which makes 24 tests.
INSTANTIATE_TEST_SUITE_P(Store, EveryStore,
                         ::testing::Combine(::testing::Values(StoreKind{"memory", false},
                                                              StoreKind{"file", true}),
                                            ::testing::ValuesIn(kScripts)),
                         [](const auto& param_info) {
                           // Joins kind and behaviour, because the behaviour alone would give the
                           // same name twice.
                           return test_name(std::string(std::get<0>(param_info.param).name) + " " +
                                            std::get<1>(param_info.param).behaviour);
                         });

// ---- The file store -----------------------------------------------------------------------------

TEST(FileStore, flushed_values_survive_a_kill_and_unflushed_ones_are_lost) {
  ScratchDir dir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // An exception must not leave this block, or the child would unwind into the test runner and
    // go on as a second copy of it.
    try {
      OpenedStore opened = open_file_store(dir.path());
      SaveStore& store = *opened.store;
      store.set("a", 1);
      store.set("b", 2);
      store.set("gone", 9);
      // The first flush stores a=1, b=2 and gone=9, and the second deletes "gone". The three
      // changes after that are never flushed.
      store.flush();
      store.remove("gone");
      store.flush();
      store.set("b", 3);
      store.set("c", 4);
      store.remove("a");
      // SIGKILL cannot be caught, so no destructor runs and the pending changes get no last chance
      // to be written.
      raise(SIGKILL);
    } catch (...) {
    }
    // Reached if something threw before the kill. _exit skips exit handlers, and the parent sees
    // an ordinary exit in place of the signal it waits for.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by exactly this signal proves that the child got through all its steps; otherwise the
  // entries below would mean nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto store = open_quietly(dir.path());
  // b is 2 and not 3, a is still there, c is missing and "gone" stays deleted: precisely the state
  // at the second flush.
  EXPECT_EQ(store->entries(), (Entries{{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(broken_files(dir.path()).empty());
}

struct BrokenFile {
  const char* behaviour;
  // Leaves a save.db in the given folder that the store cannot use.
  std::function<void(const fs::path& dir)> make;
  const char* reason;  // part of the warning
};

const BrokenFile kBrokenFiles[] = {
    {"garbage text",
     [](const fs::path& dir) { write_file(dir / "save.db", std::string(5000, 'x') + "\n"); },
     "not a database"},
    {"a few bytes", [](const fs::path& dir) { write_file(dir / "save.db", "{}"); },
     "not a database"},
    {"another program's database",
     [](const fs::path& dir) { run_sql(dir / "save.db", "CREATE TABLE notes (text); "); },
     "another program"},
    {"a value outside 32 bits",
     [](const fs::path& dir) {
       // The temporary store is destroyed at the end of this statement, so the row is in the file
       // when the UPDATE runs. SQLite computes 1 << 40 in 64 bits, giving 1099511627776, far above
       // the int32 maximum of 2147483647.
       open_quietly(dir)->set("Coins", 1);
       run_sql(dir / "save.db", "UPDATE save SET value = 1 << 40");
     },
     "outside the 32-bit range"},
    {"damaged pages",
     [](const fs::path& dir) {
       {
         // The inner block destroys the store before the file is read, so all 2000 keys are
         // written and the file is long enough to damage.
         auto store = open_quietly(dir);
         for (int i = 0; i < 2000; ++i) store->set("key " + std::to_string(i), i);
       }
       std::string bytes = read_file(dir / "save.db");
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // Overwrites bytes 4096 to 12287 and leaves the first 4096, which hold the SQLite header.
       // The file is still recognised as a database, hence "damaged database" and not "not a
       // database".
       for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
       write_file(dir / "save.db", bytes);
     },
     "damaged database"},
};

void PrintTo(const BrokenFile& file, std::ostream* os) {
  *os << file.behaviour;
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, is_moved_aside_and_a_fresh_store_starts) {
  ScratchDir dir;
  GetParam().make(dir.path());
  const fs::path file = dir.path() / "save.db";
  // Has to be read before opening, because opening moves the file away and puts a new one in its
  // place.
  const std::string original = read_file(file);

  OpenedStore opened = open_file_store(dir.path());
  const auto moved = broken_files(dir.path());
  // Also guards the moved[0] lookups below.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(read_file(moved[0]), original);
  EXPECT_EQ(opened.warning.find('\n'), std::string::npos);
  EXPECT_THAT(opened.warning, HasSubstr(GetParam().reason));
  // The warning must name both the original path and the place the file went to, so that a user
  // can find the old data.
  EXPECT_THAT(opened.warning, HasSubstr(file.string()));
  EXPECT_THAT(opened.warning, HasSubstr(moved[0].string()));

  EXPECT_TRUE(opened.store->entries().empty());
  opened.store->set("FirstRun", 3);
  // Destroying the store writes the value. The reopening on the next line then expects no warning,
  // so the replacement file must be sound.
  opened.store.reset();
  EXPECT_EQ(open_quietly(dir.path())->get("FirstRun"), 3);
}

INSTANTIATE_TEST_SUITE_P(Store, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& param_info) {
                           return test_name(param_info.param.behaviour);
                         });

TEST(FileStore, moving_aside_never_replaces_an_earlier_broken_file) {
  ScratchDir dir;
  write_file(dir.path() / "save.db", "first garbage");
  EXPECT_NE(open_file_store(dir.path()).warning, "");
  // The first open left a fresh save.db behind; this turns it into garbage again for a second
  // move.
  write_file(dir.path() / "save.db", "second garbage");
  EXPECT_NE(open_file_store(dir.path()).warning, "");

  std::vector<std::string> kept;
  for (const auto& path : broken_files(dir.path())) kept.push_back(read_file(path));
  // Sorted by content, so the test does not depend on how the moved files are numbered or named.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST(FileStore, a_file_locked_by_another_process_is_left_alone) {
  ScratchDir dir;
  open_quietly(dir.path())->set("Coins", 1400);
  const fs::path file = dir.path() / "save.db";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // A second connection in this process plays the other program. BEGIN EXCLUSIVE takes the lock at
  // once, without waiting for a first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  try {
    // A lock is not damage, so the store must throw and not move the file aside; its owner is
    // still using it.
    open_file_store(dir.path());
    ADD_FAILURE() << "a locked file was opened";
  } catch (const StoreOpenError& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string()));
  }
  EXPECT_TRUE(broken_files(dir.path()).empty());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The value written before the lock is still there once the lock is gone.
  EXPECT_EQ(open_quietly(dir.path())->get("Coins"), 1400);
}

TEST(FileStore, a_flush_that_cannot_write_keeps_the_changes_pending) {
  ScratchDir dir;
  auto store = open_quietly(dir.path());
  store->set("Coins", 1400);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "save.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // The failure is reported through last_error(), not by throwing, and the pending value stays
  // readable.
  store->flush();
  EXPECT_NE(store->last_error(), "");
  EXPECT_EQ(store->get("Coins"), 1400);
  EXPECT_EQ(store->writes(), 0u) << "a failed flush wrote nothing";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same call succeeds once the lock is released, with no new set(), because the change was
  // kept. Success also clears the error.
  store->flush();
  EXPECT_EQ(store->last_error(), "");
  EXPECT_EQ(open_quietly(dir.path())->get("Coins"), 1400);
  // writes() goes up once per flush that changed the file: 0 after the failure, 1 here, still 1
  // after an empty flush, and 2 after the removal.
  EXPECT_EQ(store->writes(), 1u);
  store->flush();
  EXPECT_EQ(store->writes(), 1u) << "nothing was pending";
  store->remove("Coins");
  store->flush();
  EXPECT_EQ(store->writes(), 2u);
}

TEST(FileStore, an_unusable_folder_is_refused_with_its_path) {
  ScratchDir dir;
  write_file(dir.path() / "plain file", "x");
  // Makes a folder with the very name the store wants for its file.
  fs::create_directories(dir.path() / "folder" / "save.db");
  // Three ways to fail: the path is a file, the path lies below a file, and the folder exists but
  // its save.db is itself a folder.
  const fs::path cases[] = {dir.path() / "plain file", dir.path() / "plain file" / "below",
                            dir.path() / "folder"};
  for (const fs::path& path : cases) {
    try {
      open_file_store(path);
      ADD_FAILURE() << path << " was accepted";
    } catch (const StoreOpenError& error) {
      EXPECT_THAT(error.what(), HasSubstr(path.string()));
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
  // The refusal must not touch the file that stood in the way.
  EXPECT_EQ(read_file(dir.path() / "plain file"), "x");
}

TEST(FileStore, creates_missing_folders) {
  ScratchDir dir;
  // Both levels are missing, so creating just the last folder would not be enough.
  const fs::path nested = dir.path() / "a" / "b";
  open_quietly(nested)->set("x", 1);
  EXPECT_EQ(open_quietly(nested)->get("x"), 1);
}

// ---- Where the store lives ----------------------------------------------------------------------

class Environment {
 public:
  // A null value removes the variable, while an empty string sets it to empty; the cases below
  // need both.
  explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      // Copied into a string before the change, since setenv may invalidate the pointer from
      // getenv. The optional keeps a variable that was unset apart from one that was empty.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // The environment belongs to the whole process, so the old values go back even when an assertion
  // or exception ends the test early.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The flag wins, then GROUNDWORK_HOME, both used as they are. XDG_DATA_HOME gets "/groundwork"
// added, and HOME gets "/.local/share/groundwork". An empty variable counts as unset, and a
// relative XDG_DATA_HOME is passed over, so "relative" falls through to HOME.
TEST(DefaultStoreDir, follows_flag_then_environment) {
  struct Case {
    std::optional<fs::path> flag;
    const char* groundwork_home;
    const char* xdg_data_home;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/flag", "/gw", "/xdg", "/home/u", "/flag"},
      {std::nullopt, "/gw", "/xdg", "/home/u", "/gw"},
      {std::nullopt, "", "/xdg", "/home/u", "/xdg/groundwork"},
      {std::nullopt, nullptr, "relative", "/home/u", "/home/u/.local/share/groundwork"},
      {std::nullopt, nullptr, "", "/home/u", "/home/u/.local/share/groundwork"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts again from the real environment.
    const Environment env({{"GROUNDWORK_HOME", c.groundwork_home},
                           {"XDG_DATA_HOME", c.xdg_data_home},
                           {"HOME", c.home}});
    EXPECT_EQ(default_store_dir(c.flag), fs::path(c.expected));
  }
  const Environment none(
      {{"GROUNDWORK_HOME", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}});
  // With no source left, the call throws instead of falling back to some folder of its own choice.
  EXPECT_THROW(default_store_dir(std::nullopt), StoreOpenError);
}

}  // namespace
}  // namespace gw
