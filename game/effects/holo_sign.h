#pragma once
// A holographic sign: a sign picture masked by a scrolling pattern, inside a frame picture, with
// optional stands whose lamps pulse. Pictures come from `signs`, `patterns` and `frames` by the
// tables of the three enumerations; each is set when first enabled and again only when its value
// changes. Tints, scroll speeds, pattern scale and glow are pushed every frame.
//
// Children looked up when first enabled: "HoloSign/holo_sign", "HoloSign/holo_frame" and the
// stands ("StandLeft", "StandLeft/Main", "StandLeft/Top", "StandLeft/Bottom", the same right).
// Shader properties: the sign's "_MainTex", "_Color", "_AlphaTexture" (the pattern mask),
// "_ScrollSpeed", "_Scale", "_GlowIntensity"; the frame's "_MainTex", "_Color", "_HScrollSpeed";
// the stands' "_EmissionColor".
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class HoloSign : public Component {
 public:
  enum class Frame {
    NoFrame,
    Reticle,
    Barrier01,
    Barrier02,
    Caution01,
    Caution02,
    Danger,
    Quarantine,
    Static01,
    Static02,
    Static03,
    Static04,
  };
  enum class Sign {
    NoSign,
    BioHazard,
    ElectricShock,
    Flamable,
    DeathDanger,
    Danger,
    Radiation,
    NuclearHazard,
    ChemicalHazard,
    Explosives,
    IonizingHazard,
    StrongMagnet,
    VirusHazard,
    MedicalCenter,
    MedicalKit,
    MedicalStaff,
    EPI_Kit,
    COVID_01,
    COVID_02,
    COVID_03,
    COVID_04,
    CCTV_01,
    CCTV_02,
    CCTV_03,
    CCTV_04,
  };
  enum class Pattern { plain, lines, squares };

  // Indices in `frames`, `signs` and `patterns`, in value order. NoSign reads signs[0] when
  // first enabled; a later change to NoSign reads frames[kNoSignFrame].
  static constexpr int kFrameIndex[12] = {10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  static constexpr int kSignIndex[25] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  24, 14, 15, 9,
                                         10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23};
  static constexpr int kNoSignFrame = 10;
  // -1 for a value outside its enumeration.
  static int frame_index(Frame f);
  static int sign_index(Sign s);
  static int pattern_index(Pattern p);

  Frame frame = Frame::NoFrame;      // frame picture
  float frameSpeed = 0;              // horizontal scroll speed of the frame texture
  Color frameColor{1, 1, 1, 1};      // frame tint; emission of the stands' main parts
  Sign sign = Sign::NoSign;          // sign picture
  Color signColor{1, 1, 1, 1};       // sign tint
  Pattern pattern = Pattern::plain;  // pattern texture that masks the sign
  float scrollSpeed = 0;             // pattern scroll speed
  float glowIntensity = 1;           // sign glow
  float patternScale = 1;            // pattern scale
  bool leftStand = true;             // show the left stand
  bool rightStand = true;            // show the right stand
  Color standColor{1, 1, 1, 1};      // emission of the stands' lamps at full pulse
  float blinksPerSecond = 1;         // pulse frequency, Hz
  float blinkIntensity = 2;          // peak factor of the pulse
  std::vector<TextureRef> signs;     // sign pictures (25)
  std::vector<TextureRef> patterns;  // pattern masks (3)
  std::vector<TextureRef> frames;    // frame pictures (12)

  void on_start() override;
  void on_frame() override;

  static void describe(TypeBuilder<HoloSign>& t);

 private:
  void set_sign_texture();

  Ref<Node> sign_obj, frame_obj;
  Ref<Node> standLeftMain, standLeftTop, standLeftBottom;
  Ref<Node> standRightMain, standRightTop, standRightBottom;
  Ref<Node> leftGroup, rightGroup;
  Pattern oldPattern = Pattern::plain;  // the values last applied
  Frame oldFrame = Frame::NoFrame;
  Sign oldSign = Sign::NoSign;
  float phase = 0;  // game time when first enabled: the pulse's origin
  bool warned_signs_ = false, warned_patterns_ = false, warned_frames_ = false;
};

template <>
struct EnumNames<HoloSign::Frame> {
  static constexpr const char* names[] = {"NoFrame",   "Reticle",   "Barrier01", "Barrier02",
                                          "Caution01", "Caution02", "Danger",    "Quarantine",
                                          "Static01",  "Static02",  "Static03",  "Static04"};
};
template <>
struct EnumNames<HoloSign::Sign> {
  static constexpr const char* names[] = {
      "NoSign",         "BioHazard",    "ElectricShock", "Flamable",       "DeathDanger",
      "Danger",         "Radiation",    "NuclearHazard", "ChemicalHazard", "Explosives",
      "IonizingHazard", "StrongMagnet", "VirusHazard",   "MedicalCenter",  "MedicalKit",
      "MedicalStaff",   "EPI_Kit",      "COVID_01",      "COVID_02",       "COVID_03",
      "COVID_04",       "CCTV_01",      "CCTV_02",       "CCTV_03",        "CCTV_04"};
};
template <>
struct EnumNames<HoloSign::Pattern> {
  static constexpr const char* names[] = {"plain", "lines", "squares"};
};

}  // namespace gw
