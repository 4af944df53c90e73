#pragma once
// The backhoe loader's front loader: the arm, the bucket plate and the linkage part, each turned
// about its local X axis. Worked by the on-screen joystick "dozer" (it writes the four request
// flags while in use), the buttons' flag pairs, two key chords and a slider handler. When the arm
// turns, plate and linkage turn by the same angle the other way so that the bucket keeps its
// attitude. A step that would leave its range is refused whole: nothing is clamped.
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"

namespace gw {

class FrontArrow : public Component {
 public:
  Key KeyFOR1;              // with KeyAB1: arm step positive (lowers the arm)
  Key KeyAB1;               // enabling key of the arm chords
  Key KeyBAK1;              // with KeyAB1: arm step negative (raises the arm)
  Key KeyFOR2;              // with KeyAB2: plate step positive (tips down)
  Key KeyAB2;               // enabling key of the plate chords
  Key KeyBAK2;              // with KeyAB2: plate step negative (tips up)
  Ref<Node> Det;            // linkage part that counter-rotates with the arm
  Ref<Node> arm;            // loader arm; its rest pose is its zero local rotation
  Ref<Node> plate;          // bucket plate; its rest pose is its zero local rotation
  float DetSpeed = 0;       // kept for the scenes; no operation reads it
  float armSpeed = 0;       // arm rate, degrees per second; also the counter-rotation rate
  float plateSpeed = 0;     // plate rate, degrees per second
  float minArmAngle = 0;    // lowest allowed arm X angle, degrees
  float maxArmAngle = 0;    // highest allowed arm X angle, degrees
  float minPlateAngle = 0;  // lowest allowed plate X angle, degrees
  float maxPlateAngle = 0;  // highest allowed plate X angle, degrees
  Ref<Node> Pis1T, Pis2T;   // piston pairs; any may be absent
  Ref<Node> Pis1J, Pis2J;
  Ref<Node> Pis1K, Pis2K;
  Ref<Node> Pis1H, Pis2H;
  Ref<Node> Pis1C, Pis2C;
  Ref<SoundSource> audioF;  // the loader's hydraulic sound; replaced at start by this node's
  Ref<UiSlider> sliderbir;  // kept for the scenes; no operation reads it

  // Reads the linkage part's starting angles and the sound source on this node.
  void on_start() override;
  // Joystick, requested steps, range order, chords, release pitch, then the poses are written.
  void on_frame() override;
  // Piston pairs T, J, H, K, C.
  void on_after_frame() override;

  // Slider handler: one plate step of -value * dt degrees.
  void OnValueChanged(float value);
  // Button pairs: each only sets or clears its flag; a held button moves its part every frame
  // unless the joystick is in use.
  void indirbuton();
  void indirbutondur();
  void kaldirbuton();
  void kaldirbutondur();
  void butononkovakaldir();
  void butononkovakaldirdur();
  void butononkovaindir();
  void butononkovaindirdur();

  static void describe(TypeBuilder<FrontArrow>& t);

 private:
  // One step each; a step whose end lies outside its range is refused.
  void indir();       // plate +plateSpeed * dt
  void kaldir();      // plate -plateSpeed * dt
  void kovaindir();   // arm +armSpeed * dt
  void kovakaldir();  // arm -armSpeed * dt
  bool plate_step(float d);
  bool arm_step(float d);
  void set_pitch(float pitch);

  Vec3 armRot{0, 0, 0};    // arm local Euler angles, degrees; only X changes
  Vec3 plateRot{0, 0, 0};  // plate local Euler angles; only X changes
  Vec3 DetRot{0, 0, 0};    // linkage local Euler angles, read at start; only X changes
  float minDetAngle = 0;   // linkage range, kept in order each frame; no motion tests it
  float maxDetAngle = 0;
  bool pressing = false;                     // plate positive requested this frame
  bool presiki = false;                      // plate negative requested
  bool kova = false;                         // arm positive requested
  bool kovaa = false;                        // arm negative requested
  JoystickAxisUse plateStickUse_;            // "dozer" horizontal
  JoystickAxisUse armStickUse_;              // "dozer" vertical
  EulerPose armPose_, platePose_, detPose_;  // what the three parts were last posed with
  PistonPairRest rest_[5];                   // the five pairs in their order of alignment
};

}  // namespace gw
