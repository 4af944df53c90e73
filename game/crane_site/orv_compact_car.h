#pragma once
// The crane carrier's drive: a six-wheeled carrier on three axles, throttle, brake and reverse on
// "Vertical", steering on "Horizontal" (axles 1 and 2 one way, axle 3 the other), a sport key, a
// handbrake key, the engine pitch (which the crane nudges and this component eases back) and the
// km/h readout. The crane's power switch stops the input through `powerCarBool`.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class OrvCompactCar : public Component {
 public:
  Ref<RigidBody> rigCrane;    // the carrier's body
  Ref<Node> centerOfMassObj;  // its local position becomes the body's centre of mass
  Key trunSignalKey;          // no operation reads them
  Key headlightsKey;
  bool headlightsKey_Bool = true;  // no operation reads them
  bool trunSignalKey_Bool = true;
  Ref<MeshRenderer> matLight;  // the lamp renderer; "_EMISSION" is switched off when first enabled
  bool powerCarBool = true;    // the carrier takes input and drives (false while the crane is on)
  Ref<Wheel> wColL1;           // left wheels of axles 1, 2 and 3
  Ref<Wheel> wColL2;
  Ref<Wheel> wColL3;
  Ref<Wheel> wColR1;  // right wheels of axles 1, 2 and 3
  Ref<Wheel> wColR2;
  Ref<Wheel> wColR3;
  Ref<Node> wTransL1;  // the visible wheel models, same order
  Ref<Node> wTransL2;
  Ref<Node> wTransL3;
  Ref<Node> wTransR1;
  Ref<Node> wTransR2;
  Ref<Node> wTransR3;
  Key sportKey;                 // sport key, active while held
  float motor = 0;              // drive torque per wheel at full input, N m
  float maxMotor = 0;           // top speed, m/s: the body's velocity is clamped to it
  float spotrMotor = 0;         // drive torque per wheel while the sport key is held, N m
  float m_Vertical = 0;         // this frame's "Vertical", -1 to 1
  bool spotrMotor_Bool = true;  // true: torque `motor`; false: `spotrMotor`
  bool revers_Bool = false;     // back input reverses instead of braking
  int checkRevers_int = 0;      // no operation uses it
  float m_Horizontal = 0;       // this frame's "Horizontal", -1 to 1
  float steerFor = 0;           // steer angle of axles 1 and 2 at full input, degrees
  float steerBack = 0;          // counter-steer angle of axle 3 at full input, degrees
  Key braceKeye;                // handbrake key
  float brace = 0;              // service brake torque at full back input, N m
  float maxBrace = 0;           // handbrake torque, N m
  bool bracKey_Bool = true;     // the handbrake is not held
  float T = 0;                  // holding brake torque at standstill without input, N m
  float M = 0;                  // drag brake torque when rolling without input, N m
  Ref<UiImage> brakeIm;         // handbrake indicator
  Ref<UiImage> trunSignalIm;    // no operation of the drive uses them
  Ref<UiImage> lightIm;
  Ref<UiText> speedCraneText;    // speed readout, km/h
  Ref<LightSource> brakeLightL;  // brake lamps, switched by the handbrake key
  Ref<LightSource> brakeLightR;
  Ref<LightSource> reversLightL;  // no operation of the drive uses them
  Ref<LightSource> reversLightR;
  Ref<LightSource> headlightsFL;
  Ref<LightSource> headlightsFR;
  std::vector<Ref<LightSource>> trunSignal;
  Ref<SoundSource> headlightsSound;  // no operation uses them
  Ref<SoundSource> trunSignalSound;
  Ref<SoundSource> motorSound;   // engine loop whose pitch this component eases
  float maxEngineRPM = 6000;     // upper bound of the engine speed
  float minEngineRPM = 1000;     // lower bound of the engine speed
  float engineRPM = 0;           // engine speed of this frame
  int currentGear = 0;           // no operation changes it
  float gearShiftRate = 12;      // engine rpm per wheel rpm
  float pitchSoundCrane = 0.9f;  // base pitch of the engine sound (the crane sets it)

  void on_start() override;
  void on_frame() override;

  void Steer();
  void Brace();
  void SoundEngine();
  void UpdateWheelPoses();

  static void describe(TypeBuilder<OrvCompactCar>& t);

 private:
  void Motor();
  void UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model);
  void set_all_brakes(float torque);
  // While the crane is on: drive torques 0 and the handbrake torque on all six wheels.
  void hold_still();
};

}  // namespace gw
