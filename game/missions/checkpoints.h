#pragma once
// Checkpoints, the guide light, trailer-camera zones and walkers of the driving levels.
//
// CheckpointManager keeps the checkpoints in driving order and shows only the current one; each
// checkpoint's CheckpointTrigger calls NextCheckpoint() once when the player reaches it. The
// GuideLight on the player's truck points at the manager's current checkpoint. A TrailerCamera is
// a trigger zone that switches to its fixed camera while the player is inside. adamgit and
// gitsene walk their node straight ahead.
#include <vector>

#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class GuideLight;
class CameraSwitcher;

// True when `other` belongs to the player's vehicle (its node or its body's node is tagged
// "Player").
bool is_player_collider(const Collider& other);

class CheckpointManager : public Component {
 public:
  int currentCheckpoint = 0;           // index into checkpoints; only grows
  std::vector<Ref<Node>> checkpoints;  // in driving order

  void on_start() override;
  void NextCheckpoint();
  // Every checkpoint has been reached.
  bool finished() const { return currentCheckpoint >= static_cast<int>(checkpoints.size()); }

  static void describe(TypeBuilder<CheckpointManager>& t);

 private:
  StagedRoutine StartRoutine();
  void hide_all();
  Ref<GuideLight> fLight;  // the guide light of the player's vehicle
};

// On a checkpoint with a trigger collider: the player reaching it while it is the current one
// advances the manager once and hides the checkpoint.
class CheckpointTrigger : public Component {
 public:
  Ref<CheckpointManager> manager;  // empty: the manager above this checkpoint, else the first

  void on_start() override;
  void on_trigger_enter(Collider& other) override;

  static void describe(TypeBuilder<CheckpointTrigger>& t);

 private:
  bool reached_ = false;
};

// On the player's vehicle: while active, the `arrow` node turns about the vertical to point at
// tTarget and is shown; otherwise it is hidden.
class GuideLight : public Component {
 public:
  Ref<Node> tTarget;  // the node to guide toward
  bool isActive = false;
  Ref<Node> arrow;  // the pointer model (a child, so hiding it keeps this component running)

  void on_after_frame() override;

  static void describe(TypeBuilder<GuideLight>& t);
};

class TrailerCamera : public Component {
 public:
  int cameraIndex = 0;    // the camera shown while the player is inside
  Ref<Node> helpArrow;    // destroyed at the first entry
  Ref<Node> checkPoints;  // hidden at start, shown at every entry

  void on_start() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  static void describe(TypeBuilder<TrailerCamera>& t);

 private:
  Ref<CameraSwitcher> manager;  // the scene's camera switcher
};

// Walks its node along its own forward axis at 0.8 units per second.
class adamgit : public Component {
 public:
  void on_frame() override;
};

// Walks its node along its own forward axis at 1 unit per second.
class gitsene : public Component {
 public:
  void on_frame() override;
};

}  // namespace gw
