#pragma once
// The compact crane's four outriggers: front left (FL), front right (FR), back left (BL) and back
// right (BR). Each has a beam that slides sideways out of the carrier (local x), a foot at its end
// that moves up and down (local y), and a loose pad that is stowed on the crane or laid under the
// foot. Four selection buttons pick the outriggers that take part (a lamp each: green selected,
// orange not); key chords or the open and close buttons move the selected beams and feet; the
// stand key moves the selected pads. Every motion needs the crane powered and nudges the
// carrier's engine pitch through the crane. A beam whose pad lies under its foot with the reach
// below 0.4 may not slide toward its min end (`block_…` false).
#include <array>

#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class OrvCompactCrane;

class OrvCompactSupport : public Component {
 public:
  Key stand;             // moves the pads of the selected outriggers
  Ref<UiImage> lightFL;  // selection lamps
  Ref<UiImage> lightFR;
  Ref<UiImage> lightBL;
  Ref<UiImage> lightBR;
  Ref<UiButton> FL;     // selection buttons (bound in the scene to ButtonFL ...)
  bool FL_Bool = true;  // true while that outrigger is not selected
  Ref<UiButton> FR;
  bool FR_Bool = true;
  Ref<UiButton> BL;
  bool BL_Bool = true;
  Ref<UiButton> BR;
  bool BR_Bool = true;
  Key forKey;                  // direction key toward the min positions
  Key backKey;                 // direction key toward the max positions
  Key supportForward;          // modifier key of the beam slide
  Key supportLift;             // modifier key of the foot motion
  float speedSupport = 0;      // rate of both motions, units per second
  bool supportEndLift = true;  // direction of the current motion: true toward the min positions

  Ref<Node> supportFL;     // the sliding beam
  float minSupportFL = 0;  // the beam's local x at its min and max ends
  float maxSupportFL = 0;
  Vec3 FL_min1{0, 0, 0};  // the beam's local positions at the two ends (set when first enabled)
  Vec3 FL_max1{0, 0, 0};
  bool block_FL = true;  // false: the pad lies under the foot within reach 0.4
  Ref<Node> liftFL;      // the foot
  float minLiftFL = 0;   // the foot's local y at its min and max ends
  float maxLiftFL = 0;
  Vec3 FL_lift_min1{0, 0, 0};  // the foot's local positions at the two ends
  Vec3 FL_lift_max1{0, 0, 0};
  Ref<Node> supportDetFL;   // the pad
  Ref<Node> pointCraneFL;   // the pad's stowed place on the crane
  Ref<Node> pointLiftFL;    // the pad's place under the foot
  Ref<Node> disSupport_FL;  // the point from which the beam's reach is measured
  float disFloat_FL = 0;    // the reach, world units; refreshed while powered

  Ref<Node> supportFR;
  float minSupportFR = 0;
  float maxSupportFR = 0;
  Vec3 FR_min1{0, 0, 0};
  Vec3 FR_max1{0, 0, 0};
  bool block_FR = true;
  Ref<Node> liftFR;
  float minLiftFR = 0;
  float maxLiftFR = 0;
  Vec3 FR_lift_min1{0, 0, 0};
  Vec3 FR_lift_max1{0, 0, 0};
  Ref<Node> supportDetFR;
  Ref<Node> pointCraneFR;
  Ref<Node> pointLiftFR;
  Ref<Node> disSupport_FR;
  float disFloat_FR = 0;

  Ref<Node> supportBL;
  float minSupportBL = 0;
  float maxSupportBL = 0;
  Vec3 BL_min1{0, 0, 0};
  Vec3 BL_max1{0, 0, 0};
  bool block_BL = true;
  Ref<Node> liftBL;
  float minLiftBL = 0;
  float maxLiftBL = 0;
  Vec3 BL_lift_min1{0, 0, 0};
  Vec3 BL_lift_max1{0, 0, 0};
  bool block_BR = true;  // declared here, between the BL foot and the BL pad
  Ref<Node> supportDetBL;
  Ref<Node> pointCraneBL;
  Ref<Node> pointLiftBL;
  Ref<Node> disSupport_BL;
  float disFloat_BL = 0;

  Ref<Node> supportBR;
  float minSupportBR = 0;
  float maxSupportBR = 0;
  Vec3 BR_min1{0, 0, 0};
  Vec3 BR_max1{0, 0, 0};
  Ref<Node> liftBR;
  float minLiftBR = 0;
  float maxLiftBR = 0;
  Vec3 BR_lift_min1{0, 0, 0};
  Vec3 BR_lift_max1{0, 0, 0};
  Ref<Node> supportDetBR;
  Ref<Node> pointCraneBR;
  Ref<Node> pointLiftBR;
  Ref<Node> disSupport_BR;
  float disFloat_BR = 0;

  bool detalsSupport = true;  // false: the next pad move stows the pads; true: lays them
  bool ac = false;            // the open button is held
  bool kapat = false;         // the close button is held

  // End positions, then all four selected, then the first pad move.
  void on_start() override;
  // Buttons, beam keys, foot keys, reaches, blocks, stand key.
  void on_frame() override;

  void butonac();
  void butonacdur();
  void butonkapat();
  void butonkapatdur();
  void kodac();
  void kodkapat();
  void SupportMoveForward();
  void SupportMoveLift();
  void ButtonFL();
  void ButtonFR();
  void ButtonBL();
  void ButtonBR();
  void DetalsSupport();

  static void describe(TypeBuilder<OrvCompactSupport>& t);

 private:
  struct Outrigger;
  // The four outriggers' fields in FL, FR, BL, BR order.
  std::array<Outrigger, 4> outriggers();
  OrvCompactCrane* crane() const;
  mutable FirstOnNode<OrvCompactCrane> crane_;  // crane() kept between frames
  // The crane on this node is powered (false without a crane).
  bool powered() const;
  // The crane's engine-pitch nudge.
  void pitch();
  void toggle(Ref<UiImage>& light, bool& not_selected);
};

}  // namespace gw
