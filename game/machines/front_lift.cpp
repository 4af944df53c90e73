/*
 * Drives two leg nodes between local end positions with held key chords and bends the pitch of a
 * sound that another component holds. Each frame on_frame tests four chords in a fixed order; a
 * held chord makes one step through the matching public method and then raises the pitch, while
 * the release of a direction key puts the pitch back. The steps scale with the frame time and do
 * not touch the sound, so calling one as a registered operation moves a leg silently.
 */
#include "game/machines/front_lift.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/machines/backhoe_motion.h"

namespace gw {

namespace {
constexpr float kMovingPitch = 1.14f;  // hydraulic pitch while a leg moves by key
constexpr float kRestPitch = 1.0f;     // after a direction key is released
}  // namespace

// The four tests are independent, and the last pitch written in a frame wins: with the left raise
// chord held, releasing a right direction key leaves 1.0 for that frame, and the next frame sets
// 1.14 again.
void FrontLift::on_frame() {
  const Input& in = engine().input();
  // 1. Left raise. The step runs even at the end, so the pitch still rises.
  if (in.key(KeyAB_L) && in.key(KeyFOR_L)) {
    FrontliftupL();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyFOR_L)) {
    set_pitch(kRestPitch);
  }
  // 2. Left lower.
  if (in.key(KeyAB_L) && in.key(KeyBAK_L)) {
    FrontliftdowenL();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyBAK_L)) {
    set_pitch(kRestPitch);
  }
  // 3. Right raise.
  if (in.key(KeyAB_R) && in.key(KeyFOR_R)) {
    FrontliftupR();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyFOR_R)) {
    set_pitch(kRestPitch);
  }
  // 4. Right lower.
  if (in.key(KeyAB_R) && in.key(KeyBAK_R)) {
    FrontliftdowenR();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyBAK_R)) {
    set_pitch(kRestPitch);
  }
}

void FrontLift::FrontliftupL() {
  move_toward(targetA_L.get(), forwardPos_L, speed, engine().time().delta_time);
}
void FrontLift::FrontliftdowenL() {
  move_toward(targetA_L.get(), rearPos_L, speed, engine().time().delta_time);
}
void FrontLift::FrontliftupR() {
  move_toward(targetB_R.get(), forwardPos_R, speed, engine().time().delta_time);
}
void FrontLift::FrontliftdowenR() {
  move_toward(targetB_R.get(), rearPos_R, speed, engine().time().delta_time);
}

// RearArron fills audioF in its own on_start, so both the component and its source are tested
// before the write.
void FrontLift::set_pitch(float pitch) {
  if (soundG && soundG->audioF) soundG->audioF->pitch = pitch;
}

void FrontLift::describe(TypeBuilder<FrontLift>& t) {
  using L = FrontLift;
  t.field("targetA_L", &L::targetA_L)
      .field("targetB_R", &L::targetB_R)
      .field("speed", &L::speed)
      .field("KeyFOR_L", &L::KeyFOR_L)
      .field("KeyAB_L", &L::KeyAB_L)
      .field("KeyBAK_L", &L::KeyBAK_L)
      .field("forwardPos_L", &L::forwardPos_L)
      .field("rearPos_L", &L::rearPos_L)
      .field("KeyFOR_R", &L::KeyFOR_R)
      .field("KeyAB_R", &L::KeyAB_R)
      .field("KeyBAK_R", &L::KeyBAK_R)
      .field("forwardPos_R", &L::forwardPos_R)
      .field("rearPos_R", &L::rearPos_R)
      .field("soundG", &L::soundG);
  t.op("FrontliftupL", &L::FrontliftupL)
      .op("FrontliftdowenL", &L::FrontliftdowenL)
      .op("FrontliftupR", &L::FrontliftupR)
      .op("FrontliftdowenR", &L::FrontliftdowenR);
}

}  // namespace gw
