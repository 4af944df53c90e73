#pragma once
// Files read whole from outside (scene files, timelines): checked before the first byte is read,
// so that a directory, a FIFO, a device such as /dev/zero or a huge file is refused at once
// instead of blocking or filling memory.
#include <cstdint>
#include <filesystem>
#include <string>

namespace gw {

// Far beyond any real scene or timeline.
inline constexpr std::uintmax_t kMaxInputFileBytes = 64u << 20;

// Empty when `path` is a regular file (after following links) of at most `max_bytes`; else the
// reason, without the path: "does not exist", "is not a regular file (a directory)", ...
std::string check_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

}  // namespace gw
