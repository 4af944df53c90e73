/*
 * Switches lamps and indicator images from a handbrake flag, an input axis and wheel rpm. The
 * functions keep no state: where a rule decides nothing, the lamps hold what an earlier call set.
 * Lamps are set one by one, so a missing one does not stop its partner.
 */
#include "game/crane_site/vehicle_common.h"

namespace gw::vehicle {

void set_lamps(const Ref<LightSource>& left, const Ref<LightSource>& right, bool on) {
  set_light(left, on);
  set_light(right, on);
}

void set_lamps(const std::vector<Ref<LightSource>>& lamps, bool on) {
  for (const auto& lamp : lamps) set_light(lamp, on);
}

bool first_lamp_on(const std::vector<Ref<LightSource>>& lamps) {
  // The empty test must come first, because front() on an empty vector is undefined.
  return !lamps.empty() && light_on(lamps.front());
}

void handbrake_lamps(bool held, const Ref<LightSource>& left, const Ref<LightSource>& right,
                     const Ref<UiImage>& indicator) {
  set_lamps(left, right, held);
  set_color(indicator, held ? kIndicatorRed : kIndicatorWhite);
}

void reversing_lamps(float vertical, int wheel_rpm, const Ref<LightSource>& left,
                     const Ref<LightSource>& right) {
  // Vertical 0 with rpm -12 switches on; vertical 1 with rpm -12 matches neither branch.
  if (vertical <= 0 && wheel_rpm < 0)
    set_lamps(left, right, true);
  else if (wheel_rpm >= 0)
    set_lamps(left, right, false);
}

void brake_lamps_under_back_input(float vertical, int wheel_rpm, const Ref<LightSource>& left,
                                  const Ref<LightSource>& right) {
  // Written as a negation so that a NaN input returns here too.
  if (!(vertical < 0)) return;
  if (wheel_rpm > 0)
    set_lamps(left, right, true);
  else if (wheel_rpm < 0)
    set_lamps(left, right, false);
}

void signal_lamps(const std::vector<Ref<LightSource>>& lamps, const Ref<UiImage>& indicator,
                  bool on) {
  set_lamps(lamps, on);
  set_color(indicator, on ? kIndicatorGreen : kIndicatorWhite);
}

}  // namespace gw::vehicle
