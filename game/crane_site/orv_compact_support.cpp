/*
 * Moves the beams, feet and pads of the selected outriggers, a step per frame, as long as the
 * crane on the same node is powered. on_frame turns keys and held buttons into the direction flag
 * `supportEndLift` and then calls a move method, which loops over the four outriggers through a
 * table of references to their separate fields. Reaches and blocks are worked out after the moves,
 * so a beam obeys the block found in the previous frame. The pads follow a flag of their own,
 * `detalsSupport`, which alternates between stowing and laying and goes back to laying whenever an
 * outrigger is deselected.
 */
#include "game/crane_site/orv_compact_support.h"

#include <array>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/crane_site/orv_compact_crane.h"

namespace gw {

namespace {

constexpr Color kSelected{0, 1, 2.0f / 255.0f, 1};      // green
constexpr Color kDeselected{1, 185.0f / 255.0f, 0, 1};  // orange
// Between the two limits a pad already laid does not block, and a stowed one cannot be laid. A pad
// laid at reach 1.0 starts to block once the reach has shrunk to, say, 0.39; at 0.6 the beam still
// slides both ways, but the stand key lays nothing.
constexpr float kBlockReach = 0.4f;  // a pad under its foot closer than this blocks the beam
constexpr float kLayReach = 0.8f;    // a pad is laid under its foot only beyond this reach

// `step` is the distance for this one call, already multiplied by the frame time. A missing node
// is skipped, so an outrigger may lack its beam or foot.
void move_local(const Ref<Node>& n, Vec3 target, float step) {
  if (n) n->set_local_position(move_towards(n->local_position(), target, step));
}

// The pad takes the place's world pose and becomes its child.
void put_pad(const Ref<Node>& pad, const Ref<Node>& place) {
  if (!pad || !place) return;
  pad->set_position_and_rotation(place->position(), place->rotation());
  // The parent is also the record of where the pad is: on_frame counts a pad as laid only if its
  // parent is the place under the foot. A pad that was merely moved there would not block its
  // beam.
  pad->set_parent(place.get(), true);
}

}  // namespace

// The fields of one outrigger, so that the four are handled by one loop in FL, FR, BL, BR order.
struct OrvCompactSupport::Outrigger {
  // These are references into the component, so writing `o.reach` or `o.block` changes the
  // matching `disFloat_…` or `block_…` field itself. An entry must not be kept longer than the
  // component lives.
  Ref<UiImage>& light;
  bool& not_selected;
  Ref<Node>& beam;
  float& min_x;
  float& max_x;
  Vec3& beam_min;
  Vec3& beam_max;
  bool& block;
  Ref<Node>& foot;
  float& min_y;
  float& max_y;
  Vec3& foot_min;
  Vec3& foot_max;
  Ref<Node>& pad;
  Ref<Node>& point_crane;
  Ref<Node>& point_lift;
  Ref<Node>& reach_from;
  float& reach;
};

// Each row must follow the member order of Outrigger. Neighbours such as min_x and max_x have the
// same type, so a swapped pair would still compile and send the beam to the wrong end.
std::array<OrvCompactSupport::Outrigger, 4> OrvCompactSupport::outriggers() {
  return {{
      {lightFL, FL_Bool, supportFL, minSupportFL, maxSupportFL, FL_min1, FL_max1, block_FL, liftFL,
       minLiftFL, maxLiftFL, FL_lift_min1, FL_lift_max1, supportDetFL, pointCraneFL, pointLiftFL,
       disSupport_FL, disFloat_FL},
      {lightFR, FR_Bool, supportFR, minSupportFR, maxSupportFR, FR_min1, FR_max1, block_FR, liftFR,
       minLiftFR, maxLiftFR, FR_lift_min1, FR_lift_max1, supportDetFR, pointCraneFR, pointLiftFR,
       disSupport_FR, disFloat_FR},
      {lightBL, BL_Bool, supportBL, minSupportBL, maxSupportBL, BL_min1, BL_max1, block_BL, liftBL,
       minLiftBL, maxLiftBL, BL_lift_min1, BL_lift_max1, supportDetBL, pointCraneBL, pointLiftBL,
       disSupport_BL, disFloat_BL},
      {lightBR, BR_Bool, supportBR, minSupportBR, maxSupportBR, BR_min1, BR_max1, block_BR, liftBR,
       minLiftBR, maxLiftBR, BR_lift_min1, BR_lift_max1, supportDetBR, pointCraneBR, pointLiftBR,
       disSupport_BR, disFloat_BR},
  }};
}

// The result is null when the node carries no crane, so both users test it before reading from it.
OrvCompactCrane* OrvCompactSupport::crane() const {
  return crane_.of(node());
}

bool OrvCompactSupport::powered() const {
  const OrvCompactCrane* c = crane();
  return c && c->onCraneCom_Bool;
}

void OrvCompactSupport::pitch() {
  if (OrvCompactCrane* c = crane()) c->SoundPitchCrane();
}

void OrvCompactSupport::on_start() {
  auto all = outriggers();
  // 1. The beams' ends keep their scene y and z.
  for (Outrigger& o : all) {
    if (!o.beam) continue;
    const Vec3 p = o.beam->local_position();
    // Only x comes from the settings: a beam at (0.2, 1, 3) with min -1.5 and max 0.2 gets the
    // ends (-1.5, 1, 3) and (0.2, 1, 3). A later slide therefore never shifts it in height or
    // along the carrier.
    o.beam_min = Vec3(o.min_x, p.y, p.z);
    o.beam_max = Vec3(o.max_x, p.y, p.z);
  }
  // 2. The feet's ends keep their scene x and z.
  for (Outrigger& o : all) {
    if (!o.foot) continue;
    const Vec3 p = o.foot->local_position();
    o.foot_min = Vec3(p.x, o.min_y, p.z);
    o.foot_max = Vec3(p.x, o.max_y, p.z);
  }
  // 3. From the default flags this selects all four.
  ButtonFR();
  // These calls also give the lamps their first colour. They toggle, so an outrigger whose flag is
  // already false at this point ends up deselected.
  ButtonFL();
  ButtonBR();
  ButtonBL();
  // 4. With every reach still 0 no pad moves; the next pad move stows.
  DetalsSupport();
}

void OrvCompactSupport::on_frame() {
  // While a pause panel is open the outriggers take no input (nor would they move).
  if (engine().paused()) return;
  const Input& in = engine().input();
  // 1. The open and close buttons, close last.
  if (ac) kodac();
  // With both buttons held both calls run: a step toward min, then one toward max, and
  // `supportEndLift` is left false.
  if (kapat) kodkapat();
  // 2. Beam keys.
  if (in.key(forKey) && in.key(supportForward) && powered()) {
    // The direction has to be set before the move, because the move methods read it from the field
    // and take no argument. With both direction keys held, this one wins.
    supportEndLift = true;
    SupportMoveForward();
  } else if (in.key(backKey) && in.key(supportForward) && powered()) {
    supportEndLift = false;
    SupportMoveForward();
  }
  // 3. Foot keys.
  if (in.key(forKey) && in.key(supportLift) && powered()) {
    // Beams and feet share the direction keys, so holding both modifiers moves both in the same
    // frame.
    supportEndLift = true;
    SupportMoveLift();
  } else if (in.key(backKey) && in.key(supportLift) && powered()) {
    supportEndLift = false;
    SupportMoveLift();
  }
  // Taken after the moves, so the stand key below tests this frame's reach. Without power the
  // reaches keep their last values, and the blocks are still derived from them. If the pad or its
  // place under the foot is missing, `block` stays true, which means the beam is free.
  auto all = outriggers();
  // 4. Reaches, while powered.
  if (powered())
    for (Outrigger& o : all)
      if (o.reach_from && o.beam)
        o.reach = glm::distance(o.reach_from->position(), o.beam->position());
  // 5. Blocks, every frame: a pad under its foot close in keeps the beam from its min end.
  for (Outrigger& o : all)
    o.block =
        !(o.pad && o.point_lift && o.pad->parent() == o.point_lift.get() && o.reach < kBlockReach);
  // 6. The stand key.
  if (in.key_down(stand) && powered()) DetalsSupport();
}

// The four button methods only record that a button is held or let go; the motion itself happens
// in on_frame, once per frame for as long as the flag is set.
void OrvCompactSupport::butonac() {
  ac = true;
}
void OrvCompactSupport::butonacdur() {
  ac = false;
}
void OrvCompactSupport::butonkapat() {
  kapat = true;
}
void OrvCompactSupport::butonkapatdur() {
  kapat = false;
}

// Moves beams and feet together toward their min ends for one frame. Power is tested here because
// the two move methods do not test it themselves.
void OrvCompactSupport::kodac() {
  if (!powered()) return;
  supportEndLift = true;
  SupportMoveForward();
  SupportMoveLift();
}

void OrvCompactSupport::kodkapat() {
  if (!powered()) return;
  supportEndLift = false;
  SupportMoveForward();
  SupportMoveLift();
}

void OrvCompactSupport::SupportMoveForward() {
  // Scaling by the frame time makes the speed independent of the frame rate: 0.5 units per second
  // at 0.02 s per frame gives a step of 0.01.
  const float step = speedSupport * engine().time().delta_time;
  for (Outrigger& o : outriggers()) {
    if (o.not_selected) continue;
    // The block counts only toward the min end. A blocked beam can still slide toward max, and
    // once its reach is back at 0.4 or more the next on_frame frees it.
    if (!supportEndLift)
      move_local(o.beam, o.beam_max, step);
    else if (o.block)
      move_local(o.beam, o.beam_min, step);
  }
  // The pitch rises whether or not a beam moved.
  pitch();
}

// Unlike the beams, the feet know no block: they move both ways whether or not a pad lies below.
void OrvCompactSupport::SupportMoveLift() {
  const float step = speedSupport * engine().time().delta_time;
  for (Outrigger& o : outriggers())
    if (!o.not_selected) move_local(o.foot, supportEndLift ? o.foot_min : o.foot_max, step);
  // Since the beam move does the same, a frame of kodac or kodkapat nudges the pitch twice.
  pitch();
}

void OrvCompactSupport::toggle(Ref<UiImage>& light, bool& not_selected) {
  if (!not_selected) {
    if (light) light->color = kDeselected;
    not_selected = true;
    // Deselecting makes the next pad move a laying one, whatever came before; selecting leaves the
    // order alone. After the start, where the next move would stow, deselecting FL makes the stand
    // key lay the pads of the other three.
    detalsSupport = true;
  } else {
    if (light) light->color = kSelected;
    not_selected = false;
  }
}

void OrvCompactSupport::ButtonFL() {
  toggle(lightFL, FL_Bool);
}
void OrvCompactSupport::ButtonFR() {
  toggle(lightFR, FR_Bool);
}
void OrvCompactSupport::ButtonBL() {
  toggle(lightBL, BL_Bool);
}
void OrvCompactSupport::ButtonBR() {
  toggle(lightBR, BR_Bool);
}

// Each call flips between stowing and laying, which is why on_frame calls it on the key's press
// and not while the key is held: a held key would move the pads back and forth every frame.
void OrvCompactSupport::DetalsSupport() {
  if (!detalsSupport) {
    // Stow the selected pads on the crane.
    for (Outrigger& o : outriggers())
      if (!o.not_selected) put_pad(o.pad, o.point_crane);
    detalsSupport = true;
  } else {
    // Lay the selected pads under their feet, where the beam reaches far enough.
    for (Outrigger& o : outriggers())
      if (!o.not_selected && o.reach > kLayReach) put_pad(o.pad, o.point_lift);
    // The flag flips even if no pad was far enough out to be laid. With every reach at 0.7 this
    // call moves nothing, the next one stows, and only the one after that tries to lay again.
    detalsSupport = false;
  }
}

// The fields are listed in the order of their declaration in the class, which is why `block_BR`
// stands among the BL entries.
void OrvCompactSupport::describe(TypeBuilder<OrvCompactSupport>& t) {
  using S = OrvCompactSupport;
  t.field("stand", &S::stand)
      .field("lightFL", &S::lightFL)
      .field("lightFR", &S::lightFR)
      .field("lightBL", &S::lightBL)
      .field("lightBR", &S::lightBR)
      .field("FL", &S::FL)
      .field("FL_Bool", &S::FL_Bool)
      .field("FR", &S::FR)
      .field("FR_Bool", &S::FR_Bool)
      .field("BL", &S::BL)
      .field("BL_Bool", &S::BL_Bool)
      .field("BR", &S::BR)
      .field("BR_Bool", &S::BR_Bool)
      .field("forKey", &S::forKey)
      .field("backKey", &S::backKey)
      .field("supportForward", &S::supportForward)
      .field("supportLift", &S::supportLift)
      .field("speedSupport", &S::speedSupport)
      .field("supportEndLift", &S::supportEndLift)
      .field("supportFL", &S::supportFL)
      .field("minSupportFL", &S::minSupportFL)
      .field("maxSupportFL", &S::maxSupportFL)
      .field("FL_min1", &S::FL_min1)
      .field("FL_max1", &S::FL_max1)
      .field("block_FL", &S::block_FL)
      .field("liftFL", &S::liftFL)
      .field("minLiftFL", &S::minLiftFL)
      .field("maxLiftFL", &S::maxLiftFL)
      .field("FL_lift_min1", &S::FL_lift_min1)
      .field("FL_lift_max1", &S::FL_lift_max1)
      .field("supportDetFL", &S::supportDetFL)
      .field("pointCraneFL", &S::pointCraneFL)
      .field("pointLiftFL", &S::pointLiftFL)
      .field("disSupport_FL", &S::disSupport_FL)
      .field("disFloat_FL", &S::disFloat_FL)
      .field("supportFR", &S::supportFR)
      .field("minSupportFR", &S::minSupportFR)
      .field("maxSupportFR", &S::maxSupportFR)
      .field("FR_min1", &S::FR_min1)
      .field("FR_max1", &S::FR_max1)
      .field("block_FR", &S::block_FR)
      .field("liftFR", &S::liftFR)
      .field("minLiftFR", &S::minLiftFR)
      .field("maxLiftFR", &S::maxLiftFR)
      .field("FR_lift_min1", &S::FR_lift_min1)
      .field("FR_lift_max1", &S::FR_lift_max1)
      .field("supportDetFR", &S::supportDetFR)
      .field("pointCraneFR", &S::pointCraneFR)
      .field("pointLiftFR", &S::pointLiftFR)
      .field("disSupport_FR", &S::disSupport_FR)
      .field("disFloat_FR", &S::disFloat_FR)
      .field("supportBL", &S::supportBL)
      .field("minSupportBL", &S::minSupportBL)
      .field("maxSupportBL", &S::maxSupportBL)
      .field("BL_min1", &S::BL_min1)
      .field("BL_max1", &S::BL_max1)
      .field("block_BL", &S::block_BL)
      .field("liftBL", &S::liftBL)
      .field("minLiftBL", &S::minLiftBL)
      .field("maxLiftBL", &S::maxLiftBL)
      .field("BL_lift_min1", &S::BL_lift_min1)
      .field("BL_lift_max1", &S::BL_lift_max1)
      .field("block_BR", &S::block_BR)
      .field("supportDetBL", &S::supportDetBL)
      .field("pointCraneBL", &S::pointCraneBL)
      .field("pointLiftBL", &S::pointLiftBL)
      .field("disSupport_BL", &S::disSupport_BL)
      .field("disFloat_BL", &S::disFloat_BL)
      .field("supportBR", &S::supportBR)
      .field("minSupportBR", &S::minSupportBR)
      .field("maxSupportBR", &S::maxSupportBR)
      .field("BR_min1", &S::BR_min1)
      .field("BR_max1", &S::BR_max1)
      .field("liftBR", &S::liftBR)
      .field("minLiftBR", &S::minLiftBR)
      .field("maxLiftBR", &S::maxLiftBR)
      .field("BR_lift_min1", &S::BR_lift_min1)
      .field("BR_lift_max1", &S::BR_lift_max1)
      .field("supportDetBR", &S::supportDetBR)
      .field("pointCraneBR", &S::pointCraneBR)
      .field("pointLiftBR", &S::pointLiftBR)
      .field("disSupport_BR", &S::disSupport_BR)
      .field("disFloat_BR", &S::disFloat_BR)
      .field("detalsSupport", &S::detalsSupport)
      .field("ac", &S::ac)
      .field("kapat", &S::kapat);
  // The move methods offered here act without a power test, while kodac and kodkapat include one.
  t.op("butonac", &S::butonac)
      .op("butonacdur", &S::butonacdur)
      .op("butonkapat", &S::butonkapat)
      .op("butonkapatdur", &S::butonkapatdur)
      .op("kodac", &S::kodac)
      .op("kodkapat", &S::kodkapat)
      .op("SupportMoveForward", &S::SupportMoveForward)
      .op("SupportMoveLift", &S::SupportMoveLift)
      .op("ButtonFL", &S::ButtonFL)
      .op("ButtonFR", &S::ButtonFR)
      .op("ButtonBL", &S::ButtonBL)
      .op("ButtonBR", &S::ButtonBR)
      .op("DetalsSupport", &S::DetalsSupport);
}

}  // namespace gw
