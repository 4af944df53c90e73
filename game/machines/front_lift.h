#pragma once
// The backhoe loader's two front stabiliser legs, raised and lowered by key chords, each between
// two local positions. While a leg moves by key it raises the pitch of the machine's shared
// hydraulic sound, the sound source of the rear arm component.
#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "game/machines/rear_arron.h"

namespace gw {

class FrontLift : public Component {
 public:
  Ref<Node> targetA_L;         // left front leg
  Ref<Node> targetB_R;         // right front leg
  float speed = 0;             // rate of both legs, parent units per second
  Key KeyFOR_L;                // left leg raise key
  Key KeyAB_L;                 // left leg enabling key
  Key KeyBAK_L;                // left leg lower key
  Vec3 forwardPos_L{0, 0, 0};  // left leg local position reached by raising
  Vec3 rearPos_L{0, 0, 0};     // left leg local position reached by lowering
  Key KeyFOR_R;                // right leg raise key
  Key KeyAB_R;                 // right leg enabling key
  Key KeyBAK_R;                // right leg lower key
  Vec3 forwardPos_R{0, 0, 0};  // right leg raised position
  Vec3 rearPos_R{0, 0, 0};     // right leg lowered position
  Ref<RearArron> soundG;       // only its sound source audioF is used

  // The four chord tests.
  void on_frame() override;

  // One step each; none changes the sound.
  void FrontliftupL();     // left leg toward forwardPos_L
  void FrontliftdowenL();  // left leg toward rearPos_L
  void FrontliftupR();     // right leg toward forwardPos_R
  void FrontliftdowenR();  // right leg toward rearPos_R

  static void describe(TypeBuilder<FrontLift>& t);

 private:
  void set_pitch(float pitch);
};

}  // namespace gw
