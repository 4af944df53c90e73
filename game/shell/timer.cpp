#include "game/shell/timer.h"

#include <cmath>

#include "engine/scene/engine.h"

namespace gw {

void format_timer(float timecount, int& minutes, int& seconds, int& fraction, std::string& out) {
  const double t = timecount > 0 ? static_cast<double>(timecount) : 0.0;
  // Minutes stay inside int for any float time (about 5.7e36 minutes at most).
  const double m = std::floor(t / 60);
  minutes = m < 2147483647.0 ? static_cast<int>(m) : 2147483647;
  // An infinite time has no seconds (its remainder is NaN, which no int holds): they read 0.
  const double s = std::fmod(t, 60.0), h = std::fmod(t * 100, 100.0);
  seconds = s >= 0 ? static_cast<int>(std::floor(s)) : 0;
  fraction = h >= 0 ? static_cast<int>(std::floor(h)) : 0;
  // "%02d : %02d : %02d" written by hand: the label changes every frame.
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  auto two = [&p](int v) {
    *--p = static_cast<char>('0' + v % 10);
    *--p = static_cast<char>('0' + v / 10 % 10);
  };
  two(fraction);
  for (const char c : {' ', ':', ' '}) *--p = c;
  two(seconds);
  for (const char c : {' ', ':', ' '}) *--p = c;
  int rest = minutes;
  two(rest % 100);
  for (rest /= 100; rest > 0; rest /= 10) *--p = static_cast<char>('0' + rest % 10);
  out.assign(p, static_cast<std::size_t>(end - p));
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
