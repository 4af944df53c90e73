#include "game/machines/excavator_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

namespace {

// The controller's parameters, in the order of ExcavatorScript::Parameter.
struct ParameterName {
  std::string_view name;
  AnimParameterKind kind;
};
constexpr ParameterName kParameterNames[] = {
    {"BigArmSpeed", AnimParameterKind::Float},   {"BigArmPosition", AnimParameterKind::Integer},
    {"SmallArmSpeed", AnimParameterKind::Float}, {"SmallArmPosition", AnimParameterKind::Integer},
    {"ShovelSpeed", AnimParameterKind::Float},   {"ShovelPosition", AnimParameterKind::Integer},
    {"RotateSpeed", AnimParameterKind::Float},   {"DoorOpen", AnimParameterKind::Bool},
};

// The keys, looked up once.
struct Keys {
  static Key of(std::string_view name) { return named_key(kExcavatorKeys, name); }
  Key rightForward = of("rightTrackForward"), rightBackward = of("rightTrackBackward");
  Key leftForward = of("leftTrackForward"), leftBackward = of("leftTrackBackward");
  Key boomUp = of("boomUp"), boomDown = of("boomDown"), stickUp = of("stickUp"),
      stickDown = of("stickDown"), bucketOpen = of("bucketOpen"), bucketClose = of("bucketClose");
  Key slewLeft = of("slewLeft"), slewRight = of("slewRight"), door = of("door"), mode = of("mode");
};
const Keys& keyset() {
  static const Keys k;
  return k;
}

const Vec3 kWorldUp(0, 1, 0);
const Vec3 kWheelAxis(0, 0, 1);  // a wheel spins about its own forward axis

// Node::rotate(kWheelAxis, degrees, Space::Self) with the turn worked out by the caller.
void spin(const Ref<Node>& wheel, Quat turn) {
  if (Node* w = wheel.get()) w->set_local_rotation(w->local_rotation() * turn);
}

}  // namespace

// --- when first enabled -------------------------------------------------------------------------

void ExcavatorScript::on_start() {
  // 1. Each tread's own material, so that the two tracks scroll independently.
  matL_.renderer = TreadsL ? TreadsL->get<MeshRenderer>() : nullptr;
  matR_.renderer = TreadsR ? TreadsR->get<MeshRenderer>() : nullptr;
  // 2.
  set_float(kBigArmSpeed, 10);
  // 3.
  if (AnimController* a = anim.get()) a->play("BigOpen", 0, 0);
}

// --- every frame --------------------------------------------------------------------------------

void ExcavatorScript::on_frame() {
  const Keys& k = keyset();
  Input& in = engine().input();

  // 1. Buttons, in this fixed order; when both flags of a pair are held the later write stands.
  if (anakolonindir) kodanakolonindir();
  if (anakolonkaldir) kodanakolonkaldir();
  if (gobeksag) kodgobeksag();
  if (gobeksol) kodgobeksol();
  if (anakolkaldir) kodanakolkaldir();
  if (anakolindir) kodanakolindir();
  if (ileri) kodileri();
  if (geri) kodgeri();
  if (sagileri) kodsag();
  if (solileri) kodsol();
  if (kovaac) kovakodac();
  if (kovakapat) kovakodkapat();

  // 2. and 3. The keyboard section of the mode this frame started in.
  if (!InDriveMode)
    arm_keys();
  else
    drive_keys();

  // 4. The cab door.
  if (in.key_down(k.door)) {
    opened_ = !opened_;
    set_bool(kDoorOpen, opened_);
  }

  // 5. The mode key; the new mode governs from the next frame.
  if (in.key_down(k.mode)) InDriveMode = !InDriveMode;

  // 6. Treads.
  scroll_treads();
}

void ExcavatorScript::arm_keys() {
  const Keys& k = keyset();
  Input& in = engine().input();
  // A part moves by key unless it already rests at the end the key drives it to.
  auto part = [&](Key raise, Key lower, Parameter position, Parameter speed,
                  const char* raised_message, const char* lowered_message) {
    const bool up = in.key(raise), down = in.key(lower);
    if (up && !down && get_integer(position) != 2) {
      set_integer(position, 1);
      set_float(speed, 1);
      if (raised_message) log().info(raised_message);
    } else if (down && !up && get_integer(position) != 0) {
      set_integer(position, 1);
      set_float(speed, -1);
      if (lowered_message) log().info(lowered_message);
    } else {
      set_float(speed, 0);
    }
  };
  // 1. Boom.
  part(k.boomUp, k.boomDown, kBigArmPosition, kBigArmSpeed, nullptr, nullptr);
  // 2. Stick, with a debug line every frame it moves.
  part(k.stickUp, k.stickDown, kSmallArmPosition, kSmallArmSpeed, "kaldırıldı", "indirildi");
  // 3. Bucket: Left opens, Right closes.
  part(k.bucketOpen, k.bucketClose, kShovelPosition, kShovelSpeed, nullptr, nullptr);
  // 4. Slew: positive is to the left.
  const bool a = in.key(k.slewLeft), d = in.key(k.slewRight);
  set_float(kRotateSpeed, a && !d ? 0.5f : d && !a ? -0.5f : 0.0f);
}

void ExcavatorScript::drive_keys() {
  const Keys& k = keyset();
  Input& in = engine().input();
  const float r = rotSpeed_ * engine().time().delta_time;
  // Four independent tests; a key with its opposite leaves that track still.
  const bool rf = in.key(k.rightForward), rb = in.key(k.rightBackward);
  const bool lf = in.key(k.leftForward), lb = in.key(k.leftBackward);
  if (rf && !rb) run_right_track(true, -r, 4 * r);   // 1.
  if (rb && !rf) run_right_track(false, r, -4 * r);  // 2.
  if (lf && !lb) run_left_track(true, r, -4 * r);    // 3.
  if (lb && !lf) run_left_track(false, -r, 4 * r);   // 4.
}

void ExcavatorScript::run_right_track(bool forward, float pivot_degrees, float wheel_degrees) {
  pivot_about(leftTread, pivot_degrees);
  offsetR_ = tread_offset(forward);
  const Quat turn = spinR_.of(wheel_degrees);
  spin(WheelFrontRight, turn);
  spin(WheelBackRight, turn);
}

void ExcavatorScript::run_left_track(bool forward, float pivot_degrees, float wheel_degrees) {
  pivot_about(rightTread, pivot_degrees);
  offsetL_ = tread_offset(forward);
  const Quat turn = spinL_.of(wheel_degrees);
  spin(WheelFrontLeft, turn);
  spin(WheelBackLeft, turn);
}

void ExcavatorScript::pivot_about(const Ref<Node>& pivot, float degrees) {
  // The pivot's world position is read now, after any earlier pivot of this frame moved it.
  if (Node* p = pivot.get()) node().rotate_around(p->position(), kWorldUp, degrees);
}

Quat ExcavatorScript::WheelTurn::of(float wheel_degrees) {
  if (!made || std::memcmp(&wheel_degrees, &degrees, sizeof(float)) != 0) {
    turn = angle_axis(wheel_degrees, kWheelAxis);
    degrees = wheel_degrees;
    made = true;
  }
  return turn;
}

float ExcavatorScript::tread_offset(bool forward) const {
  // The offset follows the game time, not the distance travelled; fmod keeps the sign of t·s.
  const double ts = engine().time().time * static_cast<double>(scrollSpeed);
  const float offset = static_cast<float>(std::fmod(forward ? ts : -ts, 1.0));
  // A remainder just short of a whole turn rounds to +-1 as a float; keep it inside the turn.
  constexpr float kLast = 0.99999994f;  // the largest float below 1
  return std::clamp(offset, -kLast, kLast);
}

void ExcavatorScript::scroll_treads() {
  if (!U && !V) return;
  const Vec2 left(U ? offsetL_ : 0.0f, V ? offsetL_ : 0.0f);
  const Vec2 right(U ? offsetR_ : 0.0f, V ? offsetR_ : 0.0f);
  if (RenderMaterial* m = matL_.get()) m->set_main_texture_offset(left);
  if (RenderMaterial* m = matR_.get()) m->set_main_texture_offset(right);
}

// --- parameters ---------------------------------------------------------------------------------

AnimParameter* ExcavatorScript::parameter(Parameter p) const {
  AnimController* a = anim.get();
  if (!a) return nullptr;
  if (places_.controller.raw_anchor() != anim.raw_anchor() ||
      places_.version != a->parameters_version()) {
    places_.controller = anim;
    places_.version = a->parameters_version();
    for (int i = 0; i < kParameterCount; ++i)
      places_.index[i] = a->index_of(kParameterNames[i].name, kParameterNames[i].kind);
  }
  const int i = places_.index[p];
  return i >= 0 ? &a->parameter_at(i) : nullptr;
}

void ExcavatorScript::set_float(Parameter p, float value) {
  if (AnimParameter* q = parameter(p))
    q->float_value = value;
  else if (AnimController* a = anim.get())
    a->set_float(kParameterNames[p].name, value);
}

void ExcavatorScript::set_integer(Parameter p, int value) {
  if (AnimParameter* q = parameter(p))
    q->int_value = value;
  else if (AnimController* a = anim.get())
    a->set_integer(kParameterNames[p].name, value);
}

void ExcavatorScript::set_bool(Parameter p, bool value) {
  if (AnimParameter* q = parameter(p))
    q->bool_value = value;
  else if (AnimController* a = anim.get())
    a->set_bool(kParameterNames[p].name, value);
}

int ExcavatorScript::get_integer(Parameter p) const {
  if (const AnimParameter* q = parameter(p)) return q->int_value;
  const AnimController* a = anim.get();
  return a ? a->get_integer(kParameterNames[p].name) : 0;
}

// --- button operations --------------------------------------------------------------------------

void ExcavatorScript::gobeksagacac() {
  gobeksag = true;
}
void ExcavatorScript::gobeksagacdur() {
  gobeksag = false;
  set_float(kRotateSpeed, 0);
}
void ExcavatorScript::gobeksolacac() {
  gobeksol = true;
}
void ExcavatorScript::gobeksoldurac() {
  gobeksol = false;
  set_float(kRotateSpeed, 0);
}
void ExcavatorScript::anakolindirac() {
  anakolindir = true;
}
void ExcavatorScript::anakolindirdur() {
  anakolindir = false;
  set_float(kBigArmSpeed, 0);
}
void ExcavatorScript::anakolkaldirac() {
  anakolkaldir = true;
}
void ExcavatorScript::anakolkaldirdur() {
  anakolkaldir = false;
  set_float(kBigArmSpeed, 0);
}
void ExcavatorScript::kovaacac() {
  kovaac = true;
}
void ExcavatorScript::kovaacdur() {
  kovaac = false;
  set_float(kShovelSpeed, 0);
}
void ExcavatorScript::kovakapatac() {
  kovakapat = true;
}
void ExcavatorScript::kovakapatdur() {
  kovakapat = false;
  set_float(kShovelSpeed, 0);
}
void ExcavatorScript::ileriac() {
  ileri = true;
}
void ExcavatorScript::ileridur() {
  ileri = false;
}
void ExcavatorScript::geriac() {
  geri = true;
}
void ExcavatorScript::geriacdur() {
  geri = false;
}
void ExcavatorScript::solileriac() {
  solileri = true;
}
void ExcavatorScript::solileriacdur() {
  solileri = false;
}
void ExcavatorScript::sagileriac() {
  sagileri = true;
}
void ExcavatorScript::sagileridur() {
  sagileri = false;
}
void ExcavatorScript::anakolonac() {
  anakolonindir = true;
}
// The release writes nothing: the stick keeps its last rate (-0.4) until something else writes.
void ExcavatorScript::anakolondur() {
  anakolonindir = false;
}
void ExcavatorScript::anakolonkaldirac() {
  anakolonkaldir = true;
}
void ExcavatorScript::anakolonkaldirdur() {
  anakolonkaldir = false;
  set_float(kSmallArmSpeed, 0);
}
void ExcavatorScript::anakolonindirac() {
  anakolonindir = true;
}
void ExcavatorScript::anakolonindirdur() {
  anakolonindir = false;
  set_float(kSmallArmSpeed, 0);
}
void ExcavatorScript::joysike() {}

// --- motion operations --------------------------------------------------------------------------
// The buttons do not look at the position parameters: a held button writes position 1 and its
// speed every frame, also at an end of travel.

void ExcavatorScript::kodgobeksag() {
  set_float(kRotateSpeed, -0.2f);
}
void ExcavatorScript::kodgobeksol() {
  set_float(kRotateSpeed, 0.2f);
}
void ExcavatorScript::kodanakolkaldir() {
  set_integer(kBigArmPosition, 1);
  set_float(kBigArmSpeed, 0.5f);
}
void ExcavatorScript::kodanakolindir() {
  set_integer(kBigArmPosition, 1);
  set_float(kBigArmSpeed, -0.5f);
}
void ExcavatorScript::kodanakolonkaldir() {
  set_integer(kSmallArmPosition, 1);
  set_float(kSmallArmSpeed, 0.4f);
}
void ExcavatorScript::kodanakolonindir() {
  set_integer(kSmallArmPosition, 1);
  set_float(kSmallArmSpeed, -0.4f);
}
void ExcavatorScript::kovakodac() {
  set_integer(kShovelPosition, 1);
  set_float(kShovelSpeed, 0.3f);
}
void ExcavatorScript::kovakodkapat() {
  set_integer(kShovelPosition, 1);
  set_float(kShovelSpeed, -0.3f);
}

void ExcavatorScript::kodileri() {
  const float r = rotSpeed_ * engine().time().delta_time;
  run_right_track(true, -r, 4 * r);  // exactly drive step 1
  run_left_track(true, r, -4 * r);   // exactly drive step 3, about the moved right pivot
}

void ExcavatorScript::kodgeri() {
  const float r = rotSpeed_ * engine().time().delta_time;
  run_right_track(false, r, -4 * r);  // exactly drive step 2
  run_left_track(false, -r, 4 * r);   // exactly drive step 4
}

// The button turns pivot about the right track at a fixed 10 degrees per second, not rotSpeed,
// and run only the left track; the right tread and wheels stay still.
void ExcavatorScript::kodsag() {
  const float dt = engine().time().delta_time;
  run_left_track(true, 10 * dt, -40 * dt);
}

void ExcavatorScript::kodsol() {
  const float dt = engine().time().delta_time;
  run_left_track(false, -10 * dt, 40 * dt);
}

// --- registration -------------------------------------------------------------------------------

void ExcavatorScript::describe(TypeBuilder<ExcavatorScript>& t) {
  using E = ExcavatorScript;
  auto offset_of = [](const MaterialHandle& m) -> nlohmann::json {
    const RenderMaterial* mat = m.get();
    return mat ? Codec<Vec2>::write(mat->main_texture_offset()) : nlohmann::json(nullptr);
  };
  t.field("anim", &E::anim)
      .field("rotSpeed", &E::rotSpeed_)
      .field("driveSpeed", &E::driveSpeed)
      .field("opened", &E::opened_)
      .field("InDriveMode", &E::InDriveMode)
      .field("scrollSpeed", &E::scrollSpeed)
      .field("offsetL", &E::offsetL_)
      .field("offsetR", &E::offsetR_)
      .field("U", &E::U)
      .field("V", &E::V)
      // The two materials are shown by their main texture offset (null before they are taken).
      .state("matL", [offset_of](const E& e) { return offset_of(e.matL_); })
      .state("matR", [offset_of](const E& e) { return offset_of(e.matR_); })
      .field("TreadsL", &E::TreadsL)
      .field("TreadsR", &E::TreadsR)
      .field("leftTread", &E::leftTread)
      .field("rightTread", &E::rightTread)
      .field("WheelFrontLeft", &E::WheelFrontLeft)
      .field("WheelFrontRight", &E::WheelFrontRight)
      .field("WheelBackLeft", &E::WheelBackLeft)
      .field("WheelBackRight", &E::WheelBackRight)
      .field("anakol", &E::anakol)
      .field("gobeksag", &E::gobeksag)
      .field("gobeksol", &E::gobeksol)
      .field("anakolkaldir", &E::anakolkaldir)
      .field("anakolindir", &E::anakolindir)
      .field("anakolonkaldir", &E::anakolonkaldir)
      .field("anakolonindir", &E::anakolonindir)
      .field("kovaac", &E::kovaac)
      .field("kovakapat", &E::kovakapat)
      .field("ileri", &E::ileri)
      .field("geri", &E::geri)
      .field("solileri", &E::solileri)
      .field("sagileri", &E::sagileri)
      .field("idle", &E::idle)
      .field("gaz", &E::gaz)
      .field("deneme", &E::deneme)
      .field("joystick", &E::joystick)
      // Dump-only: where the machine is and what its controller holds.
      .state("world_position", [](const E& e) { return Codec<Vec3>::write(e.node().position()); })
      .state("heading", [](const E& e) { return write_float(e.node().euler_angles().y); })
      .state("anim_parameters",
             [](const E& e) -> nlohmann::json {
               const AnimController* a = e.anim.get();
               return a ? a->parameters_json() : nlohmann::json(nullptr);
             })
      // Buttons.
      .op("gobeksagacac", &E::gobeksagacac)
      .op("gobeksagacdur", &E::gobeksagacdur)
      .op("gobeksolacac", &E::gobeksolacac)
      .op("gobeksoldurac", &E::gobeksoldurac)
      .op("anakolindirac", &E::anakolindirac)
      .op("anakolindirdur", &E::anakolindirdur)
      .op("anakolkaldirac", &E::anakolkaldirac)
      .op("anakolkaldirdur", &E::anakolkaldirdur)
      .op("kovaacac", &E::kovaacac)
      .op("kovaacdur", &E::kovaacdur)
      .op("kovakapatac", &E::kovakapatac)
      .op("kovakapatdur", &E::kovakapatdur)
      .op("ileriac", &E::ileriac)
      .op("ileridur", &E::ileridur)
      .op("geriac", &E::geriac)
      .op("geriacdur", &E::geriacdur)
      .op("solileriac", &E::solileriac)
      .op("solileriacdur", &E::solileriacdur)
      .op("sagileriac", &E::sagileriac)
      .op("sagileridur", &E::sagileridur)
      .op("anakolonac", &E::anakolonac)
      .op("anakolondur", &E::anakolondur)
      .op("anakolonkaldirac", &E::anakolonkaldirac)
      .op("anakolonkaldirdur", &E::anakolonkaldirdur)
      .op("anakolonindirac", &E::anakolonindirac)
      .op("anakolonindirdur", &E::anakolonindirdur)
      .op("joysike", &E::joysike)
      // Motions.
      .op("kodgobeksag", &E::kodgobeksag)
      .op("kodgobeksol", &E::kodgobeksol)
      .op("kodanakolkaldir", &E::kodanakolkaldir)
      .op("kodanakolindir", &E::kodanakolindir)
      .op("kodanakolonkaldir", &E::kodanakolonkaldir)
      .op("kodanakolonindir", &E::kodanakolonindir)
      .op("kovakodac", &E::kovakodac)
      .op("kovakodkapat", &E::kovakodkapat)
      .op("kodileri", &E::kodileri)
      .op("kodgeri", &E::kodgeri)
      .op("kodsag", &E::kodsag)
      .op("kodsol", &E::kodsol);
}

}  // namespace gw
