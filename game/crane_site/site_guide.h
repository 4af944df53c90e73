#pragma once
// The first level's guide: one line that names the next step of a crane lift and a pulsing frame
// on the control to use, until the level is won; once it is won (the store key `doneKey` holds
// 3) the guide never shows again.
//
// The steps, in order, read from the crane, the hook and the level's loads (nothing of theirs is
// changed):
//   crane     the crane is the vehicle taking the input (the hook's probes are on)
//   power     the crane is powered
//   hook      the hook is released
//   boom      the boom is raised to `boomAngle` degrees
//   cabin     the cabin arm is above 9.35 degrees (slewing by key needs it)
//   slew      a load lies within the hook's reach (the Connect button shows)
//   connect   a load hangs on the hook
//   carry     the hanging load is over the target zone
//   set down  it hangs less than `setDownHeight` above the zone
//   release   it is let go over the zone: "well done" until the win
// The step shown is the first not done, so that the guide follows the player back (power off:
// power again; a load released away from the zone: slew to a load again). Boom and cabin, once
// done, stay done, and a later step reached skips them (a player who slews by joystick needs no
// cabin). The guide shows only while its level object is active. It is the first lesson, so the
// controls legend, shown on a first visit, is folded away when the guide first shows (F1 and the
// help button still bring it back).
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class OrvCompactCrane;
class OrvCompactHook;
class Cargo;
class kargosistem1;
class ControlsLegend;

class SiteGuide : public Component {
 public:
  enum Step {
    kCrane,
    kPower,
    kHook,
    kBoom,
    kCabin,
    kSlew,
    kConnect,
    kCarry,
    kSetDown,
    kRelease,
    kDone,
    kStepCount
  };

  Ref<Node> level;                 // the level object taught; the guide shows while it is active
  std::string doneKey = "Guide0";  // store key: 3 once the level has been won with the guide
  Ref<OrvCompactCrane> crane;
  Ref<OrvCompactHook> hook;
  Ref<ControlsLegend> legend;       // the scene's controls legend, folded when the guide shows
  Ref<Node> panel;                  // the guide's panel, shown and hidden with it
  Ref<UiText> line;                 // the step's one line
  Ref<UiImage> mark;                // the frame moved onto the step's control
  std::vector<Ref<Node>> controls;  // the control each step marks, in step order (empty: none)
  float boomAngle = 5;              // degrees the boom is raised for the boom step
  float zoneHalfSize = 1.5f;        // half the target zone's width, metres
  float setDownHeight = 2.0f;  // a load lower than this over the zone is being set down, metres
  float markMargin = 8;        // how far the frame stands out round its control, pixels

  void on_start() override;
  void on_frame() override;

  Step step() const { return step_; }
  // The line of each step (kDone: the well-done line).
  static const char* text_of(Step s);

  static void describe(TypeBuilder<SiteGuide>& t);

 private:
  Step current();
  void show(bool on);
  void place_mark();

  std::vector<Ref<Cargo>> loads_;  // the level's loads, found at start
  Ref<kargosistem1> goal_;         // the level's target zone, found at start
  FirstOnNode<UiWidget> marked_;   // the widget of the step's control
  Step step_ = kCrane;
  bool boom_done_ = false;
  bool cabin_done_ = false;
  bool over_zone_ = false;  // the hanging load was over the zone in the last frame
  bool released_over_zone_ = false;
  bool shown_ = true;  // so that the first hide takes effect
  bool legend_folded_ = false;
  bool finished_ = false;  // the level is won (or was won before): the guide is gone
};

}  // namespace gw
