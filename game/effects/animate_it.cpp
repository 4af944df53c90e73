#include "game/effects/animate_it.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace gw {

namespace {

// Step 1 of both animators: s <- t mod 3 (before the clock advances), t <- t + dt / duration.
// A duration of 0 (or less, or NaN) keeps the clock still.
float advance_clock(float& t, float dt, float duration, bool& warned, const char* owner) {
  const float s = std::fmod(t, 3.0f);
  if (duration > 0) {
    t += dt / duration;
  } else if (!warned) {
    warned = true;
    log().warning(std::string(owner) + ": duration is " + std::to_string(duration) +
                  "; the colours stay where they are");
  }
  return s;
}

// deltaSign <- (deltaSign + 1) mod total; false (logged once) when total is 0 or less.
bool step_count(int& delta, int total, bool& warned, const char* owner, const char* what) {
  if (total <= 0) {
    if (!warned) {
      warned = true;
      log().warning(std::string(owner) + ": " + what + " is " + std::to_string(total) +
                    "; the pictures stay as they are");
    }
    return false;
  }
  delta = (delta + 1) % total;
  return true;
}

}  // namespace

void AnimateIt::on_start() {
  const float now = static_cast<float>(engine().time().time);
  startTimeSign = now;
  startTimeFrame = now;
  for (const auto& b : banners)
    if (b) {
      b->banner = HoloBanner::Banner::Barrier01;
      b->bannerSpeed = 5;
    }
}

void AnimateIt::on_frame() {
  // 1. The colour clock.
  const float s =
      advance_clock(t, engine().time().delta_time, duration, warned_duration_, "AnimateIt");
  // 2. The colour of this point of the three segments.
  Color c;
  if (s <= 1)
    c = gradient1.evaluate(s);
  else if (s <= 2)
    c = gradient2.evaluate(s - 1);
  else
    c = gradient3.evaluate(s - 2);
  // 3. Every banner takes it.
  for (const auto& b : banners)
    if (b) b->bannerColor = c;
  // 4. The picture step.
  const float now = static_cast<float>(engine().time().time);
  if (now - startTimeSign > changeSign) {
    startTimeSign = now;
    if (step_count(deltaSign, totalSign, warned_count_, "AnimateIt", "totalSign"))
      for (const auto& b : banners)
        if (b) b->banner = static_cast<HoloBanner::Banner>(deltaSign);
  }
}

void AnimateIt::describe(TypeBuilder<AnimateIt>& b) {
  using A = AnimateIt;
  b.field("gradient1", &A::gradient1)
      .field("gradient2", &A::gradient2)
      .field("gradient3", &A::gradient3)
      .field("changeSign", &A::changeSign)
      .field("banners", &A::banners)
      .field("duration", &A::duration)
      .field("t", &A::t)
      .field("startTimeSign", &A::startTimeSign)
      .field("startTimeFrame", &A::startTimeFrame)
      .field("deltaSign", &A::deltaSign)
      .field("totalSign", &A::totalSign);
}

void AnimateIt2::on_start() {
  const float now = static_cast<float>(engine().time().time);
  startTimeSign = now;
  startTimeFrame = now;
  if (hs) {
    hs->frame = HoloSign::Frame::Reticle;
    hs->frameSpeed = 0;
    hs->sign = HoloSign::Sign::NoSign;
  }
}

void AnimateIt2::on_frame() {
  // 1. The colour clock.
  const float s =
      advance_clock(t, engine().time().delta_time, duration, warned_duration_, "AnimateIt2");
  if (!hs) return;
  // 2. The sign runs forward through the gradients, the frame backward.
  if (s <= 1) {
    hs->signColor = gradient1.evaluate(s);
    hs->frameColor = gradient3.evaluate(1 - s);
  } else if (s <= 2) {
    hs->signColor = gradient2.evaluate(s - 1);
    hs->frameColor = gradient2.evaluate(2 - s);
  } else {
    hs->signColor = gradient3.evaluate(s - 2);
    hs->frameColor = gradient1.evaluate(3 - s);
  }
  const float now = static_cast<float>(engine().time().time);
  // 3. The sign step.
  if (now - startTimeSign > changeSign) {
    startTimeSign = now;
    if (step_count(deltaSign, totalSign, warned_count_, "AnimateIt2", "totalSign"))
      hs->sign = static_cast<HoloSign::Sign>(deltaSign);
  }
  // 4. The frame step; the barrier, caution, danger and quarantine frames (2 to 7) scroll.
  if (now - startTimeFrame > changeFrame) {
    startTimeFrame = now;
    if (step_count(deltaFrame, totalFrame, warned_count_, "AnimateIt2", "totalFrame")) {
      hs->frame = static_cast<HoloSign::Frame>(deltaFrame);
      hs->frameSpeed = deltaFrame >= 2 && deltaFrame <= 7 ? 5.0f : 0.0f;
    }
  }
}

void AnimateIt2::describe(TypeBuilder<AnimateIt2>& b) {
  using A = AnimateIt2;
  b.field("gradient1", &A::gradient1)
      .field("gradient2", &A::gradient2)
      .field("gradient3", &A::gradient3)
      .field("changeSign", &A::changeSign)
      .field("changeFrame", &A::changeFrame)
      .field("hs", &A::hs)
      .field("duration", &A::duration)
      .field("t", &A::t)
      .field("startTimeSign", &A::startTimeSign)
      .field("startTimeFrame", &A::startTimeFrame)
      .field("deltaSign", &A::deltaSign)
      .field("totalSign", &A::totalSign)
      .field("deltaFrame", &A::deltaFrame)
      .field("totalFrame", &A::totalFrame);
}

}  // namespace gw
