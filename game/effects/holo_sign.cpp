/*
 * Drives a holographic sign from its settings: pictures are picked by enumeration value, while
 * tints, speeds, glow and stand lamps follow the settings continuously. on_start must run before
 * on_frame, since it finds the nodes, sets the pulse's origin and applies the first pictures. From
 * then on on_frame compares each enumeration with its last applied value and touches a texture
 * only on a difference. The index functions turn a value into a list position, and -1 from them
 * means the current picture stays.
 */
#include "game/effects/holo_sign.h"

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/effects/holo_parts.h"

namespace gw {

// The range check comes before the table read because a cast can put any integer in the
// enumeration. NoFrame (0) gives 10 and Barrier01 (2) gives 0.
int HoloSign::frame_index(Frame f) {
  const auto v = static_cast<int>(f);
  return v >= 0 && v < 12 ? kFrameIndex[v] : -1;
}
// List order differs from enumeration order from Explosives on: Explosives (9) gives 24,
// VirusHazard (12) gives 9.
int HoloSign::sign_index(Sign s) {
  const auto v = static_cast<int>(s);
  return v >= 0 && v < 25 ? kSignIndex[v] : -1;
}
// Needs no table: the value is itself the position in `patterns`.
int HoloSign::pattern_index(Pattern p) {
  const auto v = static_cast<int>(p);
  return v >= 0 && v < 3 ? v : -1;
}

void HoloSign::on_start() {
  Node& n = node();
  sign_obj = n.find("HoloSign/holo_sign");
  frame_obj = n.find("HoloSign/holo_frame");
  holo::find_stand(n, "StandLeft", {&leftGroup, &standLeftMain, &standLeftTop, &standLeftBottom});
  holo::find_stand(n, "StandRight",
                   {&rightGroup, &standRightMain, &standRightTop, &standRightBottom});
  // on_frame subtracts this, so the pulse starts at elapsed time 0 however long the game has been
  // running.
  phase = static_cast<float>(engine().time().time);
  // The three old values match the settings from here, so the first on_frame does not set the same
  // pictures again.
  oldPattern = pattern;
  oldFrame = frame;
  oldSign = sign;
  if (const int i = pattern_index(pattern); i >= 0)
    holo::set_texture(sign_obj, "_AlphaTexture", patterns, i, warned_patterns_, "HoloSign",
                      "patterns");
  if (const int i = frame_index(frame); i >= 0)
    holo::set_texture(frame_obj, "_MainTex", frames, i, warned_frames_, "HoloSign", "frames");
  // NoSign shows signs[0] here (its table entry); only a later change to it reads the frames.
  if (const int i = sign_index(sign); i >= 0)
    holo::set_texture(sign_obj, "_MainTex", signs, i, warned_signs_, "HoloSign", "signs");
}

// Called by on_frame after a change of `sign`. NoSign takes its picture from the frame list, at
// the same position 10 that NoFrame uses, so a miss there is remembered in the frames flag.
void HoloSign::set_sign_texture() {
  if (sign == Sign::NoSign) {
    holo::set_texture(sign_obj, "_MainTex", frames, kNoSignFrame, warned_frames_, "HoloSign",
                      "frames");
    return;
  }
  if (const int i = sign_index(sign); i >= 0)
    holo::set_texture(sign_obj, "_MainTex", signs, i, warned_signs_, "HoloSign", "signs");
}

void HoloSign::on_frame() {
  // 1. The pulse.
  const float now = static_cast<float>(engine().time().time);
  const float p = holo::pulse(blinkIntensity, blinksPerSecond, now - phase);
  // 2. Tints, pattern scroll, scale and glow, frame scroll.
  holo::set_color(sign_obj, "_Color", signColor);
  holo::set_color(frame_obj, "_Color", frameColor);
  holo::set_float(sign_obj, "_ScrollSpeed", scrollSpeed);
  holo::set_float(sign_obj, "_Scale", patternScale);
  holo::set_float(sign_obj, "_GlowIntensity", glowIntensity);
  holo::set_float(frame_obj, "_HScrollSpeed", frameSpeed);
  // 3-5. New pictures only for values that changed.
  if (sign != oldSign) {
    // Recorded before the lookup, so a value without a picture is tried once and not on every
    // frame. Replacing an entry in the list alone does not refresh the picture either.
    oldSign = sign;
    set_sign_texture();
  }
  if (pattern != oldPattern) {
    oldPattern = pattern;
    if (const int i = pattern_index(pattern); i >= 0)
      holo::set_texture(sign_obj, "_AlphaTexture", patterns, i, warned_patterns_, "HoloSign",
                        "patterns");
  }
  if (frame != oldFrame) {
    oldFrame = frame;
    if (const int i = frame_index(frame); i >= 0)
      holo::set_texture(frame_obj, "_MainTex", frames, i, warned_frames_, "HoloSign", "frames");
  }
  // 6. The stands, with the frame colour on their main parts.
  holo::update_stand(leftStand, {&leftGroup, &standLeftMain, &standLeftTop, &standLeftBottom},
                     frameColor, standColor, p);
  holo::update_stand(rightStand, {&rightGroup, &standRightMain, &standRightTop, &standRightBottom},
                     frameColor, standColor, p);
}

// The last applied values and `phase` are registered too, but on_start overwrites them.
void HoloSign::describe(TypeBuilder<HoloSign>& t) {
  using H = HoloSign;
  t.field("frame", &H::frame)
      .field("frameSpeed", &H::frameSpeed)
      .field("frameColor", &H::frameColor)
      .field("sign", &H::sign)
      .field("signColor", &H::signColor)
      .field("pattern", &H::pattern)
      .field("scrollSpeed", &H::scrollSpeed)
      .field("glowIntensity", &H::glowIntensity)
      .field("patternScale", &H::patternScale)
      .field("leftStand", &H::leftStand)
      .field("rightStand", &H::rightStand)
      .field("standColor", &H::standColor)
      .field("blinksPerSecond", &H::blinksPerSecond)
      .field("blinkIntensity", &H::blinkIntensity)
      .field("signs", &H::signs)
      .field("patterns", &H::patterns)
      .field("frames", &H::frames)
      .field("sign_obj", &H::sign_obj)
      .field("frame_obj", &H::frame_obj)
      .field("standLeftMain", &H::standLeftMain)
      .field("standLeftTop", &H::standLeftTop)
      .field("standLeftBottom", &H::standLeftBottom)
      .field("standRightMain", &H::standRightMain)
      .field("standRightTop", &H::standRightTop)
      .field("standRightBottom", &H::standRightBottom)
      .field("leftGroup", &H::leftGroup)
      .field("rightGroup", &H::rightGroup)
      .field("oldPattern", &H::oldPattern)
      .field("oldFrame", &H::oldFrame)
      .field("oldSign", &H::oldSign)
      .field("phase", &H::phase);
}

}  // namespace gw
