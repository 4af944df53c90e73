/*
 * Gathers what devices report between frames and turns it into one steady picture per frame. Most
 * setters write raw or pending state; begin_frame compares that with what was held before to find
 * the down and up edges, then moves the axes and publishes the touches. Pad buttons are merged
 * into the same key set and the left stick into the same axes, so readers need not ask which
 * device was used. The mouse position is an exception, since it changes as soon as it is reported.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gw {

namespace {
// The axes' keys: the first and the second entry of each side.
template <std::size_t N>
Key second_key(const NamedKey (&table)[N], std::string_view name) {
  // exchange returns the old flag, so the first match is passed over and the second is returned:
  // "Horizontal+" skips "D" and gives "RightArrow".
  bool seen = false;
  for (const NamedKey& k : table)
    if (k.name == name && std::exchange(seen, true)) return keys::named(k.key);
  return keys::named("");
}
const Key kD = named_key(kAxisKeys, "Horizontal+"), kRight = second_key(kAxisKeys, "Horizontal+"),
          kA = named_key(kAxisKeys, "Horizontal-"), kLeft = second_key(kAxisKeys, "Horizontal-"),
          kW = named_key(kAxisKeys, "Vertical+"), kUp = second_key(kAxisKeys, "Vertical+"),
          kS = named_key(kAxisKeys, "Vertical-"), kDown = second_key(kAxisKeys, "Vertical-");
// A full ramp from 0 to 1 takes a third of a second; a frame of 0.02 s moves the axis by 0.06.
constexpr float kAxisRate = 3.0f;  // per second, toward the pressed direction and back to 0
constexpr float kPadDeadZone = 0.15f;
constexpr std::string_view kPadNames[kPadInputCount] = {"A",
                                                        "B",
                                                        "X",
                                                        "Y",
                                                        "Back",
                                                        "Guide",
                                                        "Start",
                                                        "LeftStick",
                                                        "RightStick",
                                                        "LeftShoulder",
                                                        "RightShoulder",
                                                        "DPadUp",
                                                        "DPadDown",
                                                        "DPadLeft",
                                                        "DPadRight",
                                                        "LeftTrigger",
                                                        "RightTrigger"};
}  // namespace

std::string_view pad_input_name(int input) {
  return input >= 0 && input < kPadInputCount ? kPadNames[input] : std::string_view("None");
}

int pad_input_from_name(std::string_view name) {
  for (int i = 0; i < kPadInputCount; ++i)
    if (kPadNames[i] == name) return i;
  return -1;
}

void Input::set_pad_connected(bool connected) {
  // A device may repeat the same state without wiping the buttons now held.
  if (connected == pad_connected_) return;
  pad_connected_ = connected;
  pad_in_use_ = false;
  // pad_held_ is left alone on purpose: the next begin_frame finds its buttons gone from pad_raw_
  // and reports them as going up.
  pad_raw_.reset();
  pad_fresh_.reset();
  pad_release_due_.reset();
  pad_sticks_ = {};
}

void Input::set_pad_button(int input, bool held) {
  if (input < 0 || input >= kPadInputCount) return;
  const auto i = static_cast<std::size_t>(input);
  if (held) {
    pad_raw_[i] = pad_fresh_[i] = pad_in_use_ = true;
    // A new press cancels a release still waiting from the same gap between frames.
    pad_release_due_[i] = false;
  } else if (pad_fresh_[i]) {
    pad_release_due_[i] = true;  // held for the coming frame, let go in the next
  } else {
    pad_raw_[i] = false;
  }
}

Key Input::pressed_key_for(Key k) const {
  if (!remaps_) return k;
  // A direct binding wins over having been taken. With only {scene A, pressed B}, A gives B and B
  // gives an empty key; adding {scene B, pressed A} makes B give A.
  Key pressed = k;
  for (const KeyRemap& r : *remaps_)
    if (r.pressed == k) pressed = Key{};  // that key now stands for another
  for (const KeyRemap& r : *remaps_)
    if (r.scene == k) return r.pressed;
  return pressed;
}

void Input::set_pad_stick(int stick, Vec2 value) {
  float len = glm::length(value);
  // A corner push of (1, 1) has length 1.41 and becomes about (0.71, 0.71); shorter pushes keep
  // their magnitude.
  if (len > 1) value /= len;
  pad_sticks_[static_cast<std::size_t>(stick & 1)] = value;
  if (len > kPadDeadZone) pad_in_use_ = true;
}

void Input::set_pad_trigger(int trigger, float value) {
  // Going through set_pad_button gives a quick squeeze between two frames the same one-frame hold
  // as a button.
  set_pad_button(trigger == 0 ? kPadLeftTrigger : kPadRightTrigger, value > 0.5f);
}

// A name in the pad map wins, and its slot is created if need be. Otherwise slots with an owner
// are counted in order of creation, so stick 1 gets the second of them. Use the pointer at once:
// adding a slot can move the vector's storage.
JoystickSlot* Input::pad_joystick(int stick) {
  if (pad_map_ && !pad_map_->sticks[static_cast<std::size_t>(stick)].empty())
    return &joystick_slot(pad_map_->sticks[static_cast<std::size_t>(stick)]);
  int seen = 0;
  for (JoystickSlot& j : joysticks_)
    if (j.owners > 0 && seen++ == stick) return &j;
  return nullptr;
}

// Keys are only added to the set, so letting go of a pad button does not release a key that the
// keyboard still holds.
void Input::apply_pad(std::bitset<kKeyCount>& held) {
  if (pad_map_ && pad_held_.any())
    for (int i = 0; i < kPadInputCount; ++i)
      if (pad_held_[static_cast<std::size_t>(i)]) {
        const Key k = pad_map_->keys[static_cast<std::size_t>(i)];
        if (k && k.code < kKeyCount) held[k.code] = true;
      }
  for (int s = 0; s < 2; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const Vec2 v = pad_sticks_[i];
    const bool out = glm::length(v) > kPadDeadZone;
    if (!out && !pad_stick_driving_[i]) continue;
    // Back in the dead zone: the joystick is let go once, then left to the screen.
    pad_stick_driving_[i] = out;
    if (JoystickSlot* j = pad_joystick(s)) j->value = out ? v : Vec2(0, 0);
  }
}

Input::Input() {
  // joystick_slot hands out references into this vector, and they last only until it grows past
  // its capacity.
  joysticks_.reserve(16);
  touches_.reserve(10);
  pending_touches_.reserve(10);
}

float Input::axis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_.value;
  if (name == "Vertical") return vertical_.value;
  if (name == "Mouse X") return mouse_delta_.x;
  if (name == "Mouse Y") return mouse_delta_.y;
  if (name == "Mouse ScrollWheel") return scroll_;
  return 0;
}

float Input::axis_raw(std::string_view name) const {
  // Opposite sides cancel to 0, and both alternatives of one side together still count as 1.
  auto raw = [&](Key pos1, Key pos2, Key neg1, Key neg2) {
    float v = 0;
    if (held_[pos1.code] || held_[pos2.code]) v += 1;
    if (held_[neg1.code] || held_[neg2.code]) v -= 1;
    return v;
  };
  if (name == "Horizontal")
    return horizontal_.held ? horizontal_.held_value : raw(kD, kRight, kA, kLeft);
  if (name == "Vertical") return vertical_.held ? vertical_.held_value : raw(kW, kUp, kS, kDown);
  return axis(name);
}

Vec2 Input::joystick(std::string_view name) const {
  for (const auto& j : joysticks_)
    if (j.name == name) return j.value;
  return Vec2(0, 0);
}

bool Input::joystick_held(std::string_view name) const {
  for (const auto& j : joysticks_)
    if (j.name == name) return j.holders > 0;
  return false;
}

JoystickSlot& Input::joystick_slot(std::string_view name) {
  for (auto& j : joysticks_)
    if (j.name == name) return j;
  joysticks_.push_back(JoystickSlot{std::string(name), Vec2(0, 0), 0, 0});
  return joysticks_.back();
}

void Input::set_key(Key k, bool held) {
  if (k.code == 0 || k.code >= kKeyCount) return;
  raw_held_[k.code] = held;
}

void Input::press_key_for_one_frame(Key k) {
  if (k.code == 0 || k.code >= kKeyCount) return;
  // Kept apart from raw_held_, so the end of a tap does not release a key that a device is
  // holding.
  tap_pending_[k.code] = true;
}

void Input::set_mouse_position(Vec2 pixels) {
  // The difference has to be taken before the position is overwritten. Reports add up: x going
  // from 100 to 110 and then 105 leaves a motion of 5.
  pending_motion_ += pixels - mouse_position_;
  mouse_position_ = pixels;
}

void Input::add_mouse_motion(Vec2 pixels) {
  pending_motion_ += pixels;
  mouse_position_ += pixels;
}

void Input::add_scroll(float amount) {
  pending_scroll_ += amount;
}

void Input::set_mouse_button(int button, bool held) {
  if (button >= 0 && button < 3) raw_mouse_[button] = held;
}

void Input::hold_axis(std::string_view name, float value) {
  RampedAxis* a = name == "Horizontal" ? &horizontal_ : name == "Vertical" ? &vertical_ : nullptr;
  if (!a) return;
  // Clearing leaves the current value in place, so the axis ramps on from there instead of
  // jumping.
  if (std::isnan(value)) {
    a->held = false;
    return;
  }
  a->held = true;
  a->held_value = std::clamp(value, -1.0f, 1.0f);
}

void Input::touch(int id, TouchPhase phase, Vec2 pixels) {
  auto it = std::find_if(pending_touches_.begin(), pending_touches_.end(),
                         [&](const Touch& t) { return t.id == id; });
  if (phase == TouchPhase::Began || it == pending_touches_.end()) {
    if (it == pending_touches_.end()) {
      pending_touches_.push_back(Touch{id, pixels, Vec2(0, 0), TouchPhase::Began});
      return;
    }
  }
  // Summed over all reports since the last frame, and taken before the position is replaced.
  it->delta += pixels - it->position;
  it->position = pixels;
  // A touch that began in this gap stays Began even if it has moved, so readers do not miss its
  // start; the motion still shows in delta.
  if (phase == TouchPhase::Moved && it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) it->phase = phase;
}

void Input::release_all() {
  // Only the reported side is cleared. The held sets stay until the next begin_frame, which then
  // produces the up edges.
  raw_held_.reset();
  tap_pending_.reset();
  raw_mouse_ = {};
  horizontal_.held = vertical_.held = false;
  pad_raw_.reset();
  pad_fresh_.reset();
  pad_release_due_.reset();
  pad_sticks_ = {};
}

void Input::ramp(RampedAxis& a, float target, float dt) {
  if (a.held) {
    a.value = a.held_value;
    return;
  }
  // From 0.8 with target -1 the axis restarts at 0 and reaches -0.06 after 0.02 s. A target of 0
  // is left out, so a released axis glides back.
  if (target != 0 && a.value != 0 && (target > 0) != (a.value > 0))
    a.value = 0;  // snap on reversal
  a.value = move_towards(a.value, target, kAxisRate * dt);
}

void Input::begin_frame(float dt) {
  // Edges need the old pad_held_, so they come before the copy. Due releases leave pad_raw_ only
  // after it: a button pressed and let go between frames is down and held now, and up in the next
  // frame.
  pad_down_ = pad_raw_ & ~pad_held_;
  pad_up_ = pad_held_ & ~pad_raw_;
  pad_held_ = pad_raw_;
  pad_raw_ &= ~pad_release_due_;
  pad_release_due_.reset();
  pad_fresh_.reset();
  std::bitset<kKeyCount> now = raw_held_ | tap_pending_;
  // Pad keys must be merged before the edges are taken, or a mapped button would give no key_down.
  apply_pad(now);
  tap_pending_.reset();
  down_ = now & ~held_;
  up_ = held_ & ~now;
  held_ = now;

  for (int b = 0; b < 3; ++b) {
    mouse_down_[b] = raw_mouse_[b] && !mouse_held_[b];
    mouse_up_[b] = !raw_mouse_[b] && mouse_held_[b];
    mouse_held_[b] = raw_mouse_[b];
  }
  mouse_delta_ = pending_motion_;
  pending_motion_ = Vec2(0, 0);
  scroll_ = pending_scroll_;
  pending_scroll_ = 0;

  // axis_raw reads held_, so the ramps have to follow its update above.
  ramp(horizontal_, axis_raw("Horizontal"), dt);
  ramp(vertical_, axis_raw("Vertical"), dt);
  // The left stick sets the axes as far as it is pushed; let go, they ramp back as from keys.
  if (pad_stick_driving_[0] && !horizontal_.held && !vertical_.held) {
    // A hold on either axis keeps the stick off both. Writing after the ramps lets the stick's
    // value win, and it is where the ramp back begins.
    horizontal_.value = pad_sticks_[0].x;
    vertical_.value = pad_sticks_[0].y;
  }

  // Readers get a copy, so an ended touch stays visible for this frame although it is dropped from
  // the pending list right after.
  touches_.assign(pending_touches_.begin(), pending_touches_.end());
  pending_touches_.erase(std::remove_if(pending_touches_.begin(), pending_touches_.end(),
                                        [](const Touch& t) {
                                          return t.phase == TouchPhase::Ended ||
                                                 t.phase == TouchPhase::Canceled;
                                        }),
                         pending_touches_.end());
  for (Touch& t : pending_touches_) {
    // A finger that sends no further report then reads as resting, with no motion, in the next
    // frame.
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0, 0);
  }
}

}  // namespace gw
