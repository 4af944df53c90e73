#pragma once
// SDL's devices as the engine's Input: keys by the names scene files use, the mouse (origin
// bottom-left, in drawable pixels), touches (several at once, small ids), the accelerometer in g.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "app/bindings.h"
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
  // Gives keys to other keys (the player's bindings of a scene): the pressed key of each remap
  // stands for its scene key, and a scene key that was moved away does nothing unless it is
  // itself the pressed key of another remap. nullptr: every key is itself.
  void set_key_remaps(const std::vector<KeyRemap>* remaps);
  // The same, and tells `input` (what the controls legend shows).
  void set_key_remaps(const std::vector<KeyRemap>* remaps, Input& input) {
    set_key_remaps(remaps);
    input.set_key_remaps(remaps);
  }
  // Game pads: every one plugged in is opened (and closed when it goes); the first one pressed or
  // moved is the one in use until it is unplugged.
  int pads_open() const;
  // Applies the cursor the game asks for (lock, visibility, image) when it has changed.
  void apply_cursor(const CursorState& cursor);

 private:
  enum class Slot : std::uint8_t { Free, Held, Ended };  // Ended: free from the next frame on
  int touch_slot(SDL_FingerID finger, bool claim);
  Vec2 to_input(float window_x, float window_y) const;
  void report_key(Key key, bool down, Input& input);
  void report_mouse_button(int button, bool down, Input& input);
  // Without an accelerometer, [ and ] tilt the device left and right (the driving levels' tilt
  // steering).
  void tilt_by_keys(Input& input);
  void handle_pad(const SDL_Event& event, Input& input);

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
  bool pads_ready_ = false;
  std::array<SDL_GameController*, 4> pads_{};
  SDL_JoystickID pad_in_use_ = -1;
  std::array<Vec2, 2> pad_sticks_{};             // SDL's way: y down
  bool tilt_left_ = false, tilt_right_ = false;  // [ and ] held, when there is no accelerometer
};

}  // namespace gw
