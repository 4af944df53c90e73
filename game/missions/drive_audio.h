#pragma once
// The driving truck's sounds: the engine loop, whose pitch follows the revolutions of the
// DriveController on the same node (its volume is the gearbox's), and the reversing beeper, which
// the controller plays and stops.
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class DriveController;

class DriveAudio : public Component {
 public:
  Ref<SoundSource> audioSource;       // the engine loop
  Ref<SoundSource> vehicleBackingUp;  // the reversing beeper
  float idlePitch = 0.7f;             // pitch at 0 revolutions
  float topPitch = 1.8f;              // pitch at full revolutions

  void on_start() override;
  void on_after_frame() override;  // after the controller's frame, whatever the order

  static void describe(TypeBuilder<DriveAudio>& t);

 private:
  Ref<DriveController> controller_;
};

}  // namespace gw
