#pragma once
// The driving levels' own controls: the on-screen steering wheel, the horn and the camera
// switcher. The driving input reads the wheel's angle, sounds the horn and steps the cameras; the
// trailer-camera zones pick a camera and lock the switcher while the truck is inside.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

// The on-screen steering wheel: turned by dragging around its centre, springing back to 0 when
// let go. wheelAngle() is degrees, positive to the right, within +-maximumSteeringAngle().
class SteeringWheelControl : public UiSteeringWheel {
 public:
  float wheelAngle() const { return angle(); }
  float maximumSteeringAngle() const { return maximum_angle; }

  static void describe(TypeBuilder<SteeringWheelControl>& t);
};

// The horn: HornOn starts the horn fitted to the chosen vehicle (car id + "HornID", car id =
// "TruckID") unless it is sounding; HornOff switches the source to the air brake and plays it.
class HornComponent : public Component {
 public:
  Ref<SoundSource> hornSource;     // plays the horn, then the air brake
  std::vector<float> hornPitches;  // pitch of each horn id; an id past the end takes entry 0
  ClipRef hornClip;                // the horn sound
  ClipRef airBrakeClip;            // played by HornOff

  void HornOn();
  void HornOff();
  bool sounding() const { return sounding_; }

  static void describe(TypeBuilder<HornComponent>& t);

 private:
  bool sounding_ = false;
};

// The cameras of a driving level: one camera node active at a time. NextCam steps through the
// first `drivingCameras` of them (all when 0) unless a trailer zone has cleared canChangeCamera;
// ActivateCam(i) shows camera i whatever the flag. A key steps them too, for the window.
class CameraSwitcher : public Component {
 public:
  std::vector<Ref<Node>> cameras;  // camera 0 is the default driving camera
  int drivingCameras = 0;          // NextCam cycles through cameras 0..drivingCameras-1
  bool canChangeCamera = true;     // false while a trailer zone holds its camera
  int activeCamera = 0;
  Key nextKey;  // steps like NextCam (none: no key)

  void on_start() override;
  void on_frame() override;
  void NextCam();
  void ActivateCam(int index);

  static void describe(TypeBuilder<CameraSwitcher>& t);
};

// The default driving camera: it follows behind the truck at a distance and height, turning with
// it smoothly, and looks at a point above the truck.
class ChaseCamera : public Component {
 public:
  Ref<Node> target;         // the truck followed
  float distance = 9;       // metres behind
  float height = 4;         // metres above
  float lookHeight = 1.5f;  // metres above the target that the camera looks at
  float smoothing = 4;      // how fast it catches up, per second

  void on_enable() override;
  void on_after_frame() override;

  static void describe(TypeBuilder<ChaseCamera>& t);

 private:
  Vec3 wanted() const;
};

}  // namespace gw
