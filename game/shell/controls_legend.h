#pragma once
// The controls legend: one line a motion, its keys read from where the input reads them (the
// machine components' key settings, or the named key tables in code), with the pad button that
// holds each key when a pad is in use and the key the player's bindings moved it to otherwise.
// A row may be shown only while a machine is in use or in a mode ("when"). The legend is shown
// the first time the scene is entered (remembered in the store), then F1 or the help button shows
// and hides it.
//
//   {"type": "ControlsLegend", "text": "Controls/Legend",
//    "rows": [{"text": "boom", "keys": ["Backhoe#RearArron.KeyAB_Arrow2",
//                                       "Backhoe#RearArron.KeyFOR_Arrow2"],
//              "or": ["Backhoe#RearArron.KeyAB_Arrow2", "Backhoe#RearArron.KeyBAK_Arrow2"]},
//             {"text": "boom", "keys": ["ExcavatorScript:boomUp"], "or":
//             ["ExcavatorScript:boomDown"],
//              "when": "!Excavator#ExcavatorScript.InDriveMode"}]}
//
// A key is "PATH#Type.field" (a key setting), "ExcavatorScript:NAME" (the excavator's key table)
// or "Input:Vertical+" (the keys behind an axis side, with the left stick on a pad). "keys" is
// one chord (held together), "or" a second chord shown after it. "when" is "PATH#Type" (that
// component is enabled on an active node) or "PATH#Type.field" (that true/false setting is true),
// "!" before it for the opposite; a list of them must all hold. "pad" says what a pad does it with
// where that is not a button (a stick that drives an on-screen joystick). "widgets" names the
// on-screen buttons of the row's chords: with a pad, the pad buttons that press them are shown
// (the scene's pad table may give a motion a pad button through its on-screen button only).
//
// "compact": true writes the arrow keys as arrows and a second chord that differs from the first
// only in its last key as that key alone ("Z+RightArrow / Z+LeftArrow" reads "Z+→/←"), so that
// the legend fits a narrow panel beside the machine. "perLine" puts that many entries on a line,
// kEntryGap between them, for a wide, low strip along the top of the screen.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class ControlsLegend : public Component {
 public:
  struct Row {
    std::string text;
    std::vector<std::string> keys;     // one chord
    std::vector<std::string> alt;      // "or": a second chord, may be empty
    std::vector<std::string> when;     // all must hold; empty: always
    std::string pad;                   // shown for the keys while a pad is in use ("left stick")
    std::vector<std::string> widgets;  // on-screen buttons that do it too (one per chord)
  };
  Ref<UiText> text;  // where the legend is written; its node is shown and hidden
  std::vector<Row> rows;
  Key toggleKey = keys::named("F1");
  bool compact = false;  // arrows as arrows, a shared chord written once
  int perLine = 1;       // entries on a line (the heading is the first), for a wide, low panel

  void on_start() override;
  void on_frame() override;
  void Toggle();
  bool shown() const { return shown_; }

  static void describe(TypeBuilder<ControlsLegend>& t);
  // The time every legend has spent writing its text since the program started, in ms (the
  // window player reports it per frame; a frame that keeps the text is not timed).
  static double update_ms();
  // The store key that says the legend of `scene` has been seen.
  static std::string seen_key(const std::string& scene);

 private:
  static constexpr const char* kEntryGap = "     ";
  // One key of a chord: the alternatives that press it (W or UpArrow) and the pad's stick
  // direction for an axis ("" for none).
  struct Part {
    std::vector<Key> keys;
    const char* stick = "";
  };
  // The same condition the widgets' state uses: a component enabled, or a true/false setting.
  using Condition = UiCondition;
  struct Resolved {
    std::vector<Part> chord, alt;
    std::uint64_t conditions = 0;  // bits of conditions_ that must hold
    std::vector<Ref<UiButton>> widgets;
  };
  bool resolve(const std::string& ref, std::vector<Part>& chord);
  int resolve_condition(const std::string& when);
  void write_text(bool pad);
  // Starts the next entry: on the same line after kEntryGap, or on a new one.
  void next_entry(std::string& out, int& on_line) const;
  void write_chord(std::span<const Part> chord, bool pad, std::string& out) const;
  // True when two chords of two keys or more differ in their last key only.
  static bool shares_all_but_last(const std::vector<Part>& a, const std::vector<Part>& b);
  // A key's name as the legend writes it (an arrow for an arrow key when compact).
  std::string_view shown_name(Key key) const;
  // The pad input that presses `button` by the scene's pad table; -1 for none.
  int pad_input_of(const UiButton* button) const;

  std::vector<Resolved> resolved_;
  std::vector<Condition> conditions_;
  std::vector<std::string> condition_refs_;
  std::uint64_t holding_ = 0;  // the conditions that held when the text was written
  bool shown_ = true;
  int written_for_ = -1;  // 0 keys, 1 pad; -1: not yet
  int remaps_written_ = -1;
};

}  // namespace gw
