/*
 * Works the rear arm: legs and two sliding parts move between local end positions, and four
 * sections turn about one chosen axis within limits. Button operations only set or clear flags;
 * on_frame turns the set flags into steps first and then runs the key chords through the same step
 * methods, so both inputs share one set of motions. Section angles are read from the scene in
 * on_start and from then on kept in this component, so that call must come before the first step.
 * After the frame's updates the piston pairs are aligned to the new poses. The sound source found
 * at start also serves the front components, which reach it through audioF.
 */
#include "game/machines/rear_arron.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"

namespace gw {

namespace {
constexpr float kMovingPitch = 1.14f;  // hydraulic pitch while a part moves by key
constexpr float kRestPitch = 1.0f;     // after a direction key is released
}  // namespace

// A section that is absent keeps the angles it already had stored. For a present one the read
// matters because a step writes the whole stored triple: a section standing at 30 degrees with
// zeros stored would jump to about 0 on its first step.
void RearArron::on_start() {
  // 1. The shared hydraulic sound is the one on this node.
  audioF = node().get<SoundSource>();
  // 2. Each section starts from its scene orientation.
  if (Arrow1) myRotation_Arrow1 = Arrow1->local_euler_angles();
  if (Arrow2) myRotation_Arrow2 = Arrow2->local_euler_angles();
  if (Arrow3) myRotation_Arrow3 = Arrow3->local_euler_angles();
  if (Arrow4) myRotation_Arrow4 = Arrow4->local_euler_angles();
}

// Flags and chords do not exclude each other, so a button and a chord for the same part both step
// it in one frame. Opposite buttons cancel inside the range but not at a limit: section 1 at its
// maximum of 45 with a step of 0.4 is clamped to 45 by Arrow1up, and Arrow1dowen then takes it to
// 44.6.
void RearArron::on_frame() {
  // 1. Buttons, in this fixed order (section 2 has two pairs, so both may step it).
  if (solindir) RearliftdowenL();
  if (solkaldir) RearliftupL();
  if (sagindir) RearliftdowenR();
  if (sagkaldir) RearliftupR();
  if (kepceac) Arrow1up();
  if (kepcekapat) Arrow1dowen();
  if (kepcesol) Arrow0up();
  if (kepcesag) Arrow0dowen();
  if (bombirileri) Arrow2up();
  if (bombirgeri) Arrow2dowen();
  if (bomikiileri) Arrow3up();
  if (bomikigeri) Arrow3dowen();
  // This second pair has its own flags, so releasing one button does not stop the other. At 20
  // degrees per second and a frame time of 0.02, both positive buttons together turn section 2 by
  // 0.8 degrees, not 0.4.
  if (bombac) Arrow2up();
  if (bombkapat) Arrow2dowen();
  if (arkakovaac) Arrow4up();
  if (arkakovakapat) Arrow4dowen();

  // 2. Key chords, part by part.
  chord(KeyAB_L, KeyFOR_L, KeyBAK_L, &RearArron::RearliftupL, &RearArron::RearliftdowenL, true);
  // The chords share one sound, so a later call overwrites the pitch of an earlier one: a
  // direction key released here puts 1.0 over the 1.14 that a held left leg chord has just set,
  // until the next frame raises it again.
  chord(KeyAB_R, KeyFOR_R, KeyBAK_R, &RearArron::RearliftupR, &RearArron::RearliftdowenR, false);
  chord(KeyAB_Arrow, KeyFOR_Arrow, KeyBAK_Arrow, &RearArron::Arrow0up, &RearArron::Arrow0dowen,
        false);
  chord(KeyAB_Arrow1, KeyFOR_Arrow1, KeyBAK_Arrow1, &RearArron::Arrow1up, &RearArron::Arrow1dowen,
        false);
  chord(KeyAB_Arrow2, KeyFOR_Arrow2, KeyBAK_Arrow2, &RearArron::Arrow2up, &RearArron::Arrow2dowen,
        false);
  chord(KeyAB_Arrow3, KeyFOR_Arrow3, KeyBAK_Arrow3, &RearArron::Arrow3up, &RearArron::Arrow3dowen,
        false);
  chord(KeyAB_Arrow4, KeyFOR_Arrow4, KeyBAK_Arrow4, &RearArron::Arrow4up, &RearArron::Arrow4dowen,
        false);
  // Part 5 has no button flag, so within on_frame only this chord moves it.
  chord(KeyAB_Arrow5, KeyFOR_Arrow5, KeyBAK_Arrow5, &RearArron::Arrow5up, &RearArron::Arrow5dowen,
        false);
}

// Runs one part's two directions, with the motions passed as member function pointers. The
// directions are tested separately, so with both direction keys held both steps run, `first`
// before `second`. The enabling key matters only for stepping: letting it go first stops the part
// but leaves the pitch raised until the direction key comes up.
void RearArron::chord(Key enabling, Key forward, Key back, Step first, Step second,
                      bool restarts_sound) {
  const Input& in = engine().input();
  // 1. Enabling key with the forward key. The step runs even at an end, so the pitch still rises.
  if (in.key(enabling) && in.key(forward)) {
    (this->*first)();
    set_pitch(kMovingPitch);
    // The left leg's raise chord restarts the sound in every frame it is held.
    if (restarts_sound && audioF) audioF->play();
  } else if (in.key_up(forward)) {
    set_pitch(kRestPitch);
  }
  // 2. Enabling key with the back key.
  if (in.key(enabling) && in.key(back)) {
    (this->*second)();
    set_pitch(kMovingPitch);
  } else if (in.key_up(back)) {
    // With the forward chord still held, this overrides the raised pitch set above for one frame.
    set_pitch(kRestPitch);
  }
}

// Runs after the steps so that the ends are aligned to where the parts finished this frame. Each
// pair needs its own slot in rest_: two pairs sharing one would find the other's nodes there every
// time and be aligned again in every frame, even at rest.
void RearArron::on_after_frame() {
  // Pair C before pair D: the scene may hang one of D's ends below one of C's.
  align_piston_pair(Piston1F, Piston2F, rest_[0]);
  align_piston_pair(Piston1G, Piston2G, rest_[1]);
  align_piston_pair(Piston1B, Piston2B, rest_[2]);
  align_piston_pair(Piston1C, Piston2C, rest_[3]);
  align_piston_pair(Piston1D, Piston2D, rest_[4]);
  align_piston_pair(Det1D, Det2D, rest_[5]);
  align_piston_pair(Det1C, Det2C, rest_[6]);
}

// Does nothing when this node has no sound source. FrontLift and FrontBucket write the same pitch,
// so whichever runs last in a frame decides it.
void RearArron::set_pitch(float pitch) {
  if (audioF) audioF->pitch = pitch;
}

// Turns one section by a signed step. The angle accumulates in `rotation`, a reference to the
// section's own member, and is not read back from the node: the same orientation can be expressed
// by different Euler triples, which would upset the limits. With a rate of 30, a sign of -1 and a
// frame time of 0.02 the step is -0.6, so 10 becomes 9.4, or 9.5 when that is the minimum.
void RearArron::section_step(Node* section, Vec3& rotation, EulerPose& pose, int axis, float rate,
                             float min, float max, float sign) {
  // 1-2. Step and clamp the chosen component; an axis outside 0..2 changes nothing.
  step_euler_component(rotation, axis, sign * rate * engine().time().delta_time, min, max);
  // 3. The section takes the stored angles, also when nothing changed.
  set_local_euler(section, rotation, pose);
}

// --- motions ------------------------------------------------------------------------------------

void RearArron::RearliftupL() {
  // Both legs share `speed`, but each has its own pair of end positions, so they need not arrive
  // together.
  move_toward(targetA_L.get(), forwardPos_L, speed, engine().time().delta_time);
}
void RearArron::RearliftdowenL() {
  move_toward(targetA_L.get(), rearPos_L, speed, engine().time().delta_time);
}
void RearArron::RearliftupR() {
  move_toward(targetB_R.get(), forwardPos_R, speed, engine().time().delta_time);
}
void RearArron::RearliftdowenR() {
  move_toward(targetB_R.get(), rearPos_R, speed, engine().time().delta_time);
}
// This part slides instead of turning, so it has no stored angles and no limits other than its two
// end positions.
void RearArron::Arrow0up() {
  move_toward(arrow0.get(), forwardPos_Arrow, speedRear_Arron, engine().time().delta_time);
}
void RearArron::Arrow0dowen() {
  move_toward(arrow0.get(), rearPos_Arrow, speedRear_Arron, engine().time().delta_time);
}
// Up means the positive sign here; which way the section swings depends on the chosen axis and the
// scene.
void RearArron::Arrow1up() {
  section_step(Arrow1.get(), myRotation_Arrow1, pose_Arrow1_, static_cast<int>(myRotAxis_Arrow1),
               speedRear_Arrow1, minValue_Arrow1, maxValue_Arrow1, +1);
}
// Uses the same stored angles and pose as Arrow1up, so a change of direction carries on from the
// current angle.
void RearArron::Arrow1dowen() {
  section_step(Arrow1.get(), myRotation_Arrow1, pose_Arrow1_, static_cast<int>(myRotAxis_Arrow1),
               speedRear_Arrow1, minValue_Arrow1, maxValue_Arrow1, -1);
}
// Every argument has to belong to the same section: with another section's rotation passed in,
// this node would take on that section's angles and the two would share one accumulated value.
void RearArron::Arrow2up() {
  section_step(Arrow2.get(), myRotation_Arrow2, pose_Arrow2_, static_cast<int>(myRotAxis_Arrow2),
               speedRear_Arrow2, minValue_Arrow2, maxValue_Arrow2, +1);
}
void RearArron::Arrow2dowen() {
  section_step(Arrow2.get(), myRotation_Arrow2, pose_Arrow2_, static_cast<int>(myRotAxis_Arrow2),
               speedRear_Arrow2, minValue_Arrow2, maxValue_Arrow2, -1);
}
void RearArron::Arrow3up() {
  section_step(Arrow3.get(), myRotation_Arrow3, pose_Arrow3_, static_cast<int>(myRotAxis_Arrow3),
               speedRear_Arrow3, minValue_Arrow3, maxValue_Arrow3, +1);
}
void RearArron::Arrow3dowen() {
  section_step(Arrow3.get(), myRotation_Arrow3, pose_Arrow3_, static_cast<int>(myRotAxis_Arrow3),
               speedRear_Arrow3, minValue_Arrow3, maxValue_Arrow3, -1);
}
void RearArron::Arrow4up() {
  section_step(Arrow4.get(), myRotation_Arrow4, pose_Arrow4_, static_cast<int>(myRotAxis_Arrow4),
               speedRear_Arrow4, minValue_Arrow4, maxValue_Arrow4, +1);
}
void RearArron::Arrow4dowen() {
  section_step(Arrow4.get(), myRotation_Arrow4, pose_Arrow4_, static_cast<int>(myRotAxis_Arrow4),
               speedRear_Arrow4, minValue_Arrow4, maxValue_Arrow4, -1);
}
// Slides like part 0, but at its own rate, speedRear_Arron5.
void RearArron::Arrow5up() {
  move_toward(arrow5.get(), forwardPos_Arrow5, speedRear_Arron5, engine().time().delta_time);
}
void RearArron::Arrow5dowen() {
  move_toward(arrow5.get(), rearPos_Arrow5, speedRear_Arron5, engine().time().delta_time);
}

// --- buttons ------------------------------------------------------------------------------------

void RearArron::arkakaldirbuton() {
  // One button raises both rear legs: it sets two flags, and on_frame steps each leg separately.
  // The flags stay set until arkakaldirbutondur clears them.
  sagkaldir = solkaldir = true;
}
void RearArron::arkakaldirbutondur() {
  sagkaldir = solkaldir = false;
}
void RearArron::arkaindirbuton() {
  solindir = sagindir = true;
}
void RearArron::arkaindirdurbuton() {
  solindir = sagindir = false;
}
// Read by on_frame as a positive turn of section 1; kepcekapats asks for the negative one. Neither
// clears the other's flag, so both can be set at once.
void RearArron::kepcebirac() {
  kepceac = true;
}
void RearArron::kepcebiracdur() {
  kepceac = false;
}
void RearArron::kepcekapats() {
  kepcekapat = true;
}
void RearArron::kepcekapatdur() {
  kepcekapat = false;
}
// Moves part 0 toward forwardPos_Arrow while set; arkakepcesabitsag is its opposite, toward
// rearPos_Arrow.
void RearArron::arkakepcesabirsol() {
  kepcesol = true;
}
void RearArron::arkakepcesabirsoldur() {
  kepcesol = false;
}
void RearArron::arkakepcesabitsag() {
  kepcesag = true;
}
void RearArron::arkakepcesabitsagdur() {
  kepcesag = false;
}
// Turns section 2 positive, the same motion that bomkokac requests through its separate flag.
void RearArron::bombirileriac() {
  bombirileri = true;
}
void RearArron::bombirileriacdur() {
  bombirileri = false;
}
void RearArron::bombirgeriac() {
  bombirgeri = true;
}
void RearArron::bombirgeriacdur() {
  bombirgeri = false;
}
// Turns section 3 positive; bomikigeriac turns it negative.
void RearArron::bomikiileriac() {
  bomikiileri = true;
}
void RearArron::bomikiileriacdur() {
  bomikiileri = false;
}
void RearArron::bomikigeriac() {
  bomikigeri = true;
}
void RearArron::bomikigeriacdur() {
  bomikigeri = false;
}
void RearArron::bomkokac() {
  bombac = true;
}
void RearArron::bombacdur() {
  bombac = false;
}
// Requests the negative turn of section 2, as bombirgeriac does through bombirgeri, so with both
// flags set the section steps twice in a frame.
void RearArron::bomkokkapat() {
  bombkapat = true;
}
void RearArron::bombkokkapatdur() {
  bombkapat = false;
}
// Turns section 4 positive, and arkabomkapat turns it negative.
void RearArron::arkabomacs() {
  arkakovaac = true;
}
void RearArron::arkabomacdur() {
  arkakovaac = false;
}
void RearArron::arkabomkapat() {
  arkakovakapat = true;
}
void RearArron::arkabomkapatdur() {
  arkakovakapat = false;
}

// --- registration -------------------------------------------------------------------------------

void RearArron::describe(TypeBuilder<RearArron>& t) {
  using R = RearArron;
  // The registered name is a string apart from the member pointer, so renaming a member alone
  // leaves the name as it was. The myRotation fields are registered too, but on_start replaces
  // them for each section that is present. The last poses and the piston memos are left out, being
  // working state.
  t.field("targetA_L", &R::targetA_L)
      .field("targetB_R", &R::targetB_R)
      .field("speed", &R::speed)
      .field("KeyFOR_L", &R::KeyFOR_L)
      .field("KeyAB_L", &R::KeyAB_L)
      .field("KeyBAK_L", &R::KeyBAK_L)
      .field("forwardPos_L", &R::forwardPos_L)
      .field("rearPos_L", &R::rearPos_L)
      .field("KeyFOR_R", &R::KeyFOR_R)
      .field("KeyAB_R", &R::KeyAB_R)
      .field("KeyBAK_R", &R::KeyBAK_R)
      .field("forwardPos_R", &R::forwardPos_R)
      .field("rearPos_R", &R::rearPos_R)
      .field("arrow0", &R::arrow0)
      .field("KeyFOR_Arrow", &R::KeyFOR_Arrow)
      .field("KeyAB_Arrow", &R::KeyAB_Arrow)
      .field("KeyBAK_Arrow", &R::KeyBAK_Arrow)
      .field("forwardPos_Arrow", &R::forwardPos_Arrow)
      .field("rearPos_Arrow", &R::rearPos_Arrow)
      .field("speedRear_Arron", &R::speedRear_Arron)
      .field("Arrow1", &R::Arrow1)
      .field("KeyFOR_Arrow1", &R::KeyFOR_Arrow1)
      .field("KeyAB_Arrow1", &R::KeyAB_Arrow1)
      .field("KeyBAK_Arrow1", &R::KeyBAK_Arrow1)
      .field("speedRear_Arrow1", &R::speedRear_Arrow1)
      .field("minValue_Arrow1", &R::minValue_Arrow1)
      .field("maxValue_Arrow1", &R::maxValue_Arrow1)
      .field("myRotation_Arrow1", &R::myRotation_Arrow1)
      .field("myRotAxis_Arrow1", &R::myRotAxis_Arrow1)
      .field("Arrow2", &R::Arrow2)
      .field("KeyFOR_Arrow2", &R::KeyFOR_Arrow2)
      .field("KeyAB_Arrow2", &R::KeyAB_Arrow2)
      .field("KeyBAK_Arrow2", &R::KeyBAK_Arrow2)
      .field("speedRear_Arrow2", &R::speedRear_Arrow2)
      .field("minValue_Arrow2", &R::minValue_Arrow2)
      .field("maxValue_Arrow2", &R::maxValue_Arrow2)
      .field("myRotation_Arrow2", &R::myRotation_Arrow2)
      .field("myRotAxis_Arrow2", &R::myRotAxis_Arrow2)
      .field("Arrow3", &R::Arrow3)
      .field("KeyFOR_Arrow3", &R::KeyFOR_Arrow3)
      .field("KeyAB_Arrow3", &R::KeyAB_Arrow3)
      .field("KeyBAK_Arrow3", &R::KeyBAK_Arrow3)
      .field("speedRear_Arrow3", &R::speedRear_Arrow3)
      .field("minValue_Arrow3", &R::minValue_Arrow3)
      .field("maxValue_Arrow3", &R::maxValue_Arrow3)
      .field("myRotation_Arrow3", &R::myRotation_Arrow3)
      .field("myRotAxis_Arrow3", &R::myRotAxis_Arrow3)
      .field("Arrow4", &R::Arrow4)
      .field("KeyFOR_Arrow4", &R::KeyFOR_Arrow4)
      .field("KeyAB_Arrow4", &R::KeyAB_Arrow4)
      .field("KeyBAK_Arrow4", &R::KeyBAK_Arrow4)
      .field("speedRear_Arrow4", &R::speedRear_Arrow4)
      .field("minValue_Arrow4", &R::minValue_Arrow4)
      .field("maxValue_Arrow4", &R::maxValue_Arrow4)
      .field("myRotation_Arrow4", &R::myRotation_Arrow4)
      .field("myRotAxis_Arrow4", &R::myRotAxis_Arrow4)
      .field("arrow5", &R::arrow5)
      .field("KeyFOR_Arrow5", &R::KeyFOR_Arrow5)
      .field("KeyAB_Arrow5", &R::KeyAB_Arrow5)
      .field("KeyBAK_Arrow5", &R::KeyBAK_Arrow5)
      .field("forwardPos_Arrow5", &R::forwardPos_Arrow5)
      .field("rearPos_Arrow5", &R::rearPos_Arrow5)
      .field("speedRear_Arron5", &R::speedRear_Arron5)
      .field("Piston1F", &R::Piston1F)
      .field("Piston2F", &R::Piston2F)
      .field("Piston1G", &R::Piston1G)
      .field("Piston2G", &R::Piston2G)
      .field("Piston1B", &R::Piston1B)
      .field("Piston2B", &R::Piston2B)
      .field("Piston1D", &R::Piston1D)
      .field("Piston2D", &R::Piston2D)
      .field("Piston1C", &R::Piston1C)
      .field("Piston2C", &R::Piston2C)
      .field("Det1D", &R::Det1D)
      .field("Det2D", &R::Det2D)
      .field("Det1C", &R::Det1C)
      .field("Det2C", &R::Det2C)
      .field("audioF", &R::audioF)
      .field("solkaldir", &R::solkaldir)
      .field("solindir", &R::solindir)
      .field("sagkaldir", &R::sagkaldir)
      .field("sagindir", &R::sagindir)
      .field("kepceac", &R::kepceac)
      .field("kepcekapat", &R::kepcekapat)
      .field("kepcesol", &R::kepcesol)
      .field("kepcesag", &R::kepcesag)
      .field("bombirileri", &R::bombirileri)
      .field("bombirgeri", &R::bombirgeri)
      .field("bomikiileri", &R::bomikiileri)
      .field("bomikigeri", &R::bomikigeri)
      .field("bombac", &R::bombac)
      .field("bombkapat", &R::bombkapat)
      .field("arkakovaac", &R::arkakovaac)
      .field("arkakovakapat", &R::arkakovakapat);
  // The motions are registered next to the button operations and behave differently: calling
  // Arrow1up makes a single step at once and leaves the pitch alone, while kepcebirac sets a flag
  // that repeats the step each frame until kepcebiracdur.
  t.op("RearliftupL", &R::RearliftupL)
      .op("RearliftdowenL", &R::RearliftdowenL)
      .op("RearliftupR", &R::RearliftupR)
      .op("RearliftdowenR", &R::RearliftdowenR)
      .op("Arrow0up", &R::Arrow0up)
      .op("Arrow0dowen", &R::Arrow0dowen)
      .op("Arrow1up", &R::Arrow1up)
      .op("Arrow1dowen", &R::Arrow1dowen)
      .op("Arrow2up", &R::Arrow2up)
      .op("Arrow2dowen", &R::Arrow2dowen)
      .op("Arrow3up", &R::Arrow3up)
      .op("Arrow3dowen", &R::Arrow3dowen)
      .op("Arrow4up", &R::Arrow4up)
      .op("Arrow4dowen", &R::Arrow4dowen)
      .op("Arrow5up", &R::Arrow5up)
      .op("Arrow5dowen", &R::Arrow5dowen)
      .op("arkakaldirbuton", &R::arkakaldirbuton)
      .op("arkakaldirbutondur", &R::arkakaldirbutondur)
      .op("arkaindirbuton", &R::arkaindirbuton)
      .op("arkaindirdurbuton", &R::arkaindirdurbuton)
      .op("kepcebirac", &R::kepcebirac)
      .op("kepcebiracdur", &R::kepcebiracdur)
      .op("kepcekapats", &R::kepcekapats)
      .op("kepcekapatdur", &R::kepcekapatdur)
      .op("arkakepcesabirsol", &R::arkakepcesabirsol)
      .op("arkakepcesabirsoldur", &R::arkakepcesabirsoldur)
      .op("arkakepcesabitsag", &R::arkakepcesabitsag)
      .op("arkakepcesabitsagdur", &R::arkakepcesabitsagdur)
      .op("bombirileriac", &R::bombirileriac)
      .op("bombirileriacdur", &R::bombirileriacdur)
      .op("bombirgeriac", &R::bombirgeriac)
      .op("bombirgeriacdur", &R::bombirgeriacdur)
      .op("bomikiileriac", &R::bomikiileriac)
      .op("bomikiileriacdur", &R::bomikiileriacdur)
      .op("bomikigeriac", &R::bomikigeriac)
      .op("bomikigeriacdur", &R::bomikigeriacdur)
      .op("bomkokac", &R::bomkokac)
      .op("bombacdur", &R::bombacdur)
      .op("bomkokkapat", &R::bomkokkapat)
      .op("bombkokkapatdur", &R::bombkokkapatdur)
      .op("arkabomacs", &R::arkabomacs)
      .op("arkabomacdur", &R::arkabomacdur)
      .op("arkabomkapat", &R::arkabomkapat)
      .op("arkabomkapatdur", &R::arkabomkapatdur);
}

}  // namespace gw
