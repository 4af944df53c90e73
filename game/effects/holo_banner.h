#pragma once
// A holographic warning banner, optionally between two stands whose lamps pulse. The picture is
// chosen from `banners` by the table of `Banner` values; it is set when first enabled and again
// only when `banner` changes. Tint and scroll speed are pushed to the banner's material every
// frame.
//
// Children looked up when first enabled: "HoloBanner/holo_frame" (the banner), "StandLeft",
// "StandLeft/Main", "StandLeft/Top", "StandLeft/Bottom" and the same under "StandRight".
// Shader properties: "_MainTex", "_Color", "_HScrollSpeed" on the banner; "_EmissionColor" on
// the stands' parts.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class HoloBanner : public Component {
 public:
  enum class Banner {
    Barrier01,
    Barrier02,
    Quarantine01,
    Quarantine02,
    Quarantine03,
    Quarantine04,
    Caution01,
    Caution02,
    UnderConstruction,
    DoNotCross,
    Stop,
    DoNotEnter,
    Warning,
    Police,
    PoliceLine,
    CrimeScene,
  };
  // The index in `banners` of each value, in value order.
  static constexpr int kTextureIndex[16] = {4, 15, 0, 1, 2, 3, 5, 6, 8, 7, 12, 14, 13, 9, 10, 11};
  // The index in `banners` of `b`; -1 for a value outside the enumeration.
  static int texture_index(Banner b);

  Banner banner = Banner::Barrier01;  // picture shown
  float bannerSpeed = 0;              // horizontal scroll speed of the banner texture
  Color bannerColor{1, 1, 1, 1};      // banner tint; emission of the stands' main parts
  bool leftStand = true;              // show the left stand
  bool rightStand = true;             // show the right stand
  Color standColor{1, 1, 1, 1};       // emission of the stands' lamps at full pulse
  float blinksPerSecond = 1;          // pulse frequency of the stand lamps, Hz
  float blinkIntensity = 2;           // peak factor of the pulse
  std::vector<TextureRef> banners;    // banner pictures (16, in table order)

  void on_start() override;
  void on_frame() override;

  static void describe(TypeBuilder<HoloBanner>& t);

 private:
  Ref<Node> banner_obj;
  Ref<Node> standLeftMain, standLeftTop, standLeftBottom;
  Ref<Node> standRightMain, standRightTop, standRightBottom;
  Ref<Node> leftGroup, rightGroup;
  Banner oldFrame = Banner::Barrier01;  // the picture last applied
  float phase = 0;                      // game time when first enabled: the pulse's origin
  bool warned_ = false;                 // a short list has been reported
};

template <>
struct EnumNames<HoloBanner::Banner> {
  static constexpr const char* names[] = {
      "Barrier01", "Barrier02", "Quarantine01",      "Quarantine02", "Quarantine03", "Quarantine04",
      "Caution01", "Caution02", "UnderConstruction", "DoNotCross",   "Stop",         "DoNotEnter",
      "Warning",   "Police",    "PoliceLine",        "CrimeScene"};
};

}  // namespace gw
