/*
 * Maps the drive controller's revolutions to the engine loop's pitch after each frame, doing
 * nothing without a sound or controller.
 */
#include "game/missions/drive_audio.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "game/missions/drive_controller.h"

namespace gw {

void DriveAudio::on_start() {
  controller_ = node().get<DriveController>();
}

void DriveAudio::on_after_frame() {
  if (!audioSource || !controller_) return;
  const float revs = std::clamp(controller_->Revs, 0.0f, 1.0f);
  // With the default pitches, half revolutions give 0.7 + 1.1 x 0.5 = 1.25.
  audioSource->pitch = idlePitch + (topPitch - idlePitch) * revs;
}

void DriveAudio::describe(TypeBuilder<DriveAudio>& t) {
  t.field("audioSource", &DriveAudio::audioSource)
      .field("vehicleBackingUp", &DriveAudio::vehicleBackingUp)
      .field("idlePitch", &DriveAudio::idlePitch)
      .field("topPitch", &DriveAudio::topPitch);
}

}  // namespace gw
