#pragma once
// Screenshots as PNG files, written with libpng: 8-bit RGB, rows top first.
#include <cstdint>
#include <string>
#include <vector>

namespace gw {

// The PNG file of an image of `width` x `height` RGB pixels (3 bytes each, rows top first);
// empty when libpng refuses it (a size of 0, for one).
std::vector<std::uint8_t> encode_png_rgb(const std::uint8_t* rgb, int width, int height);
// Writes it to `path`; false (and `error` says why) when the file cannot be written.
bool write_png_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                   std::string& error);

}  // namespace gw
