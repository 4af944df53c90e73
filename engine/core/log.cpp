#include "engine/core/log.h"

namespace gw {

void Log::write(LogLevel level, std::string_view message) {
  std::string& line = ring_[written_ % kCapacity];
  ++written_;
  line.clear();  // keeps its capacity
  if (level == LogLevel::Warning) line += "warning: ";
  if (level == LogLevel::Error) line += "error: ";
  line += message;
  if (sink_) sink_(level, line);
}

std::vector<std::string> Log::lines() const {
  std::vector<std::string> out;
  std::size_t n = count();
  out.reserve(n);
  for (std::size_t i = written_ - n; i < written_; ++i) out.push_back(ring_[i % kCapacity]);
  return out;
}

bool Log::contains(std::string_view text) const {
  std::size_t n = count();
  for (std::size_t i = written_ - n; i < written_; ++i)
    if (ring_[i % kCapacity].find(text) != std::string::npos) return true;
  return false;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace gw
