#pragma once
// Reads back the PNGs the player writes (8-bit RGB) with libpng, which checks every chunk.
#include <cstdint>
#include <string>
#include <vector>

namespace gw {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top first
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

// False, with `error` saying why, when the bytes are not such a PNG.
bool decode_png_rgb(const std::vector<std::uint8_t>& file, RgbImage& out, std::string& error);
bool read_png_rgb(const std::string& path, RgbImage& out, std::string& error);

}  // namespace gw
