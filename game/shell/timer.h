#pragma once
// The level timer: shows the time since the level started as "MM : SS : HH" (minutes, seconds,
// hundredths; minutes beyond 99 take as many digits as they need). It counts game time, so it
// stands while the game is paused, and it stops for good when the level is won (`Stop`).
#include <string>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class Timer : public Component {
 public:
  Ref<UiText> timerLabel;  // the label that shows the time

  void on_start() override;
  void on_frame() override;

  float elapsed() const { return timecount; }
  // The level is won: the time shown stays as it is from now on.
  void Stop();
  bool stopped() const { return stopped_; }

  static void describe(TypeBuilder<Timer>& t);

 private:
  float timecount = 0;  // seconds since the timer started
  float starttime = 0;  // game time at the start, seconds
  int fraction = 0;     // hundredths of a second, 0 to 99
  int minutes = 0;      // whole minutes
  int seconds = 0;      // seconds within the minute, 0 to 59
  bool stopped_ = false;
};

// Splits `timecount` seconds into minutes, seconds and hundredths and writes the label text
// into `out` (no allocation once `out` has room). Negative times read as 0.
void format_timer(float timecount, int& minutes, int& seconds, int& fraction, std::string& out);

}  // namespace gw
