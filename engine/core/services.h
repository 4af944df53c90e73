#pragma once
// Device services the game asks of the platform: quitting, the graphics quality level, the
// screen resolution and opening an address with the device's default handler.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/build_settings.h"
#include "engine/core/math.h"

namespace gw {

struct Resolution {
  int width = 0;   // pixels
  int height = 0;  // pixels
  bool full_screen = false;
};

// How a custom cursor image is drawn: by the system's cursor or by the game itself.
enum class CursorMode { Auto, ForceSoftware };

// The mouse cursor as the game asks for it. Headless runs only record it; the window applies it
// after each frame (a locked cursor is hidden and reports relative motion).
struct CursorState {
  bool locked = false;  // held in the window; the pointer reports motion only
  bool visible = true;  // drawn while not locked
  std::string image;    // a generated picture name; "" the default cursor
  Vec2 hotspot{0, 0};   // pixels from the image's top-left corner
  CursorMode mode = CursorMode::Auto;
  int changes = 0;  // counts every request, so that a device sees a new one
};

class Services {
 public:
  // Quitting: the frame loop stops after the current frame.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Graphics quality: an index into quality_names().
  int quality_level() const { return quality_level_; }
  void set_quality_level(int level);
  const std::vector<std::string>& quality_names() const { return quality_names_; }

  // The screen: the last requested resolution and the list a device offers.
  void set_resolution(int width, int height, bool full_screen);
  const Resolution& resolution() const { return resolution_; }
  const std::vector<Resolution>& resolutions() const { return resolutions_; }

  // Opens an address with the device's default handler. Only http, https and the configured
  // store scheme are opened; anything else is refused and logged. Returns whether it was handed
  // on. Headless runs log the request and open nothing.
  bool open_url(std::string_view url);
  // How an accepted address is opened (the window build sets one; none means log only).
  void set_url_opener(std::function<void(const std::string&)> opener) {
    url_opener_ = std::move(opener);
  }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // The schemes that open_url accepts besides http and https ("market" by default).
  void set_extra_url_scheme(std::string scheme) { extra_scheme_ = std::move(scheme); }

  // The mouse cursor: lock state, visibility and image (with its hotspot and mode).
  void set_cursor_locked(bool locked);
  void set_cursor_visible(bool visible);
  void set_cursor_image(std::string_view image, Vec2 hotspot, CursorMode mode);
  const CursorState& cursor() const { return cursor_; }

  // Outside addresses and identifiers, read from assets/build_settings.json at start.
  BuildSettings& build_settings() { return build_settings_; }
  const BuildSettings& build_settings() const { return build_settings_; }

 private:
  bool quit_requested_ = false;
  int quality_level_ = 2;
  std::vector<std::string> quality_names_{"Low", "Medium", "High"};
  Resolution resolution_{1280, 720, false};
  std::vector<Resolution> resolutions_{{854, 480, true}, {1280, 720, true}, {1920, 1080, true}};
  std::function<void(const std::string&)> url_opener_;
  std::vector<std::string> opened_urls_;
  std::string extra_scheme_ = "market";
  BuildSettings build_settings_;
  CursorState cursor_;
};

// True when `url` is an address that may be opened: http://, https:// or `extra_scheme`:,
// followed by at least one character and no control characters or spaces.
bool url_allowed(std::string_view url, std::string_view extra_scheme);

// Hands `url` to the desktop's default handler (xdg-open) as one argument, without a shell.
void open_with_default_handler(const std::string& url);

}  // namespace gw
