#pragma once
// The controls legend: one line a motion, its keys read from the machine components' own key
// settings (so it shows the keys the input really uses), with the pad button that holds each key
// when a pad is in use. Shown when the scene starts; F1 or the help button shows and hides it.
//
//   {"type": "ControlsLegend", "text": "Controls/Legend",
//    "rows": [{"text": "boom", "keys": ["Backhoe#RearArron.KeyAB_Arrow2",
//                                       "Backhoe#RearArron.KeyFOR_Arrow2"]}]}
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class ControlsLegend : public Component {
 public:
  struct Row {
    std::string text;
    std::vector<std::string> keys;  // PATH#Type.field of a key setting
  };
  Ref<UiText> text;  // where the legend is written; its node is shown and hidden
  std::vector<Row> rows;
  Key toggleKey = keys::named("F1");

  void on_start() override;
  void on_frame() override;
  void Toggle();
  bool shown() const { return shown_; }

  static void describe(TypeBuilder<ControlsLegend>& t);
  // The time every legend has spent in its frame updates since the program started, in ms (the
  // window player reports it per frame).
  static double update_ms();

 private:
  void write_text(bool pad);
  std::vector<std::vector<Key>> resolved_;
  bool shown_ = true;
  int written_for_ = -1;  // 0 keys, 1 pad; -1: not yet
};

}  // namespace gw
