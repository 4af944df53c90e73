#pragma once
// Two small components that give a scene's sound sources their cues from what happens in the
// scene, without the machines' own components knowing of them.
//
// MotionSound swells the sound source on its node while any of its watched nodes moves (its
// local position or rotation changed since the last frame) and fades it out when they all stop:
// the whine of a machine's hydraulics, the buzz of a winch. Only the source's volume is written,
// and its pitch when a `pump` is named (a pump driven by the engine runs at the engine's pitch);
// a machine that sets the pitch itself keeps doing so.
//
// SoundCue plays a clip once, as a one-shot on the sound source of its node, when something
// begins: the watched text shows a message (it becomes non-empty, or changes to another
// non-empty text: a refused motion's warning), the watched node comes into view (it becomes
// active in the hierarchy: a level's finish), or a button below the watched root is pressed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace gw {

class UiButton;
class UiText;

class MotionSound : public Component {
 public:
  std::vector<Ref<Node>> watch;  // the moving parts (a missing one is skipped)
  float level = 1;               // the source's volume while something moves, 0 to 1
  float fade = 0.12f;            // seconds to swell from silence to `level`, and as long back
  Ref<SoundSource> pump;         // when set, the source's pitch follows this source's pitch

  // Something moved in the last frame.
  bool moving() const { return moving_; }

  void on_start() override;
  void on_after_frame() override;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    bool numbers = false;  // seen to hold no NaN (false: not looked at yet, or a NaN)
  };
  Ref<SoundSource> source_;  // the source on this node, taken at start
  std::vector<Pose> last_;   // one per watched node, made at start
  float envelope_ = 0;       // 0 silent to 1 at `level`
  bool moving_ = false;
};

class SoundCue : public Component {
 public:
  ClipRef clip;       // what plays
  float volume = 1;   // the one-shot's scale
  Ref<UiText> text;   // a message shown
  Ref<Node> shown;    // a node coming into view
  Ref<Node> buttons;  // a press of any button below this node (as found at start)

  int cues() const { return cues_; }  // times it has played

  void on_start() override;
  void on_frame() override;

 private:
  void cue();

  Ref<SoundSource> source_;
  std::string last_text_;  // capacity made at start: a message is copied without allocating
  bool was_shown_ = false;
  std::vector<Ref<UiButton>> button_list_;
  std::vector<char> held_;            // one per button: held when they were last looked at
  std::uint64_t button_changes_ = 0;  // UiButton::changes() then
  int cues_ = 0;
};

}  // namespace gw
