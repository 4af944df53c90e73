#pragma once
// Applies the stored upgrade levels of the chosen vehicle ("Engine", "Speed", "Brake" + car id,
// car id = "TruckID") to the DriveController on the same node when the level starts, by index
// into the tables below; nothing in scenes whose name contains "Garage" or "Menu". A stored level
// outside its table leaves that value as the scene set it and says so in the log.
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class DriveController;

class UpgradeLoader : public Component {
 public:
  std::vector<float> enginePower;   // engine power per engine upgrade level
  std::vector<float> maxSpeed;      // top speed (mph) per speed upgrade level
  std::vector<float> brakeUpgrade;  // brake power per brake upgrade level

  void on_start() override;

  static void describe(TypeBuilder<UpgradeLoader>& t);

 private:
  Ref<DriveController> truck;
};

}  // namespace gw
