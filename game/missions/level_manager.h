#pragma once
// The driving levels' level manager, on the object tagged "Manager": it follows the course of the
// level being played and, once its last checkpoint is reached, finishes the level once: the truck
// stops, the finish object shows, and the store gets "TotalPassed" + 1, "PassedLevels" (levels
// passed, the highest level number reached), the star rating under "Star" + level index (3 within
// the level's par time, 2 within 1.5 times it, else 1; a better earlier rating is kept) and the
// reward added to "Coins" and "LevelXP". A truck that falls off the course (or lies on its roof
// for 3 s) loses the level once: "TotalFailed" + 1 and the fail object shows. Every hit of the
// truck against something (DriveCollisions) adds 1 to "TotalCollisions".
//
// It also holds the Helper object that the success screen shows and hides, and the pause panel
// that Escape opens (its buttons go back to "giris", retry, or resume). The helper (the help text)
// goes once the truck has been driven above 5 mph, and when a panel opens (pause, finish, fail).
#include <vector>

#include "engine/input/keys.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"
#include "game/shell/level_manager_link.h"

namespace gw {

class DriveController;
class CheckpointManager;
class InputSystem;

// `Helper` (shown and hidden by the success screen) comes from LevelManagerLink.
class LevelManager : public LevelManagerLink {
 public:
  std::vector<Ref<Node>> levels;  // the level objects in order, each with its course
  bool showStoredLevel = true;    // shows levels["TruckLevelID"] at start (no level loader)
  Ref<Node> finishObject;         // shown when the level is won
  Ref<Node> failObject;           // shown when the level is lost
  Ref<UiText> resultText;         // the finish or fail message
  Ref<UiText> levelText;          // names the level on show
  std::vector<int> rewards;       // coins paid per level
  std::vector<int> xpRewards;     // experience added per level
  std::vector<float> parTimes;    // seconds for three stars, per level
  float failHeight = -10;         // metres: a truck below this has left the course
  Ref<Node> pausePanel;           // opened and closed by pauseKey
  Key pauseKey;                   // Escape in the scene

  void on_start() override;
  void on_frame() override;
  void on_destroy() override;

  void Finish();
  void Fail();
  void Collided();
  void TogglePause();
  void Retry();
  void NextLevel();
  void ExitToMenu();

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  int level() const { return level_; }

  static void describe(TypeBuilder<LevelManager>& t);

 private:
  void stop_truck();
  void resume_time();
  void hide_helper();

  Ref<DriveController> truck_;
  Ref<CheckpointManager> course_;
  int level_ = 0;          // the level index being played
  float elapsed_ = 0;      // seconds of game time since the start
  float upside_down_ = 0;  // seconds the truck has been lying on its roof
  bool finished_ = false;
  bool failed_ = false;
  bool paused_ = false;
};

// On the player's truck: a collision with anything not tagged "Road" counts once per contact.
class DriveCollisions : public Component {
 public:
  void on_start() override;
  void on_collision_enter(const Collision& collision) override;

  static void describe(TypeBuilder<DriveCollisions>& t);

 private:
  Ref<LevelManager> manager_;
};

// The control-type chooser of the pause panel: its dropdown writes "ControlType" (0 steering
// wheel, 1 arrow buttons, 3 tilt; used from the next start of the level) and its toggle switches
// the driving input to the keyboard at once (and is kept showing the mode in use).
class ControlTypeChooser : public Component {
 public:
  Ref<UiDropdown> dropdown;  // options: steering wheel, arrows, tilt
  Ref<UiToggle> keyboard;    // keyboard driving on or off
  Ref<InputSystem> input;    // the driving input the toggle switches

  void on_start() override;
  void on_frame() override;
  void SetControlType(int index);
  void SetKeyboard(bool on);

  static void describe(TypeBuilder<ControlTypeChooser>& t);

 private:
  void show_keyboard();
};

}  // namespace gw
