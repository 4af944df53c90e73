#include "game/shell/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/engine.h"

namespace gw {

void format_timer(float timecount, int& minutes, int& seconds, int& fraction, std::string& out) {
  const double t = timecount > 0 ? static_cast<double>(timecount) : 0.0;
  // Minutes stay inside int for any float time (about 5.7e36 minutes at most).
  const double m = std::floor(t / 60);
  minutes = m < 2147483647.0 ? static_cast<int>(m) : 2147483647;
  seconds = static_cast<int>(std::floor(std::fmod(t, 60.0)));
  fraction = static_cast<int>(std::floor(std::fmod(t * 100, 100.0)));
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", minutes, seconds, fraction);
  out.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void Timer::on_start() {
  starttime = static_cast<float>(engine().time().time);
}

void Timer::Stop() {
  stopped_ = true;
}

void Timer::on_frame() {
  if (stopped_) return;
  // 1. The time since the start.
  timecount = static_cast<float>(engine().time().time) - starttime;
  // 2 and 3. Minutes, seconds and hundredths, and the label.
  if (timerLabel) {
    format_timer(timecount, minutes, seconds, fraction, timerLabel->text);
  } else {
    std::string unused;
    format_timer(timecount, minutes, seconds, fraction, unused);
  }
}

void Timer::describe(TypeBuilder<Timer>& t) {
  t.field("timerLabel", &Timer::timerLabel)
      .field("timecount", &Timer::timecount)
      .field("starttime", &Timer::starttime)
      .field("fraction", &Timer::fraction)
      .field("minutes", &Timer::minutes)
      .field("seconds", &Timer::seconds)
      .field("stopped", &Timer::stopped_);
  t.op("Stop", &Timer::Stop);
}

}  // namespace gw
