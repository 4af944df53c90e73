#pragma once
// Writes the offline mix to a WAV file: mono, 16-bit, kClipRate samples per second. The header's
// sizes are written when the file is closed.
#include <cstdio>
#include <span>
#include <string>

namespace gw {

class WavFile {
 public:
  // Opens `path` for writing; throws std::runtime_error naming the path when it cannot.
  explicit WavFile(const std::string& path);
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Appends samples (clamped to -1..1).
  void write(std::span<const float> samples);
  // Completes the header and closes; false (with the file left incomplete) on a write error.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  unsigned long samples_ = 0;
  bool failed_ = false;
};

}  // namespace gw
