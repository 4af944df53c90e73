/*
 * Reads and edits the save store from the command line. run_store_command first sorts its
 * arguments into the store folder and plain words, then checks the verb, the number of words, the
 * key and the value, and only then opens the store. Wrong use therefore returns 2 without opening
 * the store, while a store that can't be opened or written returns 1. Results go to out and
 * messages to err, so the output of dump stays clean JSON.
 */
#include "app/store_command.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace gw {
namespace {

constexpr std::string_view kUsage =
    "usage: groundwork store [--store DIR] dump | get KEY | set KEY VALUE | reset\n"
    "  dump           print every key and its value as one JSON object, sorted by key\n"
    "  get KEY        print the value of KEY (0 when absent)\n"
    "  set KEY VALUE  store VALUE, a 32-bit integer, under KEY\n"
    "  reset          delete every key\n"
    "  --store DIR    the store folder (default: $GROUNDWORK_HOME, else\n"
    "                 $XDG_DATA_HOME/groundwork, else ~/.local/share/groundwork)\n"
    "  --             ends the options, so that a KEY may start with a dash\n";

constexpr std::string_view kHint = " (see groundwork store --help)";

// One row per command. The word count is checked from this table before the store is opened, so
// the code for a verb may index words without checking again.
struct Verb {
  std::string_view name;
  size_t words;  // arguments after the verb
  std::string_view form;
};
constexpr Verb kVerbs[] = {
    {"dump", 0, "dump"}, {"get", 1, "get KEY"}, {"set", 2, "set KEY VALUE"}, {"reset", 0, "reset"}};

int usage_error(std::ostream& err, std::string_view message) {
  err << "groundwork store: " << escape_control(message) << kHint << '\n';
  return 2;
}

// Decimal digits with an optional leading minus, nothing else, within the 32-bit range.
std::optional<int32_t> parse_value(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // "7x" fails because reading stops early, "+5" because from_chars takes no plus sign, and
  // 2147483648 because it is out of range.
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A JSON string for the key; bytes that are not UTF-8 are shown as U+FFFD.
std::string json_string(const std::string& text) {
  // The replace handler matters: by default dump throws on bytes that are not UTF-8, and one such
  // key would end the whole listing.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

int run_store_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> store_flag;
  // These are views into args, which outlives them, so nothing is copied.
  std::vector<std::string_view> words;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options_done) {
      // Only the first "--" is dropped; after it each word is kept as it is, another "--"
      // included.
      if (arg == "--") {
        options_done = true;
        continue;
      }
      if (arg == "-h" || arg == "--help") {
        out << kUsage;
        return 0;
      }
      if (arg == "--store" || arg.starts_with("--store=")) {
        std::string_view dir;
        if (arg == "--store") {
          if (i + 1 == args.size()) return usage_error(err, "--store needs a folder");
          dir = args[++i];
        } else {
          dir = arg.substr(std::string_view("--store=").size());
        }
        if (dir.empty()) return usage_error(err, "--store needs a folder");
        store_flag = std::filesystem::path(dir);
        continue;
      }
      // Only two dashes make an unknown option. A word such as -5 falls through to the plain
      // words, so "set KEY -5" works without "--".
      if (arg.starts_with("--")) {
        return usage_error(err, "unknown option \"" + std::string(arg) + "\"");
      }
    }
    words.push_back(arg);
  }

  if (words.empty()) return usage_error(err, "missing command: dump, get, set or reset");
  const Verb* verb = nullptr;
  for (const Verb& candidate : kVerbs) {
    if (candidate.name == words[0]) verb = &candidate;
  }
  if (verb == nullptr) return usage_error(err, "unknown command \"" + std::string(words[0]) + "\"");
  // The verb itself is words[0], so it is left out of the count: "set gold 5" has three words and
  // two arguments.
  if (words.size() - 1 != verb->words) {
    return usage_error(err, "expected \"" + std::string(verb->form) + "\"");
  }
  if (words.size() > 1 && !valid_store_key(words[1])) {
    return usage_error(err, std::string(verb->name) + ": KEY \"" + std::string(words[1]) +
                                "\" is not valid UTF-8 (keys are text)");
  }
  std::optional<int32_t> value;
  if (verb->name == "set") {
    value = parse_value(words[2]);
    if (!value) {
      return usage_error(err, "set: VALUE \"" + std::string(words[2]) +
                                  "\" is not a 32-bit integer (-2147483648 to 2147483647)");
    }
  }

  OpenedStore opened;
  try {
    opened = open_file_store(default_store_dir(store_flag));
  } catch (const StoreOpenError& error) {
    err << "groundwork store: " << error.what() << '\n';
    return 1;
  }
  if (!opened.warning.empty()) err << "groundwork store: warning: " << opened.warning << '\n';
  SaveStore& store = *opened.store;

  if (verb->name == "dump") {
    out << '{';
    // Empty before the first entry and a comma after it, which gives {"a": 1, "b": 2}, and {} for
    // an empty store.
    const char* separator = "";
    for (const auto& [key, stored] : store.entries()) {
      out << separator << json_string(key) << ": " << stored;
      separator = ", ";
    }
    out << "}\n";
    return 0;
  }
  if (verb->name == "get") {
    out << store.get(words[1]) << '\n';
    return 0;
  }
  if (verb->name == "set") {
    store.set(words[1], *value);
  } else {
    // Only reset can get here, since dump and get have returned. A verb added to the table needs
    // its own branch before this one, or it would delete every key.
    store.clear();
  }
  store.flush();
  // A failed write shows up in last_error after the flush, so this check is what makes the exit
  // code tell whether the change was stored.
  if (!store.last_error().empty()) {
    err << "groundwork store: could not write the store: " << store.last_error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace gw
