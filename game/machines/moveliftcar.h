#pragma once
// One lift part of the backhoe loader (the side access platform in the scene), moved between a
// lowered and a raised local position by two keys and by a press/release button pair.
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"

namespace gw {

class Moveliftcar : public Component {
 public:
  Ref<Node> target;          // the lift part
  float speed = 0;           // lift rate, parent units per second
  Key Key1;                  // held: lower (toward forwardPos)
  Key Key2;                  // held: raise (toward rearPos)
  Vec3 forwardPos{0, 0, 0};  // lowered local position
  Vec3 rearPos{0, 0, 0};     // raised local position
  Ref<SoundSource> audioF;   // replaced at start by this node's source; nothing plays it

  void on_start() override;
  // Buttons first, then keys: a button and a key in the same direction make two steps.
  void on_frame() override;

  // Button pairs: each only sets or clears its flag.
  void indirbuton();
  void indirbutondur();
  void kaldirbuton();
  void kaldirbutondur();

  static void describe(TypeBuilder<Moveliftcar>& t);

 private:
  void indir();   // one step toward forwardPos
  void kaldir();  // one step toward rearPos

  bool pressing = false;  // lower button held
  bool presiki = false;   // raise button held
};

}  // namespace gw
