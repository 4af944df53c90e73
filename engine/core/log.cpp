#include "engine/core/log.h"

namespace gw {

void Log::write(LogLevel level, std::string_view message) {
  std::string line;
  if (level == LogLevel::Warning) line = "warning: ";
  if (level == LogLevel::Error) line = "error: ";
  line += message;
  if (sink_) sink_(level, line);
  lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace gw
