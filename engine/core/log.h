#pragma once
// The engine log. Components write debug messages here; `groundwork run` prints them and tests
// capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void info(std::string_view message) { write(LogLevel::Info, message); }
  void warning(std::string_view message) { write(LogLevel::Warning, message); }
  void error(std::string_view message) { write(LogLevel::Error, message); }
  void write(LogLevel level, std::string_view message);

  // Where lines go besides the capture buffer (none by default).
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // Every line written so far (info lines as they are, others prefixed "warning: "/"error: ").
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  Sink sink_;
  std::vector<std::string> lines_;
};

// The process-wide log that engine and game code write to.
Log& log();

}  // namespace gw
