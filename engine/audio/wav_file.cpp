/*
 * Turns float samples into 16-bit PCM behind a 44-byte header. The constructor writes a header for
 * zero samples to hold its place, write() appends after it and counts, and close() seeks back to
 * put in the real sizes. A failed write throws nothing: it is kept in `failed_` and comes out only
 * as the result of close().
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/audio/audio.h"

namespace gw {

namespace {

// WAV fields are little-endian; shifting gives that order on any host.
void put32(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* at, std::uint16_t v) {
  at[0] = static_cast<unsigned char>(v);
  at[1] = static_cast<unsigned char>(v >> 8);
}

std::array<unsigned char, 44> header(std::uint32_t samples) {
  std::array<unsigned char, 44> h{};
  const std::uint32_t data = samples * 2;
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 3 samples make 6 data bytes, so 42 here.
  put32(h.data() + 4, 36 + data);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  put32(h.data() + 16, 16);
  put16(h.data() + 20, 1);  // PCM
  put16(h.data() + 22, 1);  // mono
  put32(h.data() + 24, kClipRate);
  put32(h.data() + 28, kClipRate * 2);
  put16(h.data() + 32, 2);
  put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  put32(h.data() + 40, data);
  return h;
}

}  // namespace

WavFile::WavFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) throw std::runtime_error("cannot write the sound file \"" + path + "\"");
  const auto h = header(0);
  failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
}

WavFile::~WavFile() {
  close();
}

void WavFile::write(std::span<const float> samples) {
  if (!file_) return;
  std::array<unsigned char, 1024> pcm;
  std::size_t used = 0;
  for (float s : samples) {
    // The cast drops the fraction: 0.5 gives 16383, and -1 gives -32767.
    const auto v = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(pcm.data() + used, static_cast<std::uint16_t>(v));
    used += 2;
    // Two bytes a sample fill the even-sized buffer exactly, at 512 samples.
    if (used == pcm.size()) {
      failed_ |= std::fwrite(pcm.data(), 1, used, file_) != used;
      used = 0;
    }
  }
  if (used > 0) failed_ |= std::fwrite(pcm.data(), 1, used, file_) != used;
  samples_ += samples.size();
}

bool WavFile::close() {
  // A second call, such as the destructor's, only repeats the first result.
  if (!file_) return !failed_;
  const auto h = header(static_cast<std::uint32_t>(samples_));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace gw
