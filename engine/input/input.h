#pragma once
// Input as components read it: keys (held, went down, went up this frame), the ramped axes
// "Horizontal" and "Vertical", mouse, touches, accelerometer and on-screen joysticks by name.
//
// Devices (the window, the timeline player, tests) report raw state between frames; begin_frame()
// turns it into this frame's edges and axis values.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/keys.h"

namespace gw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position{0, 0};  // pixels, origin bottom-left
  Vec2 delta{0, 0};     // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// One named on-screen joystick: horizontal and vertical in -1..1.
struct JoystickSlot {
  std::string name;
  Vec2 value{0, 0};
  int owners = 0;   // joystick controls registered under this name
  int holders = 0;  // pointers (fingers, the mouse) holding one of those controls
};

// One joystick axis that drives a pair of request flags only while it is in use: pushed past its
// dead zone (strictly) or held by a pointer. Otherwise the flags are left to their buttons. In the
// frame the axis stops being in use it still writes once, so the flags it set are cleared.
class JoystickAxisUse {
 public:
  // True when the caller is to write its flags from the axis this frame.
  bool writes(bool held, float axis, float dead_zone) {
    const bool in_use = held || axis > dead_zone || axis < -dead_zone;
    const bool write = in_use || was_in_use_;
    was_in_use_ = in_use;
    return write;
  }

 private:
  bool was_in_use_ = false;
};

// A game pad: its buttons in this order, then the two triggers, which count as pressed past
// half travel.
inline constexpr int kPadButtonCount = 15;
inline constexpr int kPadInputCount = kPadButtonCount + 2;
inline constexpr int kPadLeftTrigger = kPadButtonCount, kPadRightTrigger = kPadButtonCount + 1;
// "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger".
std::string_view pad_input_name(int input);
int pad_input_from_name(std::string_view name);  // -1 for an unknown name

// What a scene does with the pad: a key for each button and trigger, and the on-screen joysticks
// the left and right sticks drive (empty: the scene's first and second joystick).
struct PadMap {
  std::array<Key, kPadInputCount> keys{};
  std::array<std::string, 2> sticks;
};

// The keyboard keys behind "Horizontal" and "Vertical": "+" the positive side, "-" the negative;
// two entries of one name are alternatives.
inline constexpr NamedKey kAxisKeys[] = {
    {"Horizontal+", "D"}, {"Horizontal+", "RightArrow"},
    {"Horizontal-", "A"}, {"Horizontal-", "LeftArrow"},
    {"Vertical+", "W"},   {"Vertical+", "UpArrow"},
    {"Vertical-", "S"},   {"Vertical-", "DownArrow"},
};

class Input {
 public:
  Input();

  // Reading, for components.
  bool key(Key k) const { return k.code < kKeyCount && held_[k.code]; }
  bool key_down(Key k) const { return k.code < kKeyCount && down_[k.code]; }
  bool key_up(Key k) const { return k.code < kKeyCount && up_[k.code]; }
  bool any_key() const { return held_.any(); }
  bool any_key_down() const { return down_.any(); }
  // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 for other names.
  float axis(std::string_view name) const;
  float axis_raw(std::string_view name) const;
  bool mouse_button(int button) const { return button >= 0 && button < 3 && mouse_held_[button]; }
  bool mouse_button_down(int button) const {
    return button >= 0 && button < 3 && mouse_down_[button];
  }
  bool mouse_button_up(int button) const { return button >= 0 && button < 3 && mouse_up_[button]; }
  Vec2 mouse_position() const { return mouse_position_; }  // pixels, origin bottom-left
  const std::vector<Touch>& touches() const { return touches_; }
  std::size_t touch_count() const { return touches_.size(); }
  Vec3 acceleration() const { return acceleration_; }  // in g
  // The on-screen joystick of that name; (0, 0) when there is none.
  Vec2 joystick(std::string_view name) const;
  float joystick_horizontal(std::string_view name) const { return joystick(name).x; }
  float joystick_vertical(std::string_view name) const { return joystick(name).y; }
  // True while a pointer holds an on-screen joystick of that name.
  bool joystick_held(std::string_view name) const;

  // Reporting, for devices. Takes effect at the next begin_frame().
  void set_key(Key k, bool held);
  void press_key_for_one_frame(Key k);  // down this frame, up the next
  void set_mouse_position(Vec2 pixels);
  // Puts the pointer somewhere without it counting as motion (a device's first report).
  void warp_mouse(Vec2 pixels) { mouse_position_ = pixels; }
  void add_mouse_motion(Vec2 pixels);
  void add_scroll(float amount);
  void set_mouse_button(int button, bool held);
  // Holds a named axis at a value until cleared (the timeline's `axis` verb); NaN clears it.
  void hold_axis(std::string_view name, float value);
  void touch(int id, TouchPhase phase, Vec2 pixels);
  void set_acceleration(Vec3 g) { acceleration_ = g; }
  void release_all();

  // Joysticks: controls register their name; writers set the value.
  JoystickSlot& joystick_slot(std::string_view name);
  void set_joystick(std::string_view name, Vec2 value) { joystick_slot(name).value = value; }

  // The game pad in use. Sticks in -1..1 with up and right positive, triggers in 0..1. While a
  // stick is out of its dead zone it sets "Horizontal"/"Vertical" (the left one) and drives its
  // joystick with the magnitude it has; buttons hold the keys the pad map gives them.
  void set_pad_connected(bool connected);
  bool pad_connected() const { return pad_connected_; }
  bool pad_in_use() const { return pad_in_use_; }  // pressed or moved since it was connected
  void set_pad_button(int input, bool held);
  void set_pad_stick(int stick, Vec2 value);       // 0 left, 1 right
  void set_pad_trigger(int trigger, float value);  // 0 left, 1 right
  Vec2 pad_stick(int stick) const { return pad_sticks_[stick & 1]; }
  // This frame's pad buttons, as key() and key_down() for keys: a button pressed and let go
  // between two frames is held for one frame.
  bool pad_button(int input) const { return pad_bit(pad_held_, input); }
  bool pad_button_down(int input) const { return pad_bit(pad_down_, input); }
  bool pad_button_up(int input) const { return pad_bit(pad_up_, input); }
  // Some pad button went down or up this frame.
  bool pad_buttons_changed() const { return pad_down_.any() || pad_up_.any(); }
  // The scene's pad map; nullptr: none (buttons do nothing, the sticks still drive the axes and
  // the first two joysticks). The map must outlive its use.
  void set_pad_map(const PadMap* map) { pad_map_ = map; }
  const PadMap* pad_map() const { return pad_map_; }

  // What devices have reported for the coming frame (a recorder reads them at frame begin).
  bool reported_key(Key k) const {
    return k.code < kKeyCount && (raw_held_[k.code] || tap_pending_[k.code]);
  }
  bool reported_mouse_button(int b) const { return b >= 0 && b < 3 && raw_mouse_[b]; }
  float reported_scroll() const { return pending_scroll_; }
  const std::vector<Touch>& reported_touches() const { return pending_touches_; }
  bool reported_pad_button(int input) const { return pad_bit(pad_raw_, input); }

  // The keys the player presses for the scene's keys (the bindings of the scene in play), for
  // what is shown on screen; nullptr: every key is itself. The list must outlive its use.
  void set_key_remaps(const std::vector<KeyRemap>* remaps) {
    remaps_ = remaps;
    ++remap_changes_;
  }
  // The key the player presses for the scene's key `k` (None when it was moved away and nothing
  // stands for it).
  Key pressed_key_for(Key k) const;
  int remap_changes() const { return remap_changes_; }

  // Screen size in pixels, used by UI layout and touch mapping.
  Vec2 screen_size() const { return screen_size_; }
  void set_screen_size(Vec2 s) { screen_size_ = s; }
  // The screen's density in dots per inch (160 when the device does not say).
  float screen_dpi() const { return screen_dpi_; }
  void set_screen_dpi(float dpi) { screen_dpi_ = dpi > 0 ? dpi : 160.0f; }

  // Frame step 1.
  void begin_frame(float dt);

 private:
  struct RampedAxis {
    float value = 0;
    float held_value = 0;
    bool held = false;
  };
  void ramp(RampedAxis& axis, float target, float dt);
  void apply_pad(std::bitset<kKeyCount>& held);
  JoystickSlot* pad_joystick(int stick);
  static bool pad_bit(const std::bitset<kPadInputCount>& bits, int input) {
    return input >= 0 && input < kPadInputCount && bits[static_cast<std::size_t>(input)];
  }

  std::bitset<kKeyCount> raw_held_, held_, down_, up_, tap_pending_, tap_release_;
  std::array<bool, 3> raw_mouse_{}, mouse_held_{}, mouse_down_{}, mouse_up_{};
  Vec2 mouse_position_{0, 0};
  Vec2 pending_motion_{0, 0}, mouse_delta_{0, 0};
  float pending_scroll_ = 0, scroll_ = 0;
  RampedAxis horizontal_, vertical_;
  std::vector<Touch> touches_;
  std::vector<Touch> pending_touches_;
  Vec3 acceleration_{0, 0, -1};
  std::vector<JoystickSlot> joysticks_;
  Vec2 screen_size_{1280, 720};
  bool pad_connected_ = false, pad_in_use_ = false;
  // Reported, this frame's, pressed since the last frame, to let go after the coming frame.
  std::bitset<kPadInputCount> pad_raw_, pad_held_, pad_down_, pad_up_, pad_fresh_, pad_release_due_;
  std::array<Vec2, 2> pad_sticks_{};
  std::array<bool, 2> pad_stick_driving_{};
  const PadMap* pad_map_ = nullptr;
  float screen_dpi_ = 160;
  const std::vector<KeyRemap>* remaps_ = nullptr;
  int remap_changes_ = 0;
};

}  // namespace gw
