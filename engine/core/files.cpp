/*
 * Judges a path by its file status and size alone, without opening it, and returns the reason for
 * a refusal as text.
 */
#include "engine/core/files.h"

#include <system_error>

namespace gw {

std::string check_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, because status() may set an error for a missing path too, which would then
  // read as "cannot be read".
  if (status.type() == fs::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read: " + ec.message();
  switch (status.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::directory:
      return "is not a regular file (a directory)";
    case fs::file_type::fifo:
      return "is not a regular file (a FIFO)";
    case fs::file_type::character:
    case fs::file_type::block:
      return "is not a regular file (a device)";
    case fs::file_type::socket:
      return "is not a regular file (a socket)";
    default:
      return "is not a regular file";
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return "cannot be read: " + ec.message();
  // A file of exactly the limit passes. The shift turns bytes into whole MB: 64 << 20 prints as
  // 64.
  if (size > max_bytes)
    return "is " + std::to_string(size) + " bytes, more than the limit of " +
           std::to_string(max_bytes >> 20) + " MB";
  return {};
}

}  // namespace gw
