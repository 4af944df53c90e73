/*
 * Turns SDL events into calls on the engine's Input, with positions in drawable pixels, y up, and
 * scancodes looked up in the keys_ table. Each frame start_frame_events() comes first, then
 * handle() for that frame's events; releases that handle() holds back are delivered by the next
 * start_frame_events(), so a short press lasts a frame. Positions depend on the sizes
 * refresh_screen() stores. Pads, touches and tilt keep state between events, as SDL reports them
 * piece by piece.
 */
#include "app/window/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace gw {

namespace {

// Scancodes name physical positions, so "A" is the same place on any keyboard layout. A scancode
// missing here keeps key code 0, and report_key() drops it.
constexpr SdlKeyName kNames[] = {
    {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_B, "B"},
    {SDL_SCANCODE_C, "C"},
    {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_E, "E"},
    {SDL_SCANCODE_F, "F"},
    {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"},
    {SDL_SCANCODE_I, "I"},
    {SDL_SCANCODE_J, "J"},
    {SDL_SCANCODE_K, "K"},
    {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_M, "M"},
    {SDL_SCANCODE_N, "N"},
    {SDL_SCANCODE_O, "O"},
    {SDL_SCANCODE_P, "P"},
    {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_R, "R"},
    {SDL_SCANCODE_S, "S"},
    {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_U, "U"},
    {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_W, "W"},
    {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_Y, "Y"},
    {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_0, "Alpha0"},
    {SDL_SCANCODE_1, "Alpha1"},
    {SDL_SCANCODE_2, "Alpha2"},
    {SDL_SCANCODE_3, "Alpha3"},
    {SDL_SCANCODE_4, "Alpha4"},
    {SDL_SCANCODE_5, "Alpha5"},
    {SDL_SCANCODE_6, "Alpha6"},
    {SDL_SCANCODE_7, "Alpha7"},
    {SDL_SCANCODE_8, "Alpha8"},
    {SDL_SCANCODE_9, "Alpha9"},
    {SDL_SCANCODE_KP_0, "Keypad0"},
    {SDL_SCANCODE_KP_1, "Keypad1"},
    {SDL_SCANCODE_KP_2, "Keypad2"},
    {SDL_SCANCODE_KP_3, "Keypad3"},
    {SDL_SCANCODE_KP_4, "Keypad4"},
    {SDL_SCANCODE_KP_5, "Keypad5"},
    {SDL_SCANCODE_KP_6, "Keypad6"},
    {SDL_SCANCODE_KP_7, "Keypad7"},
    {SDL_SCANCODE_KP_8, "Keypad8"},
    {SDL_SCANCODE_KP_9, "Keypad9"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_UP, "UpArrow"},
    {SDL_SCANCODE_DOWN, "DownArrow"},
    {SDL_SCANCODE_LEFT, "LeftArrow"},
    {SDL_SCANCODE_RIGHT, "RightArrow"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_RETURN, "Return"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"},
    {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_LCTRL, "LeftControl"},
    {SDL_SCANCODE_RCTRL, "RightControl"},
    {SDL_SCANCODE_LALT, "LeftAlt"},
    {SDL_SCANCODE_RALT, "RightAlt"},
    {SDL_SCANCODE_LGUI, "LeftCommand"},
    {SDL_SCANCODE_RGUI, "RightCommand"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_KP_PLUS, "KeypadPlus"},
    {SDL_SCANCODE_KP_MINUS, "KeypadMinus"},
    {SDL_SCANCODE_KP_MULTIPLY, "KeypadMultiply"},
    {SDL_SCANCODE_KP_DIVIDE, "KeypadDivide"},
    {SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
    {SDL_SCANCODE_KP_PERIOD, "KeypadPeriod"},
    {SDL_SCANCODE_KP_EQUALS, "KeypadEquals"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "BackQuote"},
    {SDL_SCANCODE_LEFTBRACKET, "LeftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "RightBracket"},
};

// The engine's mouse buttons: 0 left, 1 right, 2 middle.
int engine_button(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

constexpr float kStandardGravity = 9.80665f;
constexpr float kPadWakeUp = 0.3f;  // an axis moved this far picks its pad as the one in use

}  // namespace

const SdlKeyName* sdl_key_names(std::size_t& count) {
  count = std::size(kNames);
  return kNames;
}

// Fills the key table with every key as itself, which set_key_remaps() may later replace, then
// opens the devices. Neither sensors nor pads are required: without them accelerometer_ stays null
// and pads_ready_ false.
SdlInput::SdlInput(SDL_Window* window) : window_(window) {
  for (const SdlKeyName& k : kNames)
    if (auto key = key_from_name(k.name)) keys_[k.scancode] = *key;
  // Touches are taken as touches, not also as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) break;
      }
  }
  // Pads already plugged in arrive as "added" events, as later ones do.
  pads_ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInput::~SdlInput() {
  for (SDL_GameController*& p : pads_)
    if (p) SDL_GameControllerClose(p);
  // Quit only if the constructor started it, as SDL counts the starts of a subsystem; the pads are
  // closed while it is still up.
  if (pads_ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (custom_cursor_) SDL_FreeCursor(custom_cursor_);
}

void SdlInput::apply_cursor(const CursorState& cursor) {
  // The counter stands for the whole state, so an unchanged one costs no SDL calls. It starts at 0
  // here, so a state whose count is still 0 is not applied.
  if (cursor.changes == cursor_changes_) return;
  cursor_changes_ = cursor.changes;
  SDL_SetRelativeMouseMode(cursor.locked ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(cursor.visible && !cursor.locked ? SDL_ENABLE : SDL_DISABLE);
  // There are no cursor pictures among the assets: a named image shows the system's hand.
  if (cursor.image.empty()) {
    SDL_SetCursor(SDL_GetDefaultCursor());
  } else {
    if (!custom_cursor_) custom_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (custom_cursor_) SDL_SetCursor(custom_cursor_);
  }
}

// Rebuilds the whole table from the names, so earlier remaps leave no trace. With one remap of
// pressed J to scene Space, the J key gives Space and the Space key gives nothing.
void SdlInput::set_key_remaps(const std::vector<KeyRemap>* remaps) {
  for (const SdlKeyName& k : kNames) {
    Key key = key_from_name(k.name).value_or(Key{});
    if (remaps) {
      Key mapped = key;
      for (const KeyRemap& r : *remaps)
        if (r.scene == key) mapped = Key{};  // moved away
      // Runs second so that being pressed wins over being moved away. For a swap of A and B, A is
      // first cleared as a scene key and then becomes B. If two remaps share a pressed key, the
      // last one wins.
      for (const KeyRemap& r : *remaps)
        if (r.pressed == key) mapped = r.scene;
      key = mapped;
    }
    keys_[k.scancode] = key;
  }
}

Key SdlInput::key(SDL_Scancode scancode) const {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? keys_[scancode] : Key{};
}

void SdlInput::refresh_screen(Input& input) {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A size of zero keeps the last good values, which also avoids dividing by zero below.
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  drawable_ = Vec2(static_cast<float>(dw), static_cast<float>(dh));
  pixels_per_point_ =
      Vec2(drawable_.x / static_cast<float>(w), drawable_.y / static_cast<float>(h));
  input.set_screen_size(drawable_);
}

// Scales points to pixels and flips y, as SDL counts from the top and the engine from the bottom.
// For a 1280x720 window with a 2560x1440 drawable, point (10, 20) becomes (20, 1400).
Vec2 SdlInput::to_input(float x, float y) const {
  return Vec2(x * pixels_per_point_.x, drawable_.y - y * pixels_per_point_.y);
}

// Maps a finger to one of ten small ids, which it keeps until it lifts. Only a Held slot matches,
// so a finger id that SDL reuses at once gets a fresh slot. With no slot free the result is -1,
// and that touch is ignored until the finger lifts and comes down again.
int SdlInput::touch_slot(SDL_FingerID finger, bool claim) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (slots_[i] == Slot::Held && fingers_[i] == finger) return static_cast<int>(i);
  if (!claim) return -1;
  // A slot whose finger went up this frame stays taken: the engine reports that touch's end in
  // the coming frame, and a new touch under the same id would be lost in it.
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (slots_[i] == Slot::Free) {
      slots_[i] = Slot::Held;
      fingers_[i] = finger;
      return static_cast<int>(i);
    }
  return -1;
}

void SdlInput::start_frame_events(Input& input) {
  // Delivers the releases held back during the last frame, before the sets are cleared for the new
  // one. Code 0 means no key, so the loop starts at 1.
  for (std::size_t code = 1; code < kKeyCount; ++code)
    if (keys_up_due_[code]) input.set_key(Key{static_cast<std::uint16_t>(code)}, false);
  keys_up_due_.reset();
  keys_down_now_.reset();
  for (int b = 0; b < 3; ++b)
    if (buttons_up_due_[static_cast<std::size_t>(b)]) input.set_mouse_button(b, false);
  buttons_up_due_ = {};
  buttons_down_now_ = {};
  for (Slot& s : slots_)
    if (s == Slot::Ended) s = Slot::Free;
}

// A press goes through at once; a release does so only if no press came in the same frame. Down
// and up in one frame leave the key down until start_frame_events(); down, up, down cancels the
// pending release, so the key stays held.
void SdlInput::report_key(Key k, bool down, Input& input) {
  if (!k || k.code >= kKeyCount) return;
  if (down) {
    keys_down_now_[k.code] = true;
    keys_up_due_[k.code] = false;
    input.set_key(k, true);
  } else if (keys_down_now_[k.code]) {
    keys_up_due_[k.code] = true;  // held for the coming frame, let go in the next
  } else {
    input.set_key(k, false);
  }
}

// Same deferral as report_key(), with `b` from 0 to 2 as an index. The button is reported twice,
// as a mouse button and as a key named "Mouse0" to "Mouse2", and each keeps its own pending
// release.
void SdlInput::report_mouse_button(int b, bool down, Input& input) {
  const auto i = static_cast<std::size_t>(b);
  if (down) {
    buttons_down_now_[i] = true;
    buttons_up_due_[i] = false;
    input.set_mouse_button(b, true);
  } else if (buttons_down_now_[i]) {
    buttons_up_due_[i] = true;
  } else {
    input.set_mouse_button(b, false);
  }
  report_key(keys::named(b == 0 ? "Mouse0" : b == 1 ? "Mouse1" : "Mouse2"), down, input);
}

void SdlInput::tilt_by_keys(Input& input) {
  // A quarter g sideways, lying face up otherwise: full tilt steering at the default gain.
  constexpr float kTilt = 0.25f;
  // Right alone gives x = 0.25, left alone -0.25, and both together cancel to 0.
  const float x = (tilt_right_ ? kTilt : 0.0f) - (tilt_left_ ? kTilt : 0.0f);
  input.set_acceleration(Vec3(x, 0, -1));
}

int SdlInput::pads_open() const {
  int n = 0;
  for (SDL_GameController* p : pads_) n += p != nullptr;
  return n;
}

void SdlInput::handle_pad(const SDL_Event& e, Input& input) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    for (SDL_GameController*& p : pads_)
      if (!p) {
        // An added event carries a device index, whereas removed, axis and button events carry an
        // instance id; the two are not interchangeable.
        p = SDL_GameControllerOpen(e.cdevice.which);
        if (p) log().info(std::string("pad: ") + SDL_GameControllerName(p) + " plugged in");
        return;
      }
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    for (SDL_GameController*& p : pads_)
      if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which) {
        SDL_GameControllerClose(p);
        p = nullptr;
      }
    // Losing the pad in use frees the choice, so the next pad pressed or moved takes over. The
    // stored sticks are cleared so that its first axis event is not joined with the old pad's
    // other axis.
    if (e.cdevice.which == pad_in_use_) {
      pad_in_use_ = -1;
      pad_sticks_ = {};
      input.set_pad_connected(false);
    }
    return;
  }
  const SDL_JoystickID which = e.type == SDL_CONTROLLERAXISMOTION ? e.caxis.which : e.cbutton.which;
  if (pad_in_use_ < 0) {
    // The threshold is 0.3 * 32767 = 9830.1 in raw units, so slight stick drift does not claim the
    // pad. Triggers count as axes too, and a button release does not wake a pad.
    const bool wakes = e.type == SDL_CONTROLLERBUTTONDOWN ||
                       (e.type == SDL_CONTROLLERAXISMOTION &&
                        std::abs(static_cast<float>(e.caxis.value)) > kPadWakeUp * 32767.0f);
    if (!wakes) return;
    pad_in_use_ = which;
    input.set_pad_connected(true);
  }
  // The waking event itself carries on from here, so the press that picks a pad also counts; other
  // pads are ignored.
  if (which != pad_in_use_) return;
  if (e.type != SDL_CONTROLLERAXISMOTION) {
    input.set_pad_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
    return;
  }
  // Raw values run from -32768 to 32767, so the lowest would fall slightly below -1 without the
  // clamp.
  const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
  switch (e.caxis.axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      input.set_pad_trigger(e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1, v);
      return;
    default:
      break;
  }
  const int stick =
      e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? 0
                                                                                             : 1;
  // An event carries one axis, so the other comes from the last one stored. With x at 0.5, an
  // event of y = -1 reports (0.5, 1).
  Vec2& s = pad_sticks_[static_cast<std::size_t>(stick)];
  if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX)
    s.x = v;
  else
    s.y = v;
  input.set_pad_stick(stick, Vec2(s.x, -s.y));  // SDL's y grows downward
}

void SdlInput::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handle_pad(e, input);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats a held key as more key-downs; dropping them keeps one press per physical
      // press.
      if (!e.key.repeat) report_key(key(e.key.keysym.scancode), e.type == SDL_KEYDOWN, input);
      // The brackets also went through report_key() as ordinary keys; here they tilt by physical
      // position, whatever the remaps say. Any other key leaves before the acceleration is set.
      if (!accelerometer_ && !e.key.repeat) {
        if (e.key.keysym.scancode == SDL_SCANCODE_LEFTBRACKET)
          tilt_left_ = e.type == SDL_KEYDOWN;
        else if (e.key.keysym.scancode == SDL_SCANCODE_RIGHTBRACKET)
          tilt_right_ = e.type == SDL_KEYDOWN;
        else
          break;
        tilt_by_keys(input);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (SDL_GetRelativeMouseMode()) {  // a locked cursor reports motion only
        input.add_mouse_motion(Vec2(static_cast<float>(e.motion.xrel) * pixels_per_point_.x,
                                    static_cast<float>(-e.motion.yrel) * pixels_per_point_.y));
        break;
      }
      // The pointer's first report says where it is; it has not moved.
      if (!mouse_seen_)
        input.warp_mouse(to_input(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      mouse_seen_ = true;
      input.set_mouse_position(
          to_input(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The position goes in before the button, so that a click counts where it happened even with
      // no motion event before it.
      input.set_mouse_position(
          to_input(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      const int b = engine_button(e.button.button);
      if (b >= 0) report_mouse_button(b, down, input);
      break;
    }
    case SDL_MOUSEWHEEL:
      // "Mouse ScrollWheel" reads 0.1 per notch, positive when the wheel turns away from the user.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        input.add_scroll(0.1f * static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                                       ? -e.wheel.y
                                                       : e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a slot; moves and lifts of an unknown finger get -1 and
      // are dropped.
      const int slot = touch_slot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // SDL gives finger positions as fractions of the window from the top left: (0.5, 0.25) on
      // 1280x720 becomes (640, 540).
      const Vec2 at(e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y);
      if (e.type == SDL_FINGERDOWN) {
        input.touch(slot, TouchPhase::Began, at);
      } else if (e.type == SDL_FINGERMOTION) {
        input.touch(slot, TouchPhase::Moved, at);
      } else {
        input.touch(slot, TouchPhase::Ended, at);
        slots_[static_cast<std::size_t>(slot)] = Slot::Ended;
      }
      break;
    }
    case SDL_SENSORUPDATE:
      // SDL reports m/s^2 with +Z out of the screen; the engine reads g with a device lying face
      // up at (0, 0, -1).
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
        input.set_acceleration(-Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                               kStandardGravity);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        refresh_screen(input);
      // Keys and buttons held while the window loses the focus would never see their release.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && release_on_focus_loss)
        input.release_all();
      break;
    default:
      break;
  }
}

}  // namespace gw
