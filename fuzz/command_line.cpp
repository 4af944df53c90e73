// The command line: any words (the input split at NUL bytes) run, or are refused with a message
// and a non-zero status. The store and the data folder live in a temporary folder; runs that ask
// for more than a few seconds of game time are skipped, as they only take long, and so are
// --store options (the store stays in the temporary folder).
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/core/log.h"

namespace {

std::stringstream& sink() {
  static std::stringstream s;
  return s;
}

// A word after `option` that reads as a number above `most`.
bool asks_for_more(const std::vector<std::string>& args, const char* option, double most) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != option) continue;
    double v = 0;
    const std::string& s = args[i + 1];
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || !(v <= most)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto home =
      std::filesystem::temp_directory_path() / ("gw-fuzz-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  ::setenv("GROUNDWORK_HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  // What the commands print is not looked at.
  std::cout.rdbuf(sink().rdbuf());
  std::cerr.rdbuf(sink().rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  for (const auto& a : args)
    if (a.rfind("--store", 0) == 0) return 0;  // the store stays in the temporary folder
  if (asks_for_more(args, "--seconds", 2) || asks_for_more(args, "--frames", 120) ||
      asks_for_more(args, "--fps", 120))
    return 0;
  const int status = gw::run_cli(args);
  if (status < 0 || status > 2) std::abort();
  gw::log().set_sink(nullptr);
  gw::log().clear();
  sink().str("");
  sink().clear();
  return 0;
}
