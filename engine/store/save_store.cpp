#include "engine/store/save_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <system_error>

#include "engine/core/log.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours ("GWsv"), so that another program's SQLite database is never taken for a
// save file. The schema version is kept in user_version.
constexpr int32_t kApplicationId = 0x47577376;
constexpr int kSchemaVersion = 1;
// How long an open or a flush waits for another process that holds the file (milliseconds).
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1196913526;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1196913526);

// One key as the store holds it between flushes.
struct Entry {
  int32_t value = 0;
  bool present = false;  // false: deleted since the last flush, kept so the flush deletes the row
  bool dirty = false;    // written since the last flush
};
using EntryMap = std::map<std::string, Entry, std::less<>>;

// The key map and the bookkeeping of what changed since the last flush. The backing storage
// commits those changes; the memory store has none.
class KeyedStore : public SaveStore {
 public:
  explicit KeyedStore(EntryMap entries = {}) : entries_(std::move(entries)) {}

  int32_t get(std::string_view key) const override {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? it->second.value : 0;
  }

  bool has(std::string_view key) const override {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.present;
  }

  void set(std::string_view key, int32_t value) override {
    if (!valid_store_key(key)) {
      log().error("save store: refused a key that is not valid UTF-8: \"" + escape_control(key) +
                  "\"");
      return;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    // An unchanged value needs no write: the file holds it already, or it is pending.
    if (entry.present && entry.value == value) return;
    entry = Entry{value, true, true};
    pending_ = true;
  }

  void remove(std::string_view key) override {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    it->second.present = false;
    it->second.dirty = true;
    pending_ = true;
  }

  void clear() override {
    // Rows are deleted all at once by the flush; keys written after this are dirty again.
    for (auto& [key, entry] : entries_) entry = Entry{};
    cleared_ = true;
    pending_ = true;
  }

  void flush() override {
    if (!pending_) {
      error_.clear();
      return;
    }
    if (!commit(entries_, cleared_, error_)) {
      log().warning("save store: flush failed, the changes stay pending: " + error_);
      return;
    }
    error_.clear();
    ++writes_;
    std::erase_if(entries_, [](const auto& item) { return !item.second.present; });
    for (auto& [key, entry] : entries_) entry.dirty = false;
    cleared_ = false;
    pending_ = false;
  }

  std::vector<std::pair<std::string, int32_t>> entries() const override {
    std::vector<std::pair<std::string, int32_t>> result;
    for (const auto& [key, entry] : entries_) {
      if (entry.present) result.emplace_back(key, entry.value);
    }
    return result;
  }

  const std::string& last_error() const override { return error_; }
  std::uint64_t writes() const override { return writes_; }

 protected:
  // Writes the dirty entries (and, first, deletes every row when `cleared`) in one transaction.
  // Returns false with `error` set when nothing was committed.
  virtual bool commit(const EntryMap& entries, bool cleared, std::string& error) = 0;

 private:
  EntryMap entries_;
  bool cleared_ = false;  // clear() was called since the last flush
  bool pending_ = false;  // anything changed since the last flush
  std::uint64_t writes_ = 0;
  std::string error_;
};

class MemoryStore final : public KeyedStore {
 public:
  std::string describe() const override { return "the memory store"; }

 protected:
  bool commit(const EntryMap&, bool, std::string&) override { return true; }
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

// Runs a statement that returns no rows, then makes it ready for the next use.
bool run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

void bind_key(sqlite3_stmt* statement, const std::string& key) {
  // The map keeps the key alive until the statement is reset.
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

class FileStore final : public KeyedStore {
 public:
  FileStore(std::string path, Db db, EntryMap entries, Statement begin, Statement commit_all,
            Statement rollback, Statement upsert, Statement erase, Statement erase_all)
      : KeyedStore(std::move(entries)),
        path_(std::move(path)),
        db_(std::move(db)),
        begin_(std::move(begin)),
        commit_(std::move(commit_all)),
        rollback_(std::move(rollback)),
        upsert_(std::move(upsert)),
        erase_(std::move(erase)),
        erase_all_(std::move(erase_all)) {}

  ~FileStore() override { flush(); }

  std::string describe() const override { return "\"" + path_ + "\""; }

 protected:
  bool commit(const EntryMap& entries, bool cleared, std::string& error) override {
    if (!run(begin_.get())) return fail(error);
    if (cleared && !run(erase_all_.get())) return fail(error);
    for (const auto& [key, entry] : entries) {
      if (!entry.dirty) continue;
      if (entry.present) {
        bind_key(upsert_.get(), key);
        sqlite3_bind_int(upsert_.get(), 2, entry.value);
        if (!run(upsert_.get())) return fail(error);
      } else if (!cleared) {
        bind_key(erase_.get(), key);
        if (!run(erase_.get())) return fail(error);
      }
    }
    if (!run(commit_.get())) return fail(error);
    return true;
  }

 private:
  // Records the reason and undoes the open transaction, if any.
  bool fail(std::string& error) {
    error = sqlite3_errmsg(db_.get());
    if (!sqlite3_get_autocommit(db_.get())) run(rollback_.get());
    return false;
  }

  std::string path_;
  Db db_;  // declared first so that it is closed after the statements are finalized
  Statement begin_, commit_, rollback_, upsert_, erase_, erase_all_;
};

// SQLite's integrity report as one line: its lines joined by "; ", without the header line.
std::string one_line(std::string_view report) {
  constexpr std::string_view kHeader = "*** in database main ***\n";
  if (report.starts_with(kHeader)) report.remove_prefix(kHeader.size());
  std::string line;
  for (const char c : report) {
    if (c == '\n') {
      line += "; ";
    } else if (c != '\r') {
      line += c;
    }
  }
  return line;
}

// What came of one attempt to open the file.
struct Attempt {
  std::unique_ptr<SaveStore> store;  // set when the file is usable
  bool broken = false;               // the file is not a save store and may be moved aside
  std::string reason;                // why there is no store
};

Attempt unusable(std::string reason) {
  return Attempt{nullptr, false, std::move(reason)};
}
Attempt broken(std::string reason) {
  return Attempt{nullptr, true, std::move(reason)};
}

// A failed SQLite call: damaged or foreign content means the file is broken; anything else
// (locked, no permission, I/O) leaves the file alone.
Attempt failed(sqlite3* db, int rc) {
  std::string reason = sqlite3_errmsg(db);
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? broken(std::move(reason))
                                                               : unusable(std::move(reason));
}

// Reads one integer from a pragma such as "PRAGMA user_version".
bool read_pragma(sqlite3* db, const char* sql, int64_t& value, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(raw);
  if (rc != SQLITE_ROW) return false;
  value = sqlite3_column_int64(raw, 0);
  rc = SQLITE_OK;
  return true;
}

Attempt read_entries(sqlite3* db, EntryMap& entries) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM save", -1, &raw, nullptr);
  const Statement statement(raw);
  if (rc != SQLITE_OK) {
    const int primary = rc & 0xff;
    // A missing table or column is another schema, not a locked file.
    if (primary == SQLITE_ERROR) return broken(std::string("wrong schema: ") + sqlite3_errmsg(db));
    return failed(db, rc);
  }
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const int key_type = sqlite3_column_type(raw, 0);
    if (key_type != SQLITE_TEXT) return broken("a key that is not text");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    std::string key(text, static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    if (sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
      return broken("key \"" + one_line(key) + "\" holds a value that is not an integer");
    }
    const int64_t value = sqlite3_column_int64(raw, 1);
    if (value < INT32_MIN || value > INT32_MAX) {
      return broken("key \"" + one_line(key) + "\" holds " + std::to_string(value) +
                    ", outside the 32-bit range");
    }
    if (!entries.emplace(std::move(key), Entry{static_cast<int32_t>(value), true, false}).second) {
      return broken("a key is stored twice");
    }
  }
  if (rc != SQLITE_DONE) return failed(db, rc);
  return {};
}

// Opens the file and checks that it is a save store (creating the schema in an empty file).
Attempt try_open(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return failed(raw, rc);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // A full sync at each commit: a flushed transaction survives the process being killed and the
  // machine losing power.
  if ((rc = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
      SQLITE_OK) {
    return failed(raw, rc);
  }

  {
    sqlite3_stmt* check_raw = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check(1)", -1, &check_raw, nullptr);
    const Statement check(check_raw);
    if (rc != SQLITE_OK) return failed(raw, rc);
    rc = sqlite3_step(check_raw);
    if (rc != SQLITE_ROW) return failed(raw, rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check_raw, 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      return broken("damaged database: " + one_line(verdict ? verdict : "no verdict"));
    }
  }

  int64_t application_id = 0;
  int64_t version = 0;
  int64_t objects = 0;
  if (!read_pragma(raw, "PRAGMA application_id", application_id, rc) ||
      !read_pragma(raw, "PRAGMA user_version", version, rc) ||
      !read_pragma(raw, "SELECT count(*) FROM sqlite_schema", objects, rc)) {
    return failed(raw, rc);
  }

  // SQLite falls back to reading when the file may not be written; flushes would then fail.
  if (sqlite3_db_readonly(raw, "main") == 1) return unusable("the file is read-only");

  EntryMap entries;
  if (application_id == 0 && version == 0 && objects == 0) {
    // A new (or empty) file: the schema is created in one transaction.
    rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Attempt result = failed(raw, rc);
      sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
      return result;
    }
  } else if (application_id != kApplicationId) {
    return broken("an SQLite database of another program");
  } else if (version != kSchemaVersion) {
    return broken("schema version " + std::to_string(version) + ", expected " +
                  std::to_string(kSchemaVersion));
  } else if (Attempt read = read_entries(raw, entries); !read.reason.empty()) {
    return read;
  }

  Statement begin = prepare(raw, "BEGIN IMMEDIATE");
  Statement commit = prepare(raw, "COMMIT");
  Statement rollback = prepare(raw, "ROLLBACK");
  Statement upsert = prepare(raw,
                             "INSERT INTO save (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  Statement erase = prepare(raw, "DELETE FROM save WHERE key = ?1");
  Statement erase_all = prepare(raw, "DELETE FROM save");
  if (!begin || !commit || !rollback || !upsert || !erase || !erase_all) {
    return unusable(sqlite3_errmsg(raw));
  }
  return Attempt{
      std::make_unique<FileStore>(file.string(), std::move(db), std::move(entries),
                                  std::move(begin), std::move(commit), std::move(rollback),
                                  std::move(upsert), std::move(erase), std::move(erase_all)),
      false,
      {}};
}

std::string quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool path_exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames the broken file (and any journal SQLite left beside it) to a name not yet taken.
// Returns the new name of the file.
fs::path move_aside(const fs::path& file) {
  const std::string stem = file.string() + ".broken-" + timestamp_now();
  fs::path target = stem;
  for (int n = 2; path_exists(target); ++n) target = stem + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    throw StoreOpenError("save store " + quoted(file) + " is not a save file and could not be " +
                         "moved aside to " + quoted(target) + ": " + ec.message());
  }
  // A leftover journal would otherwise be replayed into the fresh file.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (!path_exists(side)) continue;
    fs::rename(side, target.string() + suffix, ec);
    if (ec) {
      throw StoreOpenError("save store " + quoted(file) + ": could not move aside " + quoted(side) +
                           ": " + ec.message());
    }
  }
  return target;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

bool valid_store_key(std::string_view key) {
  std::size_t i = 0;
  while (i < key.size()) {
    const auto lead = static_cast<unsigned char>(key[i]);
    std::size_t more = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      more = 1;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (more > key.size() - i - 1) return false;  // cut short
    for (std::size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(key[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

std::unique_ptr<SaveStore> make_memory_store() {
  return std::make_unique<MemoryStore>();
}

OpenedStore open_file_store(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    throw StoreOpenError("save store folder " + quoted(dir) +
                         ": cannot create it: " + ec.message());
  }
  if (!fs::is_directory(dir, ec)) {
    throw StoreOpenError("save store folder " + quoted(dir) + ": exists but is not a folder");
  }
  const fs::path file = dir / "save.db";
  if (path_exists(file) && !fs::is_regular_file(file, ec)) {
    throw StoreOpenError("save store " + quoted(file) + ": exists but is not a file");
  }

  Attempt first = try_open(file);
  if (first.store) return OpenedStore{std::move(first.store), {}};
  if (!first.broken) {
    throw StoreOpenError("save store " + quoted(file) + ": cannot open it: " + first.reason);
  }

  const fs::path moved = move_aside(file);
  Attempt fresh = try_open(file);
  if (!fresh.store) {
    throw StoreOpenError("save store " + quoted(file) + ": cannot create it: " + fresh.reason);
  }
  return OpenedStore{std::move(fresh.store), "save store " + quoted(file) + " could not be read (" +
                                                 first.reason + "); moved it to " + quoted(moved) +
                                                 " and started a fresh store"};
}

fs::path default_store_dir(const std::optional<fs::path>& flag) {
  if (flag) return *flag;
  if (const std::string home = env("GROUNDWORK_HOME"); !home.empty()) return home;
  if (const fs::path data = env("XDG_DATA_HOME"); data.is_absolute()) return data / "groundwork";
  if (const std::string home = env("HOME"); !home.empty()) {
    return fs::path(home) / ".local" / "share" / "groundwork";
  }
  throw StoreOpenError(
      "no folder for the save store: pass --store DIR or set GROUNDWORK_HOME or HOME");
}

}  // namespace gw
