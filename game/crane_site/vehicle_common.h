#pragma once
// What the site's vehicles share: indicator colours, the km/h readout and small guarded setters
// for lamps, images and wheels (a missing scene reference leaves that step out).
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace gw::vehicle {

// RGBA on a 0 to 255 scale, divided by 255.
inline constexpr Color kIndicatorWhite{1.0f, 1.0f, 1.0f, 245.0f / 255.0f};
inline constexpr Color kIndicatorGreen{72.0f / 255.0f, 1.0f, 76.0f / 255.0f, 245.0f / 255.0f};
inline constexpr Color kIndicatorRed{1.0f, 64.0f / 255.0f, 64.0f / 255.0f, 245.0f / 255.0f};

// A value truncated toward zero, held in the int range (NaN reads 0).
inline int truncate_to_int(float v) {
  if (!(v == v)) return 0;
  constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
  constexpr float hi = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int>(std::fmin(std::fmax(v, lo), hi));
}

// Writes the decimal integer of `speed` m/s in km/h (truncated toward zero); no allocation once
// the text has room for it.
inline void show_speed(UiText* text, float speed) {
  if (!text) return;
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, truncate_to_int(speed * 3.6f));
  text->text.assign(buf, res.ptr);
}

inline void set_light(const Ref<LightSource>& light, bool on) {
  if (light) light->set_enabled(on);
}
inline bool light_on(const Ref<LightSource>& light) {
  return light && light->enabled();
}
inline void set_color(const Ref<UiImage>& image, Color c) {
  if (image) image->color = c;
}
inline void show(const Ref<UiImage>& image, bool shown) {
  if (image) image->set_enabled(shown);
}

// Lamps. The truck, the carrier and the trailer switch the same lamps from the same inputs; the
// rules live here once. Lamps of one kind come as a left and right pair switched together; the
// turn signal is a list. A missing lamp is left out; an empty list reads as off.

void set_lamps(const Ref<LightSource>& left, const Ref<LightSource>& right, bool on);
void set_lamps(const std::vector<Ref<LightSource>>& lamps, bool on);
// The enabled state of the first lamp of a list; false for an empty list or a missing lamp.
bool first_lamp_on(const std::vector<Ref<LightSource>>& lamps);

// The handbrake key: held lights the brake lamps and turns the indicator red; let go puts both
// out (indicator white).
void handbrake_lamps(bool held, const Ref<LightSource>& left, const Ref<LightSource>& right,
                     const Ref<UiImage>& indicator);
// Reversing lamps from the "Vertical" input and the truncated rpm of the wheel that tells the
// direction: on while the input is not forward and the wheel turns backward; off while the wheel
// stands or turns forward; forward input while rolling backward leaves them as they are.
void reversing_lamps(float vertical, int wheel_rpm, const Ref<LightSource>& left,
                     const Ref<LightSource>& right);
// Brake lamps, only under back input: on while the wheel turns forward, off while it turns
// backward, unchanged while it stands.
void brake_lamps_under_back_input(float vertical, int wheel_rpm, const Ref<LightSource>& left,
                                  const Ref<LightSource>& right);
// One blink of the turn signal: every lamp of the list and the indicator (green on, white off).
void signal_lamps(const std::vector<Ref<LightSource>>& lamps, const Ref<UiImage>& indicator,
                  bool on);

inline float rpm_of(const Ref<Wheel>& w) {
  return w ? w->rpm() : 0.0f;
}
inline void set_motor(const Ref<Wheel>& w, float torque) {
  if (w) w->motor_torque = torque;
}
inline void set_brake(const Ref<Wheel>& w, float torque) {
  if (w) w->brake_torque = torque;
}
inline void set_steer(const Ref<Wheel>& w, float degrees) {
  if (w) w->steer_angle = degrees;
}
// The model takes the physics wheel's world pose.
inline void follow_wheel(const Ref<Wheel>& w, const Ref<Node>& model) {
  if (!w || !model) return;
  Vec3 p;
  Quat q;
  w->world_pose(p, q);
  model->set_position_and_rotation(p, q);
}

// The pitch p of `sound` moves toward `target` by clamp01(5 x dt) of the way.
inline void ease_pitch(SoundSource* sound, float target, float dt) {
  if (!sound) return;
  float k = std::fmin(std::fmax(5 * dt, 0.0f), 1.0f);
  sound->pitch = sound->pitch + k * (target - sound->pitch);
}

}  // namespace gw::vehicle
