#include "game/crane_site/orv_compact_crane.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_compact_hook.h"
#include "game/crane_site/orv_compact_support.h"
#include "game/crane_site/vehicle_common.h"
#include "game/machines/piston_pair.h"

namespace gw {

using namespace vehicle;

namespace {

// Lamp colours of the motions.
constexpr Color kGreen{0, 1, 2.0f / 255.0f, 1};
constexpr Color kOrange{1, 185.0f / 255.0f, 0, 1};
// The power lamp while the crane is on.
constexpr Color kPowerOn{86.0f / 255.0f, 253.0f / 255.0f, 80.0f / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};

constexpr float kPanelX = 135.786f;        // the info panel's fixed horizontal position
constexpr float kSlewCabinAngle = 9.35f;   // slewing by key needs the cabin above this
constexpr float kSlideCabinAngle = 6.33f;  // the cabin slide needs the cabin above this
constexpr float kPanelCabinAngle = 9.34f;  // the hook check of slewing runs above this
constexpr float kCarriageOutZ = 2.62f;     // carriage local z from which the cabin goes to 0
constexpr float kDialCentre = 0.01f;       // |q.z| below this reads "CENTER"
constexpr float kEqualSquared = 1e-10f;    // squared distance under which sections match
constexpr int kReachStopExtend = 0;        // the pulleys stop at these readings
constexpr int kReachStopRetract = 113;

constexpr const char* kArmStick = "vincana";  // slew (horizontal) and boom (vertical)
constexpr const char* kTelescopeStick =
    "vincyan";                        // telescope (vertical); the hook winds (horizontal)
constexpr float kArmDeadZone = 0.3f;  // strict
constexpr float kTelescopeDeadZone = 0.5f;

constexpr const char* kLiftCabinTurn = "LIFT THE CABIN BEFORE TURNING THE CRANE";
constexpr const char* kLiftCabin = "LIFT CABIN";
constexpr const char* kRemoveStand = "REMOVE THE STAND UNDER THE SUPPORT";
constexpr const char* kArrowHome = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
constexpr const char* kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";
constexpr const char* kPowerOff = "TURN THE CRANE ON FIRST: PRESS POWER";
constexpr const char* kSetLoadDown = "RELEASE THE LOAD BEFORE STOWING THE HOOK";
constexpr const char* kHomeToStow = "BRING THE CRANE HOME BEFORE STOWING THE HOOK";
constexpr double kRefusalShown = 1.5;  // seconds a refused stowing by button stays told

bool same_position(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kEqualSquared;
}

void move_section(const Ref<Node>& section, Vec3 target, float step) {
  if (section) section->set_local_position(move_towards(section->local_position(), target, step));
}

void turn_about_x(const Ref<Node>& n, float degrees) {
  if (n) n->rotate(Vec3(degrees, 0, 0), Space::Self);
}

bool text_is(const Ref<UiText>& t, std::string_view s) {
  return t && t->text == s;
}

void set_text(const Ref<UiText>& t, std::string_view s) {
  if (t) t->text.assign(s.data(), s.size());
}

void show_text(const Ref<UiText>& t, bool shown) {
  if (t) t->set_enabled(shown);
}

}  // namespace

OrvCompactCar* OrvCompactCrane::car() const {
  return car_.of(node());
}

bool OrvCompactCrane::hook_released() const {
  return hookC1 && hook_body_.of(*hookC1) != nullptr;
}

void OrvCompactCrane::on_start() {
  p_min = Vec2(kPanelX, minPanelInfo);
  p_max = Vec2(kPanelX, maxPanelInfo);
}

void OrvCompactCrane::on_frame() {
  // While a pause panel is open the crane takes no input (its motions would not move anyway).
  if (engine().paused()) return;
  // 1.-6. Key steps and the info panel.
  RotationCrane();
  ArrowForward();
  ArrowCabin();
  ArrowUp();
  PanelInfo();
  ArrowCabinFor();
  // 7. The power key.
  power_key_step();
  // 8. Requested motions.
  if (govdesol) kod_sol();
  if (govdesag) kod_sag();
  if (anakolindir) kod_kolindir();
  if (anakolkaldir) kod_kolkaldir();
  if (koluzat) kod_koduzat();
  if (kolkisalt) kod_kodukisalt();
  // 9. The joysticks write the flags of the axes in use (see joystick_read).
  joystick_read();
}

void OrvCompactCrane::joystick_read() {
  // An axis writes its two flags only while it is pushed past its dead zone or held by a finger,
  // and once more as it is let go; otherwise a held button's flag stands and moves its part every
  // frame until the button's release clears it.
  const Input& in = engine().input();
  const Vec2 arm = in.joystick(kArmStick);
  const bool arm_held = in.joystick_held(kArmStick);
  const float telescope = in.joystick(kTelescopeStick).y;
  if (slewStickUse_.writes(arm_held, arm.x, kArmDeadZone)) {
    govdesag = arm.x > kArmDeadZone;
    govdesol = arm.x < -kArmDeadZone;
  }
  if (boomStickUse_.writes(arm_held, arm.y, kArmDeadZone)) {
    anakolkaldir = arm.y > kArmDeadZone;
    anakolindir = arm.y < -kArmDeadZone;
  }
  if (telescopeStickUse_.writes(in.joystick_held(kTelescopeStick), telescope, kTelescopeDeadZone)) {
    kolkisalt = telescope > kTelescopeDeadZone;
    koluzat = telescope < -kTelescopeDeadZone;
  }
}

void OrvCompactCrane::on_after_frame() {
  align_piston_pair(pisA1, pisA2);
  align_piston_pair(pisB1, pisB2);
  align_piston_pair(pisC1, pisC2);
}

// --- buttons -------------------------------------------------------------------------------------

void OrvCompactCrane::butongovdesol() {
  govdesol = true;
}
void OrvCompactCrane::butongovdesoldur() {
  govdesol = false;
}
void OrvCompactCrane::butongovdesag() {
  govdesag = true;
}
void OrvCompactCrane::butongovdesagdur() {
  govdesag = false;
}
void OrvCompactCrane::butonanakolindir() {
  anakolindir = true;
}
void OrvCompactCrane::butonanakolindirdur() {
  anakolindir = false;
}
void OrvCompactCrane::butonanakolkaldir() {
  anakolkaldir = true;
}
void OrvCompactCrane::butonanakolkaldirdur() {
  anakolkaldir = false;
}
void OrvCompactCrane::butonkoluzat() {
  koluzat = true;
}
void OrvCompactCrane::butonkoluzatdur() {
  koluzat = false;
}
void OrvCompactCrane::butonkolkisalt() {
  kolkisalt = true;
}
void OrvCompactCrane::butonkolkisaltdur() {
  kolkisalt = false;
}

// --- slewing -------------------------------------------------------------------------------------

void OrvCompactCrane::RotationCrane() {
  const Input& in = engine().input();
  const float step = speedRot * engine().time().delta_time;
  const bool allowed = onCraneCom_Bool && arrow_FloatCabin > kSlewCabinAngle && hook_released();
  if (in.key(leftRotKey) && in.key(aBRot) && allowed) {
    if (rotCrane) rotCrane->rotate(Vec3(0, step, 0), Space::Self);
    rotationImage -= step;
    set_color(aR, kGreen);
    SoundPitchCrane();
  } else if (in.key(rightRotKey) && in.key(aBRot) && allowed) {
    if (rotCrane) rotCrane->rotate(Vec3(0, -step, 0), Space::Self);
    rotationImage += step;
    set_color(aR, kGreen);
    SoundPitchCrane();
  } else if (in.key_up(leftRotKey) || in.key_up(rightRotKey)) {
    set_color(aR, kOrange);
  }
  // The dial, powered or not: its world rotation read back as a unit quaternion.
  if (panelRot) {
    Node& dial = panelRot->node();
    dial.set_rotation(angle_axis(rotationImage, Vec3(0, 0, 1)));
    const Quat q = glm::normalize(dial.rotation());
    set_text(displayRot, q.z >= kDialCentre || q.z <= -kDialCentre ? "NO" : "CENTER");
  }
}

void OrvCompactCrane::kod_sol() {
  const float step = speedRot * engine().time().delta_time;
  if (rotCrane) rotCrane->rotate(Vec3(0, -step, 0), Space::Self);
  rotationImage += step;
  set_color(aR, kGreen);
  SoundPitchCrane();
}

void OrvCompactCrane::kod_sag() {
  const float step = speedRot * engine().time().delta_time;
  if (rotCrane) rotCrane->rotate(Vec3(0, step, 0), Space::Self);
  rotationImage -= step;
  set_color(aR, kGreen);
  SoundPitchCrane();
}

// --- telescoping ---------------------------------------------------------------------------------

void OrvCompactCrane::telescope(bool extend) {
  const float step = speedArrowFor * engine().time().delta_time;
  const Vec3 t1 = extend ? minArrow1 : maxArrow1;
  const Vec3 t2 = extend ? minArrow2 : maxArrow2;
  const Vec3 t3 = extend ? minArrow3 : maxArrow3;
  const Vec3 t4 = extend ? minArrow4 : maxArrow4;
  // 2.-3. Each section starts once the one before it was at its end last frame.
  move_section(arrow1, t1, step);
  if (same_position(endPos1, t1)) move_section(arrow2, t2, step);
  if (same_position(endPos2, t2)) move_section(arrow3, t3, step);
  if (same_position(endPos3, t3)) move_section(arrow4, t4, step);
  // 4. The pulleys, unless the hook winds or the reading is at this direction's stop.
  const int stop = extend ? kReachStopExtend : kReachStopRetract;
  if (!rotCable2_Bool && disArrowInt != stop) {
    const float turn = speedRotCable * engine().time().delta_time * (extend ? 1.0f : -1.0f);
    turn_about_x(rotCable1, turn);
    turn_about_x(rotCable2, -turn);
  }
  // 5.
  set_color(aF, kGreen);
  SoundPitchCrane();
}

void OrvCompactCrane::ArrowForward() {
  if (!onCraneCom_Bool) return;
  const Input& in = engine().input();
  // 1. Direction, or none.
  if (in.key(forArrowKey) && in.key(aBKeyArrowFor) && hook_released()) {
    telescope(true);
  } else if (in.key(backArrowKey) && in.key(aBKeyArrowFor) && hook_released()) {
    telescope(false);
  } else if (in.key_up(forArrowKey) || in.key_up(backArrowKey)) {
    set_color(aF, kOrange);
  }
  // 6. Recorded positions for next frame's sequence test.
  if (arrow1) endPos1 = arrow1->local_position();
  if (arrow2) endPos2 = arrow2->local_position();
  if (arrow3) endPos3 = arrow3->local_position();
  // 7. The reach.
  if (checkDis1 && checkDis2) {
    disArrowFloat = glm::distance(checkDis1->position(), checkDis2->position());
    disArrowInt = truncate_to_int(3.6f * disArrowFloat);
  }
  if (distanceArrow) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, disArrowInt);
    distanceArrow->text.assign(buf, res.ptr);
  }
}

void OrvCompactCrane::kod_koduzat() {
  if (hook_released()) telescope(true);
}

void OrvCompactCrane::kod_kodukisalt() {
  if (hook_released()) telescope(false);
}

// --- cabin arm and carriage ----------------------------------------------------------------------

void OrvCompactCrane::ArrowCabin() {
  const Input& in = engine().input();
  const float step = speedArrowCabin * engine().time().delta_time;
  // 1.-2. The arm by key; the cabin turns back by the same angle and stays level.
  if (onCraneCom_Bool && in.key(AB_UpEndDownCabin) &&
      (in.key(upArrowCabin) || in.key(downArrowCabin))) {
    const float a = arrow_FloatCabin + (in.key(upArrowCabin) ? step : -step);
    arrow_FloatCabin = a < minValuearrowCabin   ? minValuearrowCabin
                       : a > maxValuearrowCabin ? maxValuearrowCabin
                                                : a;
    if (arrowCabin) arrowCabin->set_local_rotation(angle_axis(arrow_FloatCabin, Vec3(-1, 0, 0)));
    if (cabin) cabin->set_local_rotation(angle_axis(arrow_FloatCabin, Vec3(1, 0, 0)));
    SoundPitchCrane();
  }
  // 3. The lower limit follows the carriage; it applies from the next key step.
  if (arrowCabinFor) minValuearrowCabin = arrowCabinFor->local_position().z < kCarriageOutZ ? 7 : 0;
}

void OrvCompactCrane::ArrowCabinFor() {
  const Input& in = engine().input();
  if (!onCraneCom_Bool || !in.key(AB_CabinFor) || !(arrow_FloatCabin > kSlideCabinAngle)) return;
  Vec3 target;
  if (in.key(arrowCabinForKey))
    target = AF_min;
  else if (in.key(arrowCabinBackKey))
    target = AF_max;
  else
    return;
  if (arrowCabinFor)
    arrowCabinFor->set_local_position(move_towards(
        arrowCabinFor->local_position(), target, speedArrowCabinFor * engine().time().delta_time));
  SoundPitchCrane();
}

// --- boom ----------------------------------------------------------------------------------------

void OrvCompactCrane::luff(float sign) {
  const float dt = engine().time().delta_time;
  arrowUp_Float = std::clamp(arrowUp_Float + sign * speedArrowUp * dt, minValuearrowUp,
                             std::max(minValuearrowUp, maxValuearrowUp));
  if (arrowUp) arrowUp->set_local_rotation(angle_axis(arrowUp_Float, Vec3(-1, 0, 0)));
  set_color(aU, kGreen);
  displayArrow += sign * speedArrowDislpay * dt;
  SoundPitchCrane();
}

void OrvCompactCrane::ArrowUp() {
  const Input& in = engine().input();
  // 1.-2. Raising needs the hook released; lowering does not.
  if (onCraneCom_Bool) {
    if (in.key(upArrow) && in.key(AB_UpEndDown) && hook_released())
      luff(+1);
    else if (in.key(downArrow) && in.key(AB_UpEndDown))
      luff(-1);
    else if (in.key_up(upArrow) || in.key_up(downArrow))
      set_color(aU, kOrange);
  }
  // 3. The gauge, powered or not.
  displayArrow = std::clamp(displayArrow, 0.0f, 110.0f);
  if (arrowUpIm) arrowUpIm->node().set_rotation(angle_axis(displayArrow, Vec3(0, 0, 1)));
}

void OrvCompactCrane::kod_kolindir() {
  luff(-1);
}

void OrvCompactCrane::kod_kolkaldir() {
  if (hook_released()) luff(+1);
}

// --- sound and power -----------------------------------------------------------------------------

void OrvCompactCrane::SoundPitchCrane() {
  OrvCompactCar* c = car();
  SoundSource* sound = c ? c->motorSound.get() : nullptr;
  if (!sound) return;
  const float k = std::clamp(0.8f * engine().time().delta_time, 0.0f, 1.0f);
  sound->pitch = sound->pitch + (1.95f - sound->pitch) * k;
}

void OrvCompactCrane::power_key_step() {
  if (!engine().input().key_down(startCrane)) return;
  // Switching off needs the slew centred and the gauge at 0; the reach takes no part.
  if (startCraneBool || (text_is(displayRot, "CENTER") && displayArrow == 0)) PowerCrane();
}

void OrvCompactCrane::sistemgel() {
  PowerCrane();
}

void OrvCompactCrane::PowerCrane() {
  OrvCompactCar* c = car();
  if (startCraneBool) {
    if (c) c->powerCarBool = false;
    onCraneCom_Bool = true;
    set_color(powerCrane, kPowerOn);
    start_routine("LightCrane", LightCrane());
    if (c) c->pitchSoundCrane = 1.05f;
    for (const auto& image : panelCrane) show(image, true);
    show_text(displayRot, true);
    show_text(distanceArrow, true);
    show_text(panelInfoText, true);
    if (boomStand) boomStand->set_local_rotation(angle_axis(-68, Vec3(1, 0, 0)));
    startCraneBool = false;
  } else {
    if (c) c->powerCarBool = true;
    onCraneCom_Bool = false;
    set_color(powerCrane, kWhite);
    stop_routine("LightCrane");
    for (const auto& light : lightCrane) set_light(light, false);
    for (const auto& image : panelCrane) show(image, false);
    show_text(displayRot, false);
    show_text(distanceArrow, false);
    show_text(panelInfoText, false);
    if (c) c->pitchSoundCrane = 0.9f;
    if (boomStand) boomStand->set_local_rotation(identity_quat());
    startCraneBool = true;
  }
}

StagedRoutine OrvCompactCrane::LightCrane() {
  // The half-period is read anew at every wait.
  co_await wait_seconds(speedLight);
  for (;;) {
    for (const auto& light : lightCrane) set_light(light, true);
    co_await wait_seconds(speedLight);
    for (const auto& light : lightCrane) set_light(light, false);
    co_await wait_seconds(speedLight);
  }
}

// --- info panel ----------------------------------------------------------------------------------

void OrvCompactCrane::show_message(const char* message, bool& owner) {
  set_text(panelInfoText, message);
  panelInfo_Bool = false;
  startCrane_S1 = arrowRot_S1 = arrowFor_S1 = detSupport_S1 = hook_S1 = power_S1 = stow_S1 = true;
  owner = false;
}

bool OrvCompactCrane::crane_keys_held() const {
  const Input& in = engine().input();
  auto chord = [&](Key modifier, Key a, Key b) {
    return in.key(modifier) && (in.key(a) || in.key(b));
  };
  bool held = chord(aBRot, leftRotKey, rightRotKey) ||
              chord(aBKeyArrowFor, forArrowKey, backArrowKey) ||
              chord(AB_UpEndDown, upArrow, downArrow) ||
              chord(AB_UpEndDownCabin, upArrowCabin, downArrowCabin) ||
              chord(AB_CabinFor, arrowCabinForKey, arrowCabinBackKey);
  if (const OrvCompactSupport* s = scriptC.get())
    held = held || chord(s->supportForward, s->forKey, s->backKey) ||
           chord(s->supportLift, s->forKey, s->backKey) || in.key(s->stand);
  if (const OrvCompactHook* h = hookC1 ? hook_script_.of(*hookC1) : nullptr)
    held = held || chord(h->abHookKey, h->upHookKey, h->downHookKey) || in.key(h->onHook);
  return held;
}

void OrvCompactCrane::release_message(const bool& owner) {
  if (!owner) panelInfo_Bool = true;
}

void OrvCompactCrane::PanelInfo() {
  // Off, every key motion of the crane, its outriggers and its hook is refused: the panel says
  // so (its text, hidden while off, is shown for it).
  // The buttons and joysticks that raise the boom or telescope need the hook released, powered
  // or not.
  const bool boom_flags = anakolkaldir || koluzat || kolkisalt;
  if (!onCraneCom_Bool) {
    if (crane_keys_held()) {
      show_text(panelInfoText, true);
      show_message(kPowerOff, power_S1);
    } else {
      release_message(power_S1);
    }
    if (boom_flags && !hook_released()) {
      show_text(panelInfoText, true);
      show_message(kUnhook, hook_S1);
    } else {
      release_message(hook_S1);
    }
  }
  if (onCraneCom_Bool) {
    const Input& in = engine().input();
    const bool slew_keys =
        (in.key(leftRotKey) && in.key(aBRot)) || (in.key(rightRotKey) && in.key(aBRot));
    const bool slide_keys = (in.key(arrowCabinForKey) && in.key(AB_CabinFor)) ||
                            (in.key(arrowCabinBackKey) && in.key(AB_CabinFor));
    const bool stowed = !hook_released();
    // Each check shows its message or, when it owns the panel, releases it; the later one wins.
    // Every cabin angle that refuses the motion has its message (up to and with the threshold).
    if (slew_keys && arrow_FloatCabin <= kSlewCabinAngle)
      show_message(kLiftCabinTurn, arrowRot_S1);
    else
      release_message(arrowRot_S1);

    if (slide_keys && arrow_FloatCabin <= kSlideCabinAngle)
      show_message(kLiftCabin, arrowFor_S1);
    else
      release_message(arrowFor_S1);

    const OrvCompactSupport* s = scriptC.get();
    if (s && in.key(s->forKey) && in.key(s->supportForward) &&
        (!s->block_FL || !s->block_FR || !s->block_BL || !s->block_BR))
      show_message(kRemoveStand, detSupport_S1);
    else
      release_message(detSupport_S1);

    if (in.key(startCrane) && (text_is(displayRot, "NO") || displayArrow > 0 || disArrowInt != 0))
      show_message(kArrowHome, startCrane_S1);
    else
      release_message(startCrane_S1);

    const bool boom_keys = (in.key(upArrow) && in.key(AB_UpEndDown)) ||
                           (in.key(downArrow) && in.key(AB_UpEndDown)) ||
                           (in.key(forArrowKey) && in.key(aBKeyArrowFor)) ||
                           (in.key(backArrowKey) && in.key(aBKeyArrowFor));
    const bool boom_refused = stowed && (boom_keys || boom_flags);
    if (boom_refused)
      show_message(kUnhook, hook_S1);
    else
      release_message(hook_S1);

    // Stowing the hook needs the crane at home and no load on it: by key while held, and for a
    // moment after a refused press of the button.
    const OrvCompactHook* h = hookC1 ? hook_script_.of(*hookC1) : nullptr;
    const bool home = text_is(displayRot, "CENTER") && displayArrow == 0 && disArrowInt == 0;
    const double since = h ? engine().time().time - h->stow_refused_at() : -1;
    const bool stow_refused =
        h && h->released() && (h->load_connected() || !home) &&
        (in.key(h->onHook) || (h->stow_refused_at() >= 0 && since < kRefusalShown));
    if (stow_refused)
      show_message(h->load_connected() ? kSetLoadDown : kHomeToStow, stow_S1);
    else
      release_message(stow_S1);

    if (arrow_FloatCabin > kPanelCabinAngle) {
      if (slew_keys && stowed) {
        show_message(kUnhook, hook_S1);
        if (panelInfoText) panelInfoText->font_size = 13;  // and it stays 13
      } else if (!boom_refused) {
        // The two hook checks share their owner: the message just shown by the boom check is
        // not taken back by the slew check (else it could never be seen with the cabin up).
        release_message(hook_S1);
      }
    }
  }
  // The slide, powered or not; the text is wiped once the panel is fully hidden.
  if (panelInfo) {
    const Vec2 target = panelInfo_Bool ? p_min : p_max;
    panelInfo->position =
        move_towards(panelInfo->position, target, speedOpenPanel * engine().time().delta_time);
    if (panelInfo->position.y == minPanelInfo && panelInfoText) {
      panelInfoText->text.clear();
      if (!onCraneCom_Bool) show_text(panelInfoText, false);  // as the power switch left it
    }
  }
}

void OrvCompactCrane::describe(TypeBuilder<OrvCompactCrane>& t) {
  using C = OrvCompactCrane;
  t.field("startCrane", &C::startCrane)
      .field("onCraneCom_Bool", &C::onCraneCom_Bool)
      .field("boomStand", &C::boomStand)
      .field("rotCrane", &C::rotCrane)
      .field("leftRotKey", &C::leftRotKey)
      .field("rightRotKey", &C::rightRotKey)
      .field("aBRot", &C::aBRot)
      .field("speedRot", &C::speedRot)
      .field("forArrowKey", &C::forArrowKey)
      .field("backArrowKey", &C::backArrowKey)
      .field("aBKeyArrowFor", &C::aBKeyArrowFor)
      .field("speedArrowFor", &C::speedArrowFor)
      .field("disArrowInt", &C::disArrowInt)
      .field("checkDis1", &C::checkDis1)
      .field("checkDis2", &C::checkDis2)
      .field("rotCable1", &C::rotCable1)
      .field("rotCable2", &C::rotCable2)
      .field("rotCable2_Bool", &C::rotCable2_Bool)
      .field("speedRotCable", &C::speedRotCable)
      .field("arrow1", &C::arrow1)
      .field("minArrow1", &C::minArrow1)
      .field("maxArrow1", &C::maxArrow1)
      .field("arrow2", &C::arrow2)
      .field("minArrow2", &C::minArrow2)
      .field("maxArrow2", &C::maxArrow2)
      .field("arrow3", &C::arrow3)
      .field("minArrow3", &C::minArrow3)
      .field("maxArrow3", &C::maxArrow3)
      .field("arrow4", &C::arrow4)
      .field("minArrow4", &C::minArrow4)
      .field("maxArrow4", &C::maxArrow4)
      .field("upArrow", &C::upArrow)
      .field("downArrow", &C::downArrow)
      .field("AB_UpEndDown", &C::AB_UpEndDown)
      .field("arrowUp", &C::arrowUp)
      .field("minValuearrowUp", &C::minValuearrowUp)
      .field("maxValuearrowUp", &C::maxValuearrowUp)
      .field("speedArrowUp", &C::speedArrowUp)
      .field("arrowUp_Float", &C::arrowUp_Float)
      .field("pisC1", &C::pisC1)
      .field("pisC2", &C::pisC2)
      .field("displayArrow", &C::displayArrow)
      .field("speedArrowDislpay", &C::speedArrowDislpay)
      .field("upArrowCabin", &C::upArrowCabin)
      .field("downArrowCabin", &C::downArrowCabin)
      .field("AB_UpEndDownCabin", &C::AB_UpEndDownCabin)
      .field("arrowCabin", &C::arrowCabin)
      .field("minValuearrowCabin", &C::minValuearrowCabin)
      .field("maxValuearrowCabin", &C::maxValuearrowCabin)
      .field("speedArrowCabin", &C::speedArrowCabin)
      .field("arrowCabinForKey", &C::arrowCabinForKey)
      .field("arrowCabinBackKey", &C::arrowCabinBackKey)
      .field("AB_CabinFor", &C::AB_CabinFor)
      .field("arrowCabinFor", &C::arrowCabinFor)
      .field("AF_min", &C::AF_min)
      .field("AF_max", &C::AF_max)
      .field("speedArrowCabinFor", &C::speedArrowCabinFor)
      .field("cabin", &C::cabin)
      .field("pisA1", &C::pisA1)
      .field("pisA2", &C::pisA2)
      .field("pisB1", &C::pisB1)
      .field("pisB2", &C::pisB2)
      .field("lightCrane", &C::lightCrane)
      .field("speedLight", &C::speedLight)
      .field("panelCrane", &C::panelCrane)
      .field("panelRot", &C::panelRot)
      .field("aR", &C::aR)
      .field("aF", &C::aF)
      .field("aU", &C::aU)
      .field("hD", &C::hD)
      .field("cargoA", &C::cargoA)
      .field("cargoB", &C::cargoB)
      .field("displayRot", &C::displayRot)
      .field("distanceArrow", &C::distanceArrow)
      .field("powerCrane", &C::powerCrane)
      .field("arrowUpIm", &C::arrowUpIm)
      .field("panelInfo", &C::panelInfo)
      .field("panelInfoText", &C::panelInfoText)
      .field("minPanelInfo", &C::minPanelInfo)
      .field("maxPanelInfo", &C::maxPanelInfo)
      .field("speedOpenPanel", &C::speedOpenPanel)
      .field("scriptC", &C::scriptC)
      .field("hookC1", &C::hookC1)
      .field("govdesol", &C::govdesol)
      .field("govdesag", &C::govdesag)
      .field("anakolindir", &C::anakolindir)
      .field("anakolkaldir", &C::anakolkaldir)
      .field("koluzat", &C::koluzat)
      .field("kolkisalt", &C::kolkisalt)
      .field("startCraneBool", &C::startCraneBool)
      .field("startCrane_S1", &C::startCrane_S1)
      .field("rotationImage", &C::rotationImage)
      .field("disArrowFloat", &C::disArrowFloat)
      .field("endPos1", &C::endPos1)
      .field("endPos2", &C::endPos2)
      .field("endPos3", &C::endPos3)
      .field("arrow_FloatCabin", &C::arrow_FloatCabin)
      .field("arrowRot_S1", &C::arrowRot_S1)
      .field("arrowFor_S1", &C::arrowFor_S1)
      .field("p_min", &C::p_min)
      .field("p_max", &C::p_max)
      .field("panelInfo_Bool", &C::panelInfo_Bool)
      .field("detSupport_S1", &C::detSupport_S1)
      .field("hook_S1", &C::hook_S1)
      .field("power_S1", &C::power_S1)
      .field("stow_S1", &C::stow_S1);
  t.op("butongovdesol", &C::butongovdesol)
      .op("butongovdesoldur", &C::butongovdesoldur)
      .op("butongovdesag", &C::butongovdesag)
      .op("butongovdesagdur", &C::butongovdesagdur)
      .op("butonanakolindir", &C::butonanakolindir)
      .op("butonanakolindirdur", &C::butonanakolindirdur)
      .op("butonanakolkaldir", &C::butonanakolkaldir)
      .op("butonanakolkaldirdur", &C::butonanakolkaldirdur)
      .op("butonkoluzat", &C::butonkoluzat)
      .op("butonkoluzatdur", &C::butonkoluzatdur)
      .op("butonkolkisalt", &C::butonkolkisalt)
      .op("butonkolkisaltdur", &C::butonkolkisaltdur)
      .op("kod_sol", &C::kod_sol)
      .op("kod_sag", &C::kod_sag)
      .op("kod_kolindir", &C::kod_kolindir)
      .op("kod_kolkaldir", &C::kod_kolkaldir)
      .op("kod_koduzat", &C::kod_koduzat)
      .op("kod_kodukisalt", &C::kod_kodukisalt)
      .op("RotationCrane", &C::RotationCrane)
      .op("ArrowForward", &C::ArrowForward)
      .op("ArrowCabin", &C::ArrowCabin)
      .op("ArrowUp", &C::ArrowUp)
      .op("ArrowCabinFor", &C::ArrowCabinFor)
      .op("SoundPitchCrane", &C::SoundPitchCrane)
      .op("PowerCrane", &C::PowerCrane)
      .op("sistemgel", &C::sistemgel)
      .op("PanelInfo", &C::PanelInfo);
}

}  // namespace gw
