/*
 * Moves one node between two local positions, by keys read directly or by button flags that stay
 * set between frames. The button operations only change flags; on_frame turns each set flag into
 * one step per frame.
 */
#include "game/machines/moveliftcar.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/machines/backhoe_motion.h"

namespace gw {

void Moveliftcar::on_start() {
  audioF = node().get<SoundSource>();
}

// The four tests do not exclude each other: at speed 1 and a frame time of 0.02, button and key in
// the same direction ask for 0.04 units.
void Moveliftcar::on_frame() {
  const Input& in = engine().input();
  const float dt = engine().time().delta_time;
  // 1-2. Buttons.
  if (pressing) indir();
  if (presiki) kaldir();
  // 3-4. Keys.
  if (in.key(Key1)) move_toward(target.get(), forwardPos, speed, dt);
  if (in.key(Key2)) move_toward(target.get(), rearPos, speed, dt);
}

void Moveliftcar::indir() {
  move_toward(target.get(), forwardPos, speed, engine().time().delta_time);
}
void Moveliftcar::kaldir() {
  move_toward(target.get(), rearPos, speed, engine().time().delta_time);
}

// The flag holds until indirbutondur clears it, so a press without its release keeps the part
// moving.
void Moveliftcar::indirbuton() {
  pressing = true;
}
void Moveliftcar::indirbutondur() {
  pressing = false;
}
void Moveliftcar::kaldirbuton() {
  presiki = true;
}
void Moveliftcar::kaldirbutondur() {
  presiki = false;
}

void Moveliftcar::describe(TypeBuilder<Moveliftcar>& t) {
  using M = Moveliftcar;
  t.field("target", &M::target)
      .field("speed", &M::speed)
      .field("Key1", &M::Key1)
      .field("Key2", &M::Key2)
      .field("forwardPos", &M::forwardPos)
      .field("rearPos", &M::rearPos)
      .field("pressing", &M::pressing)
      .field("presiki", &M::presiki)
      .field("audioF", &M::audioF);
  t.op("indirbuton", &M::indirbuton)
      .op("indirbutondur", &M::indirbutondur)
      .op("kaldirbuton", &M::kaldirbuton)
      .op("kaldirbutondur", &M::kaldirbutondur);
}

}  // namespace gw
