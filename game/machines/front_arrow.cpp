#include "game/machines/front_arrow.h"

#include <utility>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"

namespace gw {

namespace {
constexpr float kMovingPitch = 1.14f;  // hydraulic pitch while a part moves
constexpr float kRestPitch = 1.0f;     // after a direction key is released
constexpr float kDeadZone = 0.3f;      // joystick axes move nothing up to this (strict compare)
constexpr const char* kJoystick = "dozer";
}  // namespace

void FrontArrow::on_start() {
  // 1. The linkage part keeps its scene orientation; arm and plate start from zero.
  if (Det) DetRot = Det->local_euler_angles();
  // 2. The loader's own hydraulic sound.
  audioF = node().get<SoundSource>();
}

void FrontArrow::on_frame() {
  const Input& in = engine().input();
  const float dt = engine().time().delta_time;

  // 1. The joystick writes the two flags of an axis only while that axis is pushed past its dead
  //    zone or held by a finger (and once as it is let go); otherwise the buttons' flags stand.
  //    Down lowers the arm, up raises it; right tips the plate positive.
  const Vec2 stick = in.joystick(kJoystick);
  const bool held = in.joystick_held(kJoystick);
  if (plateStickUse_.writes(held, stick.x, kDeadZone)) {
    pressing = stick.x > kDeadZone;
    presiki = stick.x < -kDeadZone;
  }
  if (armStickUse_.writes(held, stick.y, kDeadZone)) {
    kova = stick.y < -kDeadZone;
    kovaa = stick.y > kDeadZone;
  }

  // 2. Requested steps.
  if (pressing) indir();
  if (presiki) kaldir();
  if (kova) kovaindir();
  if (kovaa) kovakaldir();

  // 3. Ranges kept in order (after the requested steps, which used them as they were).
  if (minArmAngle > maxArmAngle) std::swap(minArmAngle, maxArmAngle);
  if (minPlateAngle > maxPlateAngle) std::swap(minPlateAngle, maxPlateAngle);
  if (minDetAngle > maxDetAngle) std::swap(minDetAngle, maxDetAngle);

  // 4. Arm chords: the negative step only when the positive one was not made.
  const bool arm_moved = in.key(KeyAB1) && in.key(KeyFOR1) && arm_step(+armSpeed * dt);
  if (!arm_moved && in.key(KeyAB1) && in.key(KeyBAK1)) arm_step(-armSpeed * dt);

  // 5. Plate chords, the same way.
  const bool plate_moved = in.key(KeyAB2) && in.key(KeyFOR2) && plate_step(+plateSpeed * dt);
  if (!plate_moved && in.key(KeyAB2) && in.key(KeyBAK2)) plate_step(-plateSpeed * dt);

  // 6. A released direction key wins over any step of this frame.
  if (in.key_up(KeyFOR1) || in.key_up(KeyBAK1) || in.key_up(KeyFOR2) || in.key_up(KeyBAK2))
    set_pitch(kRestPitch);

  // 7. The poses, every frame.
  set_local_euler(arm.get(), armRot, armPose_);
  set_local_euler(plate.get(), plateRot, platePose_);
  set_local_euler(Det.get(), DetRot, detPose_);
}

void FrontArrow::on_after_frame() {
  align_piston_pair(Pis1T, Pis2T, rest_[0]);
  align_piston_pair(Pis1J, Pis2J, rest_[1]);
  align_piston_pair(Pis1H, Pis2H, rest_[2]);
  align_piston_pair(Pis1K, Pis2K, rest_[3]);
  align_piston_pair(Pis1C, Pis2C, rest_[4]);
}

bool FrontArrow::plate_step(float d) {
  const float n = plateRot.x + d;
  if (!(minPlateAngle <= n && n <= maxPlateAngle)) return false;
  plateRot.x = n;
  set_pitch(kMovingPitch);
  return true;
}

bool FrontArrow::arm_step(float d) {
  const float n = armRot.x + d;
  if (!(minArmAngle <= n && n <= maxArmAngle)) return false;
  armRot.x = n;
  // Plate and linkage turn back by the same angle, untested against any range.
  plateRot.x -= d;
  DetRot.x -= d;
  set_pitch(kMovingPitch);
  return true;
}

void FrontArrow::indir() {
  plate_step(+plateSpeed * engine().time().delta_time);
}
void FrontArrow::kaldir() {
  plate_step(-plateSpeed * engine().time().delta_time);
}
void FrontArrow::kovaindir() {
  arm_step(+armSpeed * engine().time().delta_time);
}
void FrontArrow::kovakaldir() {
  arm_step(-armSpeed * engine().time().delta_time);
}

// A positive slider value tips the plate in the negative direction.
void FrontArrow::OnValueChanged(float value) {
  plate_step(-value * engine().time().delta_time);
}

void FrontArrow::indirbuton() {
  pressing = true;
}
void FrontArrow::indirbutondur() {
  pressing = false;
}
void FrontArrow::kaldirbuton() {
  presiki = true;
}
void FrontArrow::kaldirbutondur() {
  presiki = false;
}
void FrontArrow::butononkovakaldir() {
  kova = true;
}
void FrontArrow::butononkovakaldirdur() {
  kova = false;
}
void FrontArrow::butononkovaindir() {
  kovaa = true;
}
void FrontArrow::butononkovaindirdur() {
  kovaa = false;
}

void FrontArrow::set_pitch(float pitch) {
  if (audioF) audioF->pitch = pitch;
}

void FrontArrow::describe(TypeBuilder<FrontArrow>& t) {
  using F = FrontArrow;
  t.field("KeyFOR1", &F::KeyFOR1)
      .field("KeyAB1", &F::KeyAB1)
      .field("KeyBAK1", &F::KeyBAK1)
      .field("KeyFOR2", &F::KeyFOR2)
      .field("KeyAB2", &F::KeyAB2)
      .field("KeyBAK2", &F::KeyBAK2)
      .field("Det", &F::Det)
      .field("arm", &F::arm)
      .field("plate", &F::plate)
      .field("armRot", &F::armRot)
      .field("plateRot", &F::plateRot)
      .field("DetRot", &F::DetRot)
      .field("DetSpeed", &F::DetSpeed)
      .field("armSpeed", &F::armSpeed)
      .field("plateSpeed", &F::plateSpeed)
      .field("minArmAngle", &F::minArmAngle)
      .field("maxArmAngle", &F::maxArmAngle)
      .field("minDetAngle", &F::minDetAngle)
      .field("maxDetAngle", &F::maxDetAngle)
      .field("minPlateAngle", &F::minPlateAngle)
      .field("maxPlateAngle", &F::maxPlateAngle)
      .field("Pis1T", &F::Pis1T)
      .field("Pis2T", &F::Pis2T)
      .field("Pis1J", &F::Pis1J)
      .field("Pis2J", &F::Pis2J)
      .field("Pis1K", &F::Pis1K)
      .field("Pis2K", &F::Pis2K)
      .field("Pis1H", &F::Pis1H)
      .field("Pis2H", &F::Pis2H)
      .field("Pis1C", &F::Pis1C)
      .field("Pis2C", &F::Pis2C)
      .field("audioF", &F::audioF)
      .field("pressing", &F::pressing)
      .field("presiki", &F::presiki)
      .field("kova", &F::kova)
      .field("kovaa", &F::kovaa)
      .field("sliderbir", &F::sliderbir);
  t.op("OnValueChanged", &F::OnValueChanged)
      .op("indirbuton", &F::indirbuton)
      .op("indirbutondur", &F::indirbutondur)
      .op("kaldirbuton", &F::kaldirbuton)
      .op("kaldirbutondur", &F::kaldirbutondur)
      .op("butononkovakaldir", &F::butononkovakaldir)
      .op("butononkovakaldirdur", &F::butononkovakaldirdur)
      .op("butononkovaindir", &F::butononkovaindir)
      .op("butononkovaindirdur", &F::butononkovaindirdur);
}

}  // namespace gw
