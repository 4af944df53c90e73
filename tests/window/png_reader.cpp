/*
 * Decodes a PNG from memory, or from a file read whole first, into tightly packed RGB rows through
 * libpng's simplified API.
 */
#include "png_reader.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace gw {

bool decode_png_rgb(const std::vector<std::uint8_t>& f, RgbImage& out, std::string& error) {
  // libpng checks the signature, every chunk's CRC and the image data.
  png_image image{};
  // libpng refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, f.data(), f.size()))
    return error = std::string("not a PNG: ") + image.message, false;
  // Grey, palette, alpha and 16-bit files are turned away, not converted.
  if (image.format != PNG_FORMAT_RGB) {
    // The read was begun but will not be finished, so its state must be freed here;
    // png_image_finish_read frees it itself.
    png_image_free(&image);
    return error = "not 8-bit RGB", false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // Three bytes a pixel: 37 x 5 gives 555.
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
    return error = std::string("the image data is bad: ") + image.message, false;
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
