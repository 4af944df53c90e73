#pragma once
// The six-wheeled truck of the crane site: throttle, brake and reverse on "Vertical", steering on
// "Horizontal", sport key, handbrake, suspension lift, headlights, turn signal, lamps, engine
// pitch, km/h readout and the coupling probe that wakes a trailer above the coupling point.
// All of its work happens in the frame step while it is enabled (the vehicle switcher enables it
// when the player takes the truck).
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/crane_site/trailer_link.h"

namespace gw {

class OrvTruckController : public Component {
 public:
  Ref<RigidBody> trucRig;  // the truck body
  Ref<Node> centerOfMass;  // its local position becomes the body's centre of mass
  Ref<Wheel> wheelColFL;   // front wheels: steered, not driven
  Ref<Wheel> wheelColFR;
  Ref<Wheel> wheelColBL1;  // rear wheels of axles 1 and 2: driven
  Ref<Wheel> wheelColBL2;
  Ref<Wheel> wheelColBR1;
  Ref<Wheel> wheelColBR2;
  Ref<Node> wheelFL;  // the visible wheel models, same order
  Ref<Node> wheelFR;
  Ref<Node> wheelBL1;
  Ref<Node> wheelBL2;
  Ref<Node> wheelBR1;
  Ref<Node> wheelBR2;
  float motor = 0;                // drive torque per driven wheel at full input, N m
  float maxMotor = 0;             // top speed, m/s: the body's velocity is clamped to it
  float spotrMotor = 0;           // drive torque per driven wheel while the sport key is held, N m
  float steer = 0;                // front steer angle at full input, degrees
  float brace = 0;                // service brake torque at full back input, N m
  float maxBrace = 0;             // handbrake torque, N m
  float m_Vertical = 0;           // this frame's "Vertical", -1 to 1
  float m_Horizontal = 0;         // this frame's "Horizontal", -1 to 1
  Key wheelUpKey;                 // raises the body (the wheel centres move down)
  Key wheelDownKey;               // lowers the body (the wheel centres move up)
  float speedWheelUp = 0;         // lift speed, local units per second
  float maxminWheelUp = 0;        // tracked local height of the wheel centres
  float minWheelUp = 0;           // lowest allowed wheel-centre height
  float maxWheelUp = 0;           // highest allowed wheel-centre height
  Ref<SoundSource> wheelUpSound;  // sound of the lift
  ClipRef clip1;                  // played while a lift key is pressed
  ClipRef clip2;                  // played once when a lift key is released
  Key sportMotor;                 // sport key, active while held
  Key braceKeye;                  // handbrake key, active while held
  Key headlightsKey;              // headlights toggle
  Key trunSignalKey;              // turn-signal toggle
  float T = 0;  // holding brake torque on the rear wheels at standstill without input, N m
  float M = 0;  // drag brake torque on the rear wheels when rolling without input, N m
  Ref<LightSource> reversBL;  // reversing lamps
  Ref<LightSource> reversBR;
  Ref<LightSource> braceBL;  // brake lamps
  Ref<LightSource> braceBR;
  std::vector<Ref<LightSource>> headlights;  // headlamps
  std::vector<Ref<LightSource>> trunSignal;  // turn-signal lamps
  Ref<MeshRenderer>
      matLight;  // the lamp renderer; its material's "_EMISSION" follows the headlights
  Ref<SoundSource> headlightsSound;  // played on every headlight toggle
  Ref<SoundSource> trunSignalSound;  // played when the signal starts, stopped when it ends
  Ref<SoundSource> motorSound;       // engine loop; its pitch follows the wheels
  Ref<UiImage> turnSignalIm;         // turn-signal indicator
  Ref<UiImage> lightIm;              // headlight indicator
  Ref<UiImage> brakeIm;              // handbrake indicator
  Ref<UiImage> connectedImGreen;     // shown while a trailer that can be coupled is above rayTruck
  Ref<UiText> speedTruck;            // speed readout, km/h
  Ref<Node> rayTruck;                // origin of the coupling probe (the coupling point)
  std::vector<Ref<TrailerLink>> trailerScript;  // the trailers this truck can tow

  void on_start() override;
  void on_frame() override;

  void UpdateWheelPoses();
  void Steer();
  void Brace();
  void Light();
  void WheelUpTruck();
  void SoundEngine();

  static void describe(TypeBuilder<OrvTruckController>& t);

 private:
  void Motor();
  void UpdateWheel(const Ref<Wheel>& wheel, const Ref<Node>& model);
  StagedRoutine TrunSignalIE();
  void lift_keys();
  void coupling_probe();
  void set_rear_brakes(float torque);
  void set_all_brakes(float torque);

  bool spotrMotor_Bool = true;     // true: torque `motor`; false: `spotrMotor`
  bool revers_Bool = false;        // back input reverses instead of braking
  int checkRevers_int = 0;         // the front-left wheel's rpm, truncated toward zero
  bool wheelUpTruck_Bool = true;   // lift direction: true moves the wheel centres down
  bool trunSignal_Bool = true;     // the signal is off; the next press starts it
  bool headlightsKey_Bool = true;  // the headlights are off; the next press switches them on
  bool bracKeye_Bool = true;       // the handbrake is not held
  float maxEngineRPM = 6000;
  float minEngineRPM = 1000;
  float engineRPM = 0;
  int currentGear = 0;       // no operation changes it
  float gearShiftRate = 12;  // engine rpm per wheel rpm
};

}  // namespace gw
