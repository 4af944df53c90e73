#pragma once
// The persistent player data: 32-bit integers by case-sensitive string key.
//
// Every store keeps all of its keys in memory. Reads and writes touch only that copy, so a read
// is one ordered-map lookup and a write is visible to every later read at once. A file store
// writes the changes made since the last flush to its SQLite file in one transaction when it is
// flushed, and flushes once more when it is destroyed; anything written after the last flush is
// lost if the process dies.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw {

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // The value under `key`; 0 when the key was never written or was deleted.
  virtual int32_t get(std::string_view key) const = 0;
  virtual bool has(std::string_view key) const = 0;
  // Visible to every later get at once; durable after the next flush.
  virtual void set(std::string_view key, int32_t value) = 0;
  // Deletes one key (nothing happens when it is absent).
  virtual void remove(std::string_view key) = 0;
  // Deletes every key.
  virtual void clear() = 0;
  // Commits every set, remove and clear since the last flush in one transaction. A failure does
  // not throw: the changes stay pending for the next flush and last_error() says what went wrong.
  virtual void flush() = 0;
  // Every present key with its value, sorted by key (byte order).
  virtual std::vector<std::pair<std::string, int32_t>> entries() const = 0;
  // Why the last flush failed; empty when it succeeded (or no flush has run yet).
  virtual const std::string& last_error() const = 0;
  // What the store is, for messages: the quoted path of its file, or "the memory store".
  virtual std::string describe() const = 0;
  // How many flushes have committed changes; a flush with nothing pending, or one that failed,
  // leaves it as it was. Whoever copies the store's file elsewhere copies it when this moves.
  virtual std::uint64_t writes() const = 0;
};

// Keys are UTF-8 text (every key the game writes is). A set whose key is not valid UTF-8 is
// refused: it writes nothing and logs one error line, so that two different byte strings never
// dump under the same name.
bool valid_store_key(std::string_view key);

// A store that lives only as long as the object (tests, runs without a data folder).
std::unique_ptr<SaveStore> make_memory_store();

// The store folder cannot be used: one line naming the path and the reason.
struct StoreOpenError : std::runtime_error {
  using runtime_error::runtime_error;
};

struct OpenedStore {
  std::unique_ptr<SaveStore> store;
  std::string warning;  // one line when the old file had to be moved aside; empty if none
};

// Opens DIR/save.db, creating DIR and the file when they do not exist. A file that is not a
// save store (garbage, not SQLite, a damaged database, another schema, a value outside 32 bits)
// is renamed to save.db.broken-YYYYMMDD-HHMMSS (a numbered suffix is added rather than replacing
// an earlier one) and a fresh store is created in its place; `warning` then says so. Throws
// StoreOpenError when DIR or the file cannot be used at all (not a folder, no permission, the
// file locked by another process), leaving the file where it is.
OpenedStore open_file_store(const std::filesystem::path& dir);

// The store folder: `flag` (--store DIR) when given, else $GROUNDWORK_HOME, else
// $XDG_DATA_HOME/groundwork, else ~/.local/share/groundwork. Empty variables count as unset, and
// a relative $XDG_DATA_HOME is ignored as the XDG rules ask. Throws StoreOpenError when none of
// these gives a folder (no home directory).
std::filesystem::path default_store_dir(const std::optional<std::filesystem::path>& flag);

}  // namespace gw
