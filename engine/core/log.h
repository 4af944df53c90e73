#pragma once
// The engine log. Components write debug messages here; `groundwork run` prints them and tests
// capture them.
//
// The capture keeps the last kCapacity lines in a ring of reused strings, so a message written
// every frame (a held key that logs) neither grows memory nor allocates once its slot has room.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static constexpr std::size_t kCapacity = 4096;
  // Room every slot of the ring has from the start, so that even the first round of lines (a
  // body put back every few seconds) allocates nothing; a longer line grows its slot once.
  static constexpr std::size_t kLineRoom = 160;
  using Sink = std::function<void(LogLevel, std::string_view)>;

  Log();

  void info(std::string_view message) { write(LogLevel::Info, message); }
  void warning(std::string_view message) { write(LogLevel::Warning, message); }
  void error(std::string_view message) { write(LogLevel::Error, message); }
  void write(LogLevel level, std::string_view message);

  // Where lines go besides the capture (none by default).
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // The captured lines, oldest first (info lines as they are, others prefixed "warning: " or
  // "error: "); at most kCapacity of them.
  std::vector<std::string> lines() const;
  bool contains(std::string_view text) const;
  std::size_t count() const { return written_ < kCapacity ? written_ : kCapacity; }
  void clear() { written_ = 0; }

 private:
  Sink sink_;
  std::array<std::string, kCapacity> ring_;
  std::size_t written_ = 0;  // lines written since the last clear
};

// The process-wide log that engine and game code write to.
Log& log();

// `text` with control characters written as escapes (\n, \t, \r, \0, \x1b), so
// that a name from outside (a command-line word, a timeline line) keeps its message on one line
// and a NUL byte cannot cut it short.
std::string escape_control(std::string_view text);

}  // namespace gw
