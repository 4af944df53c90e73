#include "png_reader.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace gw {

namespace {
std::uint32_t u32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
}  // namespace

bool decode_png_rgb(const std::vector<std::uint8_t>& f, RgbImage& out, std::string& error) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || std::memcmp(f.data(), kSignature, 8) != 0)
    return error = "no PNG signature", false;
  std::vector<std::uint8_t> packed;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= f.size() && !ended;) {
    const std::uint32_t size = u32(&f[at]);
    if (at + 12 + size > f.size()) return error = "a chunk runs past the end", false;
    const std::uint8_t* type = &f[at + 4];
    const std::uint8_t* data = &f[at + 8];
    if (crc32(0, type, size + 4) != u32(data + size))
      return error = "a chunk's CRC is wrong", false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      out.width = static_cast<int>(u32(data));
      out.height = static_cast<int>(u32(data + 4));
      if (data[8] != 8 || data[9] != 2 || data[12] != 0)
        return error = "not 8-bit RGB without interlace", false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      packed.insert(packed.end(), data, data + size);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += 12 + size;
  }
  if (!ended || out.width <= 0 || out.height <= 0) return error = "no IHDR or IEND", false;
  const std::size_t row = static_cast<std::size_t>(out.width) * 3;
  std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(out.height));
  uLongf raw_size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size())
    return error = "the image data does not inflate to its size", false;
  out.rgb.clear();
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* r = &raw[static_cast<std::size_t>(y) * (row + 1)];
    if (r[0] != 0) return error = "a row filter other than none", false;
    out.rgb.insert(out.rgb.end(), r + 1, r + 1 + row);
  }
  return true;
}

bool read_png_rgb(const std::string& path, RgbImage& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot read " + path, false;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return decode_png_rgb(bytes, out, error);
}

}  // namespace gw
