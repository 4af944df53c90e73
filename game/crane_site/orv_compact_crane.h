#pragma once
// The compact truck-mounted crane on its six-wheeled carrier. It moves the crane's parts directly
// (no physics): slews the superstructure about its local up axis, telescopes the four boom
// sections one after the other, luffs the boom, tilts the cabin arm while the cabin stays level,
// slides the cabin carriage and turns the two cable pulleys while the boom telescopes. It keeps
// the slew dial ("CENTER" / "NO"), the boom-angle gauge and the reach number current, switches the
// crane's power (the carrier stops taking input while the crane is on), blinks the work lights,
// slides the info panel in with the reason a motion is refused (a key chord's condition, the power
// being off, a button or joystick refused for the stowed hook, a refused hook stowing), and points
// the cylinder halves at each other after every frame.
//
// Three inputs: key chords (a direction key with the motion's modifier key, most of them only
// while powered), button pairs that set and clear one request flag each, and the joysticks
// "vincana" and "vincyan", which write the flags of an axis at the end of a frame only while that
// axis is in use (past its dead zone or held by a finger), so a held button moves its part every
// frame until it is released, and a joystick in use overrides the buttons.
//
// The hook counts as released exactly while `hookC1` carries a RigidBody; with no hook object it
// is stowed. Every other missing scene reference leaves its step out.
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/ui/ui.h"

namespace gw {

class OrvCompactCar;
class OrvCompactHook;
class RigidBody;
class OrvCompactSupport;

class OrvCompactCrane : public Component {
 public:
  Key startCrane;                // power key
  bool onCraneCom_Bool = false;  // the crane is powered; every key motion needs it
  Ref<Node> boomStand;           // boom rest stand: -68 degrees about x while powered, else 0
  Ref<Node> rotCrane;            // the slewing superstructure
  Key leftRotKey;                // with aBRot: slew positive about the local up axis
  Key rightRotKey;               // with aBRot: slew negative
  Key aBRot;                     // modifier key of slewing
  float speedRot = 0;            // slew speed, degrees per second
  Key forArrowKey;               // with aBKeyArrowFor: telescope toward the min vectors (extend)
  Key backArrowKey;              // with aBKeyArrowFor: toward the max vectors (retract)
  Key aBKeyArrowFor;             // modifier key of telescoping
  float speedArrowFor = 0;       // speed of each section, local units per second
  int disArrowInt = 0;           // reach reading: 3.6 x the reach distance, truncated
  Ref<Node> checkDis1;           // the two points whose world distance is the reach
  Ref<Node> checkDis2;
  Ref<Node> rotCable1;  // the two cable pulleys, turned about their local x
  Ref<Node> rotCable2;
  bool rotCable2_Bool = false;  // the hook winds its cable; telescoping leaves the pulleys
  float speedRotCable = 0;      // pulley speed, degrees per second
  Ref<Node> arrow1;             // telescopic section 1 (moves first)
  Vec3 minArrow1{0, 0, 0};      // its local position fully extended
  Vec3 maxArrow1{0, 0, 0};      // its local position fully retracted
  Ref<Node> arrow2;             // section 2
  Vec3 minArrow2{0, 0, 0};
  Vec3 maxArrow2{0, 0, 0};
  Ref<Node> arrow3;  // section 3
  Vec3 minArrow3{0, 0, 0};
  Vec3 maxArrow3{0, 0, 0};
  Ref<Node> arrow4;  // section 4 (the last)
  Vec3 minArrow4{0, 0, 0};
  Vec3 maxArrow4{0, 0, 0};
  Key upArrow;                // with AB_UpEndDown: raise the boom
  Key downArrow;              // with AB_UpEndDown: lower the boom
  Key AB_UpEndDown;           // modifier key of the boom
  Ref<Node> arrowUp;          // the luffing boom's pivot, turned about its left axis (-x)
  float minValuearrowUp = 0;  // boom angle limits, degrees
  float maxValuearrowUp = 0;
  float speedArrowUp = 0;   // boom speed, degrees per second
  float arrowUp_Float = 0;  // current boom angle, degrees; read by the hook
  Ref<Node> pisC1;          // the two ends of the boom-lift cylinder
  Ref<Node> pisC2;
  float displayArrow = 0;        // boom-angle gauge value, kept within 0 to 110; read by the hook
  float speedArrowDislpay = 0;   // gauge speed per second
  Key upArrowCabin;              // with AB_UpEndDownCabin: raise the cabin arm
  Key downArrowCabin;            // with AB_UpEndDownCabin: lower the cabin arm
  Key AB_UpEndDownCabin;         // modifier key of the cabin arm
  Ref<Node> arrowCabin;          // the cabin arm's pivot, turned about its left axis (-x)
  float minValuearrowCabin = 0;  // lower limit of the cabin arm: 7, or 0 with the carriage out
  float maxValuearrowCabin = 0;  // upper limit of the cabin arm, degrees
  float speedArrowCabin = 0;     // cabin arm speed, degrees per second
  Key arrowCabinForKey;          // with AB_CabinFor: slide the carriage toward AF_min
  Key arrowCabinBackKey;         // with AB_CabinFor: toward AF_max
  Key AB_CabinFor;               // modifier key of the cabin slide
  Ref<Node> arrowCabinFor;       // the cabin slide carriage
  Vec3 AF_min{0, 0, 0};          // local positions of the carriage at the ends of its travel
  Vec3 AF_max{0, 0, 0};
  float speedArrowCabinFor = 0;  // carriage speed, local units per second
  Ref<Node> cabin;               // the cabin body, counter-rotated to stay level
  Ref<Node> pisA1;               // ends of two further cylinders
  Ref<Node> pisA2;
  Ref<Node> pisB1;
  Ref<Node> pisB2;
  std::vector<Ref<LightSource>> lightCrane;  // work lights
  float speedLight = 0;                      // light blink half-period, seconds
  std::vector<Ref<UiImage>> panelCrane;      // instrument images, shown while powered
  Ref<UiImage> panelRot;                     // the slew dial (its node turns about z)
  Ref<UiImage> aR;                           // indicator lamps of slewing, telescoping, boom
  Ref<UiImage> aF;
  Ref<UiImage> aU;
  Ref<UiImage> hD;  // further crane images; no behaviour changes them
  Ref<UiImage> cargoA;
  Ref<UiImage> cargoB;
  Ref<UiText> displayRot;          // slew text, "CENTER" or "NO"; read by the hook
  Ref<UiText> distanceArrow;       // boom-reach number
  Ref<UiImage> powerCrane;         // power lamp
  Ref<UiImage> arrowUpIm;          // needle of the boom-angle gauge (turns about z)
  Ref<UiImage> panelInfo;          // the sliding info panel
  Ref<UiText> panelInfoText;       // its message
  float minPanelInfo = 0;          // the panel's anchored y when hidden
  float maxPanelInfo = 0;          // and when shown
  float speedOpenPanel = 0;        // panel slide speed, canvas units per second
  Ref<OrvCompactSupport> scriptC;  // the outriggers, read by the info panel
  Ref<Node> hookC1;                // the hook; released while it carries a RigidBody
  bool govdesol = false;           // request flags: slew negative, positive
  bool govdesag = false;
  bool anakolindir = false;  // boom lower, raise
  bool anakolkaldir = false;
  bool koluzat = false;  // telescope extend (toward min), retract
  bool kolkisalt = false;

  // Reads the hidden and shown panel positions.
  void on_start() override;
  // Key steps, panel, power key, requested motions, then the joysticks in use write their flags.
  void on_frame() override;
  // The cylinder pairs A, B and C.
  void on_after_frame() override;

  // Button pairs: each only sets or clears its flag.
  void butongovdesol();
  void butongovdesoldur();
  void butongovdesag();
  void butongovdesagdur();
  void butonanakolindir();
  void butonanakolindirdur();
  void butonanakolkaldir();
  void butonanakolkaldirdur();
  void butonkoluzat();
  void butonkoluzatdur();
  void butonkolkisalt();
  void butonkolkisaltdur();

  // One frame's worth of each requested motion.
  void kod_sol();
  void kod_sag();
  void kod_kolindir();
  void kod_kolkaldir();
  void kod_koduzat();
  void kod_kodukisalt();

  // Key-driven steps, with their read-outs.
  void RotationCrane();
  void ArrowForward();
  void ArrowCabin();
  void ArrowUp();
  void ArrowCabinFor();

  // Moves the carrier's engine pitch 0.8 x dt of the way toward 1.95.
  void SoundPitchCrane();
  // Toggles the power; the power button calls it without any condition.
  void PowerCrane();
  void sistemgel();
  // The info panel's checks (while powered), then its slide.
  void PanelInfo();

  // The hook is released exactly while `hookC1` carries a RigidBody.
  bool hook_released() const;

  static void describe(TypeBuilder<OrvCompactCrane>& t);

 private:
  StagedRoutine LightCrane();
  void power_key_step();
  void joystick_read();
  // Steps 2 to 5 of telescoping toward the min (extend) or max vectors.
  void telescope(bool extend);
  void luff(float sign);
  void show_message(const char* message, bool& owner);
  // A key chord of a crane, outrigger or hook motion is held (the power message's condition).
  bool crane_keys_held() const;
  void release_message(const bool& owner);
  OrvCompactCar* car() const;
  // Per-frame lookups of components on this node and on the hook, kept between frames.
  mutable FirstOnNode<OrvCompactCar> car_;
  mutable FirstOnNode<RigidBody> hook_body_;
  mutable FirstOnNode<OrvCompactHook> hook_script_;

  bool startCraneBool = true;  // the crane is off; the next power command switches it on
  bool startCrane_S1 = true;   // panel owner flags: false for the message on show
  float rotationImage = 0;     // accumulated slew angle for the dial, degrees; never wrapped
  float disArrowFloat = 0;     // raw reach distance, world units
  Vec3 endPos1{0, 0, 0};       // local positions of sections 1 to 3 at the end of the last
  Vec3 endPos2{0, 0, 0};       // powered frame
  Vec3 endPos3{0, 0, 0};
  float arrow_FloatCabin = 0;  // current cabin arm angle, degrees
  bool arrowRot_S1 = true;
  bool arrowFor_S1 = true;
  Vec2 p_min{0, 0};  // the panel's hidden and shown anchored positions
  Vec2 p_max{0, 0};
  bool panelInfo_Bool = true;  // the panel is to be hidden
  bool detSupport_S1 = true;
  bool hook_S1 = true;
  bool power_S1 = true;                // panel owner flag of the power-off message
  bool stow_S1 = true;                 // and of the refused hook stowing
  JoystickAxisUse slewStickUse_;       // "vincana" horizontal
  JoystickAxisUse boomStickUse_;       // "vincana" vertical
  JoystickAxisUse telescopeStickUse_;  // "vincyan" vertical
};

}  // namespace gw
