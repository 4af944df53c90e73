#pragma once
// SDL's devices as the engine's Input: keys by the names scene files use, the mouse (origin
// bottom-left, in drawable pixels), touches (several at once, small ids), the accelerometer in g.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"

namespace gw {

struct SdlKeyName {
  SDL_Scancode scancode;
  const char* name;  // the engine's key name
};
// Every SDL key the player knows, with the engine key it stands for.
const SdlKeyName* sdl_key_names(std::size_t& count);

class SdlInput {
 public:
  explicit SdlInput(SDL_Window* window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The engine key of an SDL key (code 0 when it has none).
  Key key(SDL_Scancode scancode) const;
  // Call once a frame before handing over that frame's events. A key, mouse button or finger that
  // went down and up among the last frame's events is let go now, so that the frame saw it down
  // (a click or a tap shorter than a frame still presses).
  void start_frame_events(Input& input);
  // Reports one event to `input`. Window size changes update the screen size.
  void handle(const SDL_Event& event, Input& input);
  // Reads the window's size again (start-up, resize).
  void refresh_screen(Input& input);
  // Lets go of every key when the window loses the focus (off for scripted runs, whose keys
  // come from the timeline).
  bool release_on_focus_loss = true;
  // Applies the cursor the game asks for (lock, visibility, image) when it has changed.
  void apply_cursor(const CursorState& cursor);

 private:
  enum class Slot : std::uint8_t { Free, Held, Ended };  // Ended: free from the next frame on
  int touch_slot(SDL_FingerID finger, bool claim);
  Vec2 to_input(float window_x, float window_y) const;
  void report_key(Key key, bool down, Input& input);
  void report_mouse_button(int button, bool down, Input& input);

  SDL_Window* window_;
  std::array<Key, SDL_NUM_SCANCODES> keys_{};
  std::array<SDL_FingerID, 10> fingers_{};
  std::array<Slot, 10> slots_{};
  // Went down among this frame's events / released among them after that.
  std::bitset<kKeyCount> keys_down_now_, keys_up_due_;
  std::array<bool, 3> buttons_down_now_{}, buttons_up_due_{};
  Vec2 drawable_{1280, 720};
  Vec2 pixels_per_point_{1, 1};
  SDL_Sensor* accelerometer_ = nullptr;
  int cursor_changes_ = 0;
  bool mouse_seen_ = false;  // a pointer report has come in
  SDL_Cursor* custom_cursor_ = nullptr;
};

}  // namespace gw
