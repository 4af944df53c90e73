/*
 * Keeps recent log lines in a ring of strings and passes each on to an optional sink. `written_`
 * keeps counting past the capacity; its remainder gives the slot.
 */
#include "engine/core/log.h"

namespace gw {

Log::Log() {
  for (std::string& line : ring_) line.reserve(kLineRoom);
}

void Log::write(LogLevel level, std::string_view message) {
  std::string& line = ring_[written_ % kCapacity];
  ++written_;
  line.clear();  // keeps its capacity
  if (level == LogLevel::Warning) line += "warning: ";
  if (level == LogLevel::Error) line += "error: ";
  line += message;
  // The sink gets the prefixed line as a view into the slot, which a later write reuses.
  if (sink_) sink_(level, line);
}

std::vector<std::string> Log::lines() const {
  std::vector<std::string> out;
  std::size_t n = count();
  out.reserve(n);
  // After 4100 lines this runs from 4 to 4099: slots 4 to 4095, then 0 to 3.
  for (std::size_t i = written_ - n; i < written_; ++i) out.push_back(ring_[i % kCapacity]);
  return out;
}

bool Log::contains(std::string_view text) const {
  std::size_t n = count();
  for (std::size_t i = written_ - n; i < written_; ++i)
    if (ring_[i % kCapacity].find(text) != std::string::npos) return true;
  return false;
}

std::string escape_control(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, pass unchanged.
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

Log& log() {
  static Log instance;
  return instance;
}

}  // namespace gw
