#pragma once
// The four-wheeled truck of the driving levels: engine torque on the rear wheels scaled by the
// current gear, speed-sensitive steering of the front wheels, service, coasting and handbrake
// braking, brake and reversing lamps, a drag that rises above the top speed, an automatic gearbox
// run by a routine every 0.01 s, and the revolutions the engine sound follows.
//
// The driving input writes throttleInput, steerInput and handBrake every frame; the upgrade
// loader writes enginePower, maxSpeed and brakePower once when the level starts. Wheels: [0]
// front left, [1] front right (steered), [2] and [3] rear (driven). A scene file whose wheel list
// holds fewer than four wheels, whose models do not pair with them, or whose gears reach past
// gearsPower is refused when it loads.
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class DriveAudio;

class DriveController : public Component {
 public:
  bool canControll = false;                 // the engine step runs only while set
  std::vector<Ref<Wheel>> Wheel_Colliders;  // [0] FL, [1] FR steered; [2], [3] rear driven
  std::vector<Ref<Node>> Wheel_Transforms;  // the visible wheel models, same order
  Ref<Node> steeringWheel;                  // the steering-wheel model in the cab; may be absent
  float currentSpeed = 0;                   // miles per hour (body speed x 2.23694)
  float enginePower = 1400;                 // motor torque at full throttle, N m
  float brakePower = 1400;                  // full brake torque, N m
  std::vector<float> gearsPower;            // torque factor of each gear
  float maxSteer = 43;                      // steer angle at full input, degrees
  float maxSpeed = 74;                      // miles per hour above which the drag rises
  float throttleInput = 0;                  // -1 to 1
  float steerInput = 0;                     // -1 (left) to 1 (right)
  bool handBrake = false;
  Vec3 velocity{0, 0, 0};  // the body's world velocity this frame, m/s
  Vec3 localVel{0, 0, 0};  // the same in the vehicle's own frame
  bool reversing = false;  // moving backward in its own frame (localVel.z < 0)
  Ref<RigidBody> rigid;    // the body on the same node, taken at start
  int numberOfGears = 10;
  int currentGear = 0;          // 0-based
  float GearFactor = 0;         // position within the current gear's speed band, 0 to 1, smoothed
  float Revs = 0;               // engine revolutions, 0 to 1
  float GearShiftDelay = 0.3f;  // seconds an upshift waits
  Ref<DriveAudio> audioTruck;   // the sound component on the same node, taken at start
  std::vector<Ref<LightSource>> brakeLights;
  std::vector<Ref<LightSource>> reverseLights;
  bool isMobile = false;      // nothing reads it
  float nextGearSpeed = 300;  // miles per hour that the gear bands divide
  // Handling, tuned per vehicle in its scene. Above steerLimitSpeed the usable steer angle is
  // maxSteer x steerLimitSpeed / currentSpeed (10 mph: the angle halves at 20 mph); centerOfMass
  // is set on the body (and on the front-left wheel's body) at start, in the node's frame.
  float steerLimitSpeed = 10;  // miles per hour
  Vec3 centerOfMass{0, 0, 0};  // metres

  void on_start() override;
  void on_frame() override;

  void VehicleEngine();
  void LightIntensity(float value, bool reverse);
  void CalculateRevs();
  void CalculateGearFactor();
  void BackingUpSound();
  static float CurveFactor(float x) { return 1 - (1 - x) * (1 - x); }
  static float ULerp(float from, float to, float t) { return (1 - t) * from + t * to; }

  static void describe(TypeBuilder<DriveController>& t);

 private:
  StagedRoutine GearChanging();
  Wheel* wheel(std::size_t i) const {
    return i < Wheel_Colliders.size() ? Wheel_Colliders[i].get() : nullptr;
  }
  float gear_power() const;
  void set_engine_volume(float v);
};

}  // namespace gw
