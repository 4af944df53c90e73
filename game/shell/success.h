#pragma once
// The success screen: its buttons continue to the next level, retry, leave to the menu or change
// the graphics quality. It is the finish object of a level, so it starts (and becomes
// `instance`) when the level is won.
//
// Continue after the last level of a site (the scene's LevelLoader has no level after the one
// just won) writes the stored progress as after any other level, then loads the menu "giris"
// instead of the site: the site would only show the last level again. Scenes without a
// LevelLoader (the driving levels) always reload.
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "game/shell/level_manager_link.h"

namespace gw {

class Success : public Component {
 public:
  // The success screen of the scene loaded last (empty until one has started).
  static Success* instance() { return instance_.get(); }

  Ref<LevelManagerLink> manager;      // the level manager, found by the tag "Manager"
  std::string garageName = "Garage";  // the garage scene (not used by the operations here)
  Ref<Node> finishler;                // a finish object the driving levels show through instance

  void on_start() override;

  void Continue();
  void Retry();
  void Exit();
  void low();
  void med();
  void highgs();
  void ActiveHelper();

  // Where the last Continue sent the player ("" before one).
  const std::string& continued_to() const { return continued_to_; }

  static void describe(TypeBuilder<Success>& t);

 private:
  StagedRoutine find_manager();

  static Ref<Success> instance_;
  std::string continued_to_;
};

}  // namespace gw
