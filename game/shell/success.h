#pragma once
// The success screen: its buttons continue to the next level, retry, leave to the menu or change
// the graphics quality. It is the finish object of a level, so it starts (and becomes
// `instance`) when the level is won.
//
// Continue after the last level of a site (the scene's LevelLoader has no level after the one
// just won) writes the stored progress as after any other level, then loads the menu "giris"
// instead of the site: the site would only show the last level again. Scenes without a
// LevelLoader (the driving levels) always reload.
//
// On a site (a scene with a LevelLoader) the win pays when the screen starts: the level's reward
// is added to "Coins" and its experience to "LevelXP", "TotalPassed" rises by one, and the
// level's stars (by its time on the scene's Timer against the level's par) are stored under
// "Star" + the won index (a level won before keeps its best rating). The labels show the time,
// the stars and what was paid. It pays when it starts, which is once for each level won.
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/shell/level_manager_link.h"

namespace gw {

class Success : public Component {
 public:
  // The success screen of the scene loaded last (empty until one has started).
  static Success* instance() { return instance_.get(); }

  Ref<LevelManagerLink> manager;      // the level manager, found by the tag "Manager"
  std::string garageName = "Garage";  // the garage scene (not used by the operations here)
  Ref<Node> finishler;                // a finish object the driving levels show through instance
  Ref<UiText> timeText;               // the won level's time, "Time 01 : 15 : 25"
  Ref<UiText> starsText;              // its stars, filled and empty
  Ref<UiText> rewardText;             // what the win paid, "+500 $   +10 XP"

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
  // The level index this screen paid for (-1 off a site or before the win).
  int won_level() const { return won_level_; }
  int won_stars() const { return won_stars_; }

  static void describe(TypeBuilder<Success>& t);

 private:
  StagedRoutine find_manager();
  // Pays the won level and fills the labels (sites only).
  void pay_win();

  static Ref<Success> instance_;
  std::string continued_to_;
  int won_level_ = -1;
  int won_stars_ = 0;
};

}  // namespace gw
