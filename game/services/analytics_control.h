#pragma once
// The one analytics component of the game: created in the first scene and kept across scene
// loads; it reports the level events of the crane site to the analytics kit. Every site scene
// carries one too, so that a site started on its own reports like one reached from the menu;
// when one was kept from an earlier scene, the new one's object is destroyed on creation.
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class analyticsControl : public Component {
 public:
  // The live analytics component (empty until one is created).
  static analyticsControl* instance() { return instance_.get(); }

  // Keeps a single instance: a duplicate destroys its own object.
  void on_create() override;
  // Starts the analytics kit.
  void on_start() override;

  // Progression events named "level N".
  void sendStartLevel(int level);
  void sendComplateLevel(int level);
  void sendFailedLevel(int level);

  static void describe(TypeBuilder<analyticsControl>& t);

 private:
  static Ref<analyticsControl> instance_;
};

// The progression name of a level: "level " and the number ("level 3").
std::string level_progression_name(int level);

}  // namespace gw
