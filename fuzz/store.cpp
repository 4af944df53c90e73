// The save store's keys and values: a program of sets, removes, clears and flushes, run on the
// memory store, on a file store and on a plain map; all three must agree, and the file store must
// read back what it flushed.
//
// Input: a list of operations, each a byte (the kind), then for set and remove a key (a length
// byte and that many bytes) and for set a 4-byte value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace {

namespace fs = std::filesystem;

fs::path store_dir() {
  static const fs::path dir =
      fs::temp_directory_path() / ("gw-fuzz-store-" + std::to_string(::getpid()));
  return dir;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void check_same(const gw::SaveStore& store, const std::map<std::string, std::int32_t>& model) {
  const auto entries = store.entries();
  check(entries.size() == model.size());
  auto it = model.begin();
  for (const auto& [key, value] : entries) {
    check(key == it->first && value == it->second);
    check(store.get(key) == value && store.has(key));
    ++it;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<gw::SaveStore> file;
  static std::map<std::string, std::int32_t> on_disk;  // what `file` holds after its last flush
  static int runs = 0;
  if (!file) {
    fs::remove_all(store_dir());
    file = gw::open_file_store(store_dir()).store;
    on_disk.clear();
  }
  auto memory = gw::make_memory_store();
  // Both start from what the file holds.
  std::map<std::string, std::int32_t> model = on_disk;
  for (const auto& [key, value] : model) memory->set(key, value);
  memory->flush();

  std::size_t i = 0;
  auto take = [&](std::size_t n) {
    const std::size_t k = std::min(n, size - i);
    std::string out(reinterpret_cast<const char*>(data) + i, k);
    i += k;
    return out;
  };
  while (i < size) {
    const std::uint8_t op = data[i++] % 5;
    if (op == 0 || op == 1) {
      const std::size_t length = i < size ? data[i++] % 24 : 0;
      const std::string key = take(length);
      if (op == 0) {
        std::int32_t value = 0;
        const std::string bytes = take(4);
        std::memcpy(&value, bytes.data(), bytes.size());
        memory->set(key, value);
        file->set(key, value);
        if (gw::valid_store_key(key)) model[key] = value;
      } else {
        memory->remove(key);
        file->remove(key);
        model.erase(key);
      }
    } else if (op == 2) {
      memory->clear();
      file->clear();
      model.clear();
    } else if (op == 3) {
      memory->flush();
      file->flush();
      check(file->last_error().empty());
      on_disk = model;
    } else {
      const std::string key = take(i < size ? data[i] % 24 : 0);
      const auto it = model.find(key);
      check(memory->get(key) == (it == model.end() ? 0 : it->second));
    }
    check_same(*memory, model);
    check_same(*file, model);
  }
  file->flush();
  check(file->last_error().empty());
  on_disk = model;
  // Now and then the file is closed and opened again: it holds exactly what was flushed.
  if (++runs % 64 == 0) {
    file.reset();
    file = gw::open_file_store(store_dir()).store;
    check_same(*file, on_disk);
  }
  gw::log().clear();
  return 0;
}
