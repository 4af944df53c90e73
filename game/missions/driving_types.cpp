// Registration of the driving levels' types.
#include "engine/serial/registry.h"
#include "game/missions/checkpoints.h"
#include "game/missions/drive_audio.h"
#include "game/missions/drive_controller.h"
#include "game/missions/driving_controls.h"
#include "game/missions/free_cameras.h"
#include "game/missions/input_system.h"
#include "game/missions/level_manager.h"
#include "game/missions/upgrade_loader.h"

namespace gw {

// Each class is registered under a string equal to its class name. The string is separate from the
// template argument, so renaming a class leaves its registered name as it was until the string is
// edited too. The headers included above supply the class definitions; a new type needs its header
// there and its own line here.
void register_driving_types(Registry& r) {
  r.add<DriveController>("DriveController");
  r.add<DriveAudio>("DriveAudio");
  r.add<InputSystem>("InputSystem");
  r.add<SteeringWheelControl>("SteeringWheelControl");
  r.add<HornComponent>("HornComponent");
  r.add<CameraSwitcher>("CameraSwitcher");
  r.add<ChaseCamera>("ChaseCamera");
  r.add<CheckpointManager>("CheckpointManager");
  r.add<CheckpointTrigger>("CheckpointTrigger");
  r.add<GuideLight>("GuideLight");
  r.add<TrailerCamera>("TrailerCamera");
  r.add<adamgit>("adamgit");
  r.add<gitsene>("gitsene");
  r.add<CameraOrbit>("CameraOrbit");
  r.add<CameraOrbitEx>("CameraOrbitEx");
  r.add<CameraControl>("CameraControl");
  r.add<LevelManager>("LevelManager");
  r.add<DriveCollisions>("DriveCollisions");
  r.add<ControlTypeChooser>("ControlTypeChooser");
  r.add<UpgradeLoader>("UpgradeLoader");
}

}  // namespace gw
