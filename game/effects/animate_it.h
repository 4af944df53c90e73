#pragma once
// The two animators of the holographic decorations. `AnimateIt` drives a list of banners: their
// tint runs through three gradients in turn (`duration` seconds each) and their picture steps
// every `changeSign` seconds through `totalSign` values. `AnimateIt2` drives one sign: sign and
// frame tints run through the gradients (the frame backward), the sign steps every `changeSign`
// seconds and the frame every `changeFrame` seconds.
//
// A zero `duration` stops the colour clock and a zero count stops the stepping (each is logged
// once), instead of dividing by zero.
#include <vector>

#include "engine/core/color_gradient.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"
#include "game/effects/holo_banner.h"
#include "game/effects/holo_sign.h"

namespace gw {

class AnimateIt : public Component {
 public:
  ColorGradient gradient1, gradient2, gradient3;  // colour gradients over 0..1
  float changeSign = 2;                           // seconds between picture steps
  std::vector<Ref<HoloBanner>> banners;           // the banners driven
  float duration = 10;                            // seconds per gradient segment

  void on_start() override;
  void on_frame() override;

  static void describe(TypeBuilder<AnimateIt>& t);

 private:
  float t = 0;               // gradient clock, segments
  float startTimeSign = 0;   // timer origins, game time
  float startTimeFrame = 0;  // set, never read
  int deltaSign = 0;         // current picture number
  int totalSign = 16;        // pictures cycled
  bool warned_duration_ = false, warned_count_ = false;
};

class AnimateIt2 : public Component {
 public:
  ColorGradient gradient1, gradient2, gradient3;
  float changeSign = 1;      // seconds between sign steps
  float changeFrame = 1.5f;  // seconds between frame steps
  Ref<HoloSign> hs;          // the sign driven
  float duration = 10;       // seconds per gradient segment

  void on_start() override;
  void on_frame() override;

  static void describe(TypeBuilder<AnimateIt2>& t);

 private:
  float t = 0;
  float startTimeSign = 0;
  float startTimeFrame = 0;
  int deltaSign = 0;
  int totalSign = 24;  // so CCTV_04 (24) is never reached
  int deltaFrame = 0;  // current frame number
  int totalFrame = 12;
  bool warned_duration_ = false, warned_count_ = false;
};

}  // namespace gw
