/*
 * Turns raw RGB rows into a PNG, in memory or in a file. Both public functions go through
 * encode(), which owns the libpng structs and takes a callable that points the output at a vector
 * or a FILE. write_image() then does the writing under setjmp, and a libpng error lands back there
 * with its message already kept in PngErrors.
 */
#include "app/window/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace gw {

namespace {

// libpng reports errors by longjmp; the message is kept for the caller.
struct PngErrors {
  std::string message;
};

// libpng requires that an error handler not return, so this jumps to the setjmp in write_image().
// The text is copied first, since encode() reads it after the jump.
void on_error(png_structp png, png_const_charp message) {
  if (auto* e = static_cast<PngErrors*>(png_get_error_ptr(png))) e->message = message;
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
void no_flush(png_structp) {}

// Writes the image through `png`, whose output is already set up; false with `errors` filled
// when libpng fails.
bool write_image(png_structp png, png_infop info, const std::uint8_t* rgb, int width, int height,
                 std::vector<png_bytep>& rows) {
  // Zero on the first pass; a later libpng error comes back here with 1, so this has to precede
  // the calls that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // Rows are tightly packed: an image 2 pixels wide has a stride of 6, so row 1 starts at byte 6.
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * stride);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

// Runs `setup` (which sets the output) and writes the image; false with the reason in `error`.
template <class Setup>
bool encode(const std::uint8_t* rgb, int width, int height, std::string& error, Setup&& setup) {
  // Checked before the casts to unsigned types, where -1 would turn into a huge size.
  if (width <= 0 || height <= 0) {
    error = "an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return false;
  }
  PngErrors errors;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, on_error, on_warning);
  if (!png) {
    error = "libpng cannot start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Lives here, outside write_image(), so that a longjmp does not skip its destructor.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  bool ok = info != nullptr;
  if (ok) {
    setup(png);
    ok = write_image(png, info, rgb, width, height, rows);
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) error = errors.message.empty() ? "libpng failed" : errors.message;
  return ok;
}

}  // namespace

std::vector<std::uint8_t> encode_png_rgb(const std::uint8_t* rgb, int width, int height) {
  std::vector<std::uint8_t> out;
  std::string error;
  if (!encode(rgb, width, height, error,
              [&](png_structp png) { png_set_write_fn(png, &out, append, no_flush); }))
    out.clear();
  return out;
}

bool write_png_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                   std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  std::string why;
  if (!encode(rgb, width, height, why, [&](png_structp png) { png_init_io(png, file.get()); })) {
    error = "cannot write \"" + path + "\": " + why;
    return false;
  }
  // Buffered bytes may meet a full disk only here, after libpng has finished without an error.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace gw
