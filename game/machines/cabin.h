#pragma once
// The cab of the backhoe loader: two doors and two windows, each toggled by one key between its
// starting orientation and a turn by its angle about its own vertical axis. The key flips the
// target at once; the part eases toward it over the following frames. Each toggle plays the door
// sound once.
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"

namespace gw {

class Cabin : public Component {
 public:
  Ref<Node> Door_Left;
  Key keyLeftDoor;             // toggles the left door
  float angelFB_LeftDoor = 0;  // opening angle, degrees about the door's own up axis
  Ref<Node> Door_Right;
  Key keyRightDoor;
  float angelFB_RightDoor = 0;  // degrees
  Ref<Node> Window_Left;
  Key keyLeftWindow;
  float angelFB_LeftWindow = 0;  // degrees
  Ref<Node> Window_Right;
  Key keyRightWindow;
  float angelFB_RightWindow = 0;  // degrees
  ClipRef doorS;                  // the door sound

  // Targets are the parts' starting local rotations; the sound source is this node's.
  void on_start() override;
  // Toggles (left door, right door, left window, right window), then easing (right door, left
  // door, right window, left window).
  void on_frame() override;

  static void describe(TypeBuilder<Cabin>& t);

 private:
  // A part's last easing step when it turned nothing: from the same rotation, toward the same
  // target by the same part of the way it would turn nothing again, and is left out.
  struct EaseRest {
    bool at_rest = false;
    Quat rotation{1, 0, 0, 0};  // the part's local rotation, before and after that step
    Quat target{1, 0, 0, 0};
    float t = 0;
  };

  void toggle(Key key, float angle, Quat& target, bool& at_start);
  void ease(Node* part, Quat target, float t, EaseRest& rest);

  float smooth = 0.3f;  // easing factor: each frame closes smooth * 10 * dt of the remaining turn
  Quat tRotationLeft_Door{1, 0, 0, 0};  // target local rotations
  Quat tRotationRight_Door{1, 0, 0, 0};
  Quat tRotationLeft_Window{1, 0, 0, 0};
  Quat tRotationRight_Window{1, 0, 0, 0};
  bool a = true;                // left door at its starting orientation
  bool b = true;                // right door
  bool c = true;                // left window
  bool d = true;                // right window
  Ref<SoundSource> sound_Door;  // the sound source on this node
  EaseRest rest_[4];            // right door, left door, right window, left window
};

}  // namespace gw
