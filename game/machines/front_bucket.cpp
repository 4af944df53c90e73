#include "game/machines/front_bucket.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"

namespace gw {

namespace {
constexpr float kMovingPitch = 1.14f;  // hydraulic pitch while the bucket tilts by key
constexpr float kRestPitch = 1.0f;     // after a direction key is released
}  // namespace

void FrontBucket::on_start() {
  if (target) myRotation = target->local_euler_angles();
}

void FrontBucket::on_frame() {
  const Input& in = engine().input();
  // 1. Positive chord, or the release of its direction key.
  if (in.key(KeyAB) && in.key(KeyFOR)) {
    Frontbucketfor();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyFOR)) {
    set_pitch(kRestPitch);
  }
  // 2. Negative chord: with both direction keys held both steps run.
  if (in.key(KeyAB) && in.key(KeyBAK)) {
    Frontbucketrea();
    set_pitch(kMovingPitch);
  } else if (in.key_up(KeyBAK)) {
    set_pitch(kRestPitch);
  }
}

void FrontBucket::on_after_frame() {
  align_piston_pair(Pis1T, Pis2T, rest_);
}

void FrontBucket::Frontbucketfor() {
  tilt(+1);
}
void FrontBucket::Frontbucketrea() {
  tilt(-1);
}

void FrontBucket::tilt(float sign) {
  // 1-2. Step and clamp the chosen component; an axis outside 0..2 changes nothing.
  step_euler_component(myRotation, static_cast<int>(myRotAxis),
                       sign * speed * engine().time().delta_time, minValue, maxValue);
  // 3. The target takes the stored angles, also when nothing changed.
  set_local_euler(target.get(), myRotation, pose_);
}

void FrontBucket::set_pitch(float pitch) {
  if (soundT && soundT->audioF) soundT->audioF->pitch = pitch;
}

void FrontBucket::describe(TypeBuilder<FrontBucket>& t) {
  using B = FrontBucket;
  t.field("Pis1T", &B::Pis1T)
      .field("Pis2T", &B::Pis2T)
      .field("KeyFOR", &B::KeyFOR)
      .field("KeyAB", &B::KeyAB)
      .field("KeyBAK", &B::KeyBAK)
      .field("speed", &B::speed)
      .field("minValue", &B::minValue)
      .field("maxValue", &B::maxValue)
      .field("myRotation", &B::myRotation)
      .field("target", &B::target)
      .field("myRotAxis", &B::myRotAxis)
      .field("soundT", &B::soundT);
  t.op("Frontbucketfor", &B::Frontbucketfor).op("Frontbucketrea", &B::Frontbucketrea);
}

}  // namespace gw
