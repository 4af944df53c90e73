/*
 * Holds the game's requests to the device as plain state and passes accepted addresses on to be
 * opened. An address goes through url_allowed first, is then recorded, and last reaches the
 * installed opener; with no opener it is only logged. The desktop handler is started as a separate
 * process that is not waited for. The cursor setters share one change counter, which rises even
 * when a request repeats the present value.
 */
#include "engine/core/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

extern char** environ;

namespace gw {

void Services::set_quality_level(int level) {
  // With three names the range is 0 to 2, so 7 becomes 2 and -1 becomes 0. The list must not be
  // empty, or the upper bound would fall below the lower one.
  quality_level_ = std::clamp(level, 0, static_cast<int>(quality_names_.size()) - 1);
  log().info("quality level " + std::to_string(quality_level_));
}

void Services::set_resolution(int width, int height, bool full_screen) {
  resolution_ = {width, height, full_screen};
  log().info("screen resolution " + std::to_string(width) + "x" + std::to_string(height) +
             (full_screen ? " full screen" : " windowed"));
}

void Services::set_cursor_locked(bool locked) {
  cursor_.locked = locked;
  ++cursor_.changes;
}

void Services::set_cursor_visible(bool visible) {
  cursor_.visible = visible;
  ++cursor_.changes;
}

void Services::set_cursor_image(std::string_view image, Vec2 hotspot, CursorMode mode) {
  cursor_.image.assign(image);
  cursor_.hotspot = hotspot;
  cursor_.mode = mode;
  ++cursor_.changes;
}

static bool starts_with_ci(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only s is lowered, so prefix has to be in lower case already.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool url_allowed(std::string_view url, std::string_view extra_scheme) {
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // Comparing as unsigned keeps UTF-8 bytes from 0x80 up from counting as negative and being
    // refused here.
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string extra = std::string(extra_scheme) + ":";
  for (std::string_view prefix :
       {std::string_view("http://"), std::string_view("https://"), std::string_view(extra)}) {
    if (!prefix.empty() && prefix != ":" && starts_with_ci(url, prefix) &&
        url.size() > prefix.size())
      return true;
  }
  return false;
}

bool Services::open_url(std::string_view url) {
  std::string address(url);
  if (!url_allowed(url, extra_scheme_)) {
    log().warning("open URL refused (only http, https and " + extra_scheme_ +
                  " addresses are opened): \"" + address + "\"");
    return false;
  }
  opened_urls_.push_back(address);
  if (url_opener_) {
    log().info("open URL " + address);
    url_opener_(address);
  } else {
    log().info("open URL " + address + " (headless: not opened)");
  }
  return true;
}

void open_with_default_handler(const std::string& url) {
  // xdg-open returns once it has handed the address on; handlers started earlier are reaped here
  // so that none stays behind as a zombie.
  static std::vector<pid_t> running;
  // waitpid returns 0 only while the child still runs, so finished handlers and failed lookups
  // both leave the list.
  std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    log().warning("open URL: could not start xdg-open for \"" + url + "\"");
    return;
  }
  running.push_back(pid);
}

}  // namespace gw
