#pragma once
// The rear end of the backhoe loader: two stabiliser legs, the sliding carriage of the digging
// arm, its four rotating sections (swing, boom, dipper, bucket) and the second sliding part,
// worked by press/release buttons and by key chords (an enabling key held with a direction key).
// Its own sound source is the machine's shared hydraulic sound: the chords raise its pitch while
// a part moves, and the front bucket and the front legs set the pitch of the same source.
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"

namespace gw {

class RearArron : public Component {
 public:
  // Which Euler component of a rotating section moves, one enumeration per section.
  enum class RotAxis_Arrow1 { XAxis = 0, YAxis = 1, ZAxis = 2 };
  enum class RotAxis_Arrow2 { XAxis = 0, YAxis = 1, ZAxis = 2 };
  enum class RotAxis_Arrow3 { XAxis = 0, YAxis = 1, ZAxis = 2 };
  enum class RotAxis_Arrow4 { XAxis = 0, YAxis = 1, ZAxis = 2 };

  // Rear stabiliser legs. Positions are local positions of the moved node.
  Ref<Node> targetA_L;         // left leg
  Ref<Node> targetB_R;         // right leg
  float speed = 0;             // rate of both legs, parent units per second
  Key KeyFOR_L;                // left leg raise key
  Key KeyAB_L;                 // left leg enabling key
  Key KeyBAK_L;                // left leg lower key
  Vec3 forwardPos_L{0, 0, 0};  // left leg position reached by raising
  Vec3 rearPos_L{0, 0, 0};     // left leg position reached by lowering
  Key KeyFOR_R;                // right leg raise key
  Key KeyAB_R;                 // right leg enabling key
  Key KeyBAK_R;                // right leg lower key
  Vec3 forwardPos_R{0, 0, 0};  // right leg raised position
  Vec3 rearPos_R{0, 0, 0};     // right leg lowered position

  // Sliding carriage.
  Ref<Node> arrow0;
  Key KeyFOR_Arrow;                // toward forwardPos_Arrow
  Key KeyAB_Arrow;                 // enabling key
  Key KeyBAK_Arrow;                // toward rearPos_Arrow
  Vec3 forwardPos_Arrow{0, 0, 0};  // end position one (the left button's end)
  Vec3 rearPos_Arrow{0, 0, 0};     // end position two (the right button's end)
  float speedRear_Arron = 0;       // carriage rate, parent units per second

  // Rotating section 1 (the swing). Angles in degrees; the rate in degrees per second.
  Ref<Node> Arrow1;
  Key KeyFOR_Arrow1;  // positive step
  Key KeyAB_Arrow1;   // enabling key
  Key KeyBAK_Arrow1;  // negative step
  float speedRear_Arrow1 = 0;
  float minValue_Arrow1 = 0;
  float maxValue_Arrow1 = 0;
  RotAxis_Arrow1 myRotAxis_Arrow1 = RotAxis_Arrow1::XAxis;

  // Rotating section 2 (the boom; it has two button pairs).
  Ref<Node> Arrow2;
  Key KeyFOR_Arrow2;
  Key KeyAB_Arrow2;
  Key KeyBAK_Arrow2;
  float speedRear_Arrow2 = 0;
  float minValue_Arrow2 = 0;
  float maxValue_Arrow2 = 0;
  RotAxis_Arrow2 myRotAxis_Arrow2 = RotAxis_Arrow2::XAxis;

  // Rotating section 3 (the second boom section, the dipper).
  Ref<Node> Arrow3;
  Key KeyFOR_Arrow3;
  Key KeyAB_Arrow3;
  Key KeyBAK_Arrow3;
  float speedRear_Arrow3 = 0;
  float minValue_Arrow3 = 0;
  float maxValue_Arrow3 = 0;
  RotAxis_Arrow3 myRotAxis_Arrow3 = RotAxis_Arrow3::XAxis;

  // Rotating section 4 (the rear bucket).
  Ref<Node> Arrow4;
  Key KeyFOR_Arrow4;
  Key KeyAB_Arrow4;
  Key KeyBAK_Arrow4;
  float speedRear_Arrow4 = 0;
  float minValue_Arrow4 = 0;
  float maxValue_Arrow4 = 0;
  RotAxis_Arrow4 myRotAxis_Arrow4 = RotAxis_Arrow4::XAxis;

  // Second sliding part (keys only).
  Ref<Node> arrow5;
  Key KeyFOR_Arrow5;  // toward forwardPos_Arrow5
  Key KeyAB_Arrow5;   // enabling key
  Key KeyBAK_Arrow5;  // toward rearPos_Arrow5
  Vec3 forwardPos_Arrow5{0, 0, 0};
  Vec3 rearPos_Arrow5{0, 0, 0};
  float speedRear_Arron5 = 0;  // parent units per second

  // Piston and linkage pairs; any may be absent (the pair is then skipped).
  Ref<Node> Piston1F, Piston2F;
  Ref<Node> Piston1G, Piston2G;
  Ref<Node> Piston1B, Piston2B;
  Ref<Node> Piston1D, Piston2D;
  Ref<Node> Piston1C, Piston2C;
  Ref<Node> Det1D, Det2D;
  Ref<Node> Det1C, Det2C;

  // The shared hydraulic sound; replaced at start by the sound source on this node.
  Ref<SoundSource> audioF;

  // Reads the sound source and the sections' starting orientations.
  void on_start() override;
  // Button motions, then key chords.
  void on_frame() override;
  // Piston pairs F, G, B, C, D, then linkage pairs D and C.
  void on_after_frame() override;

  // One step of one part each.
  void RearliftupL();     // left leg toward forwardPos_L
  void RearliftdowenL();  // left leg toward rearPos_L
  void RearliftupR();     // right leg toward forwardPos_R
  void RearliftdowenR();  // right leg toward rearPos_R
  void Arrow0up();        // carriage toward forwardPos_Arrow
  void Arrow0dowen();     // carriage toward rearPos_Arrow
  void Arrow1up();        // clamped axis steps, sign +1 / -1
  void Arrow1dowen();
  void Arrow2up();
  void Arrow2dowen();
  void Arrow3up();
  void Arrow3dowen();
  void Arrow4up();
  void Arrow4dowen();
  void Arrow5up();     // sliding part toward forwardPos_Arrow5
  void Arrow5dowen();  // sliding part toward rearPos_Arrow5

  // Button pairs: the press sets its flags, the release clears them; nothing else.
  // Both legs raise: press, release.
  void arkakaldirbuton();
  void arkakaldirbutondur();
  // Both legs lower: press, release.
  void arkaindirbuton();
  void arkaindirdurbuton();
  // Section 1 positive: press, release.
  void kepcebirac();
  void kepcebiracdur();
  // Section 1 negative: press, release.
  void kepcekapats();
  void kepcekapatdur();
  // Carriage toward forwardPos_Arrow: press, release.
  void arkakepcesabirsol();
  void arkakepcesabirsoldur();
  // Carriage toward rearPos_Arrow: press, release.
  void arkakepcesabitsag();
  void arkakepcesabitsagdur();
  // Section 2 positive: press, release.
  void bombirileriac();
  void bombirileriacdur();
  // Section 2 negative: press, release.
  void bombirgeriac();
  void bombirgeriacdur();
  // Section 3 positive: press, release.
  void bomikiileriac();
  void bomikiileriacdur();
  // Section 3 negative: press, release.
  void bomikigeriac();
  void bomikigeriacdur();
  // Section 2 positive, second button: press, release.
  void bomkokac();
  void bombacdur();
  // Section 2 negative, second button: press, release.
  void bomkokkapat();
  void bombkokkapatdur();
  // Section 4 positive: press, release.
  void arkabomacs();
  void arkabomacdur();
  // Section 4 negative: press, release.
  void arkabomkapat();
  void arkabomkapatdur();

  static void describe(TypeBuilder<RearArron>& t);

 private:
  using Step = void (RearArron::*)();
  // One part's two chord tests; `restarts_sound` is the left leg's raise chord.
  void chord(Key enabling, Key forward, Key back, Step first, Step second, bool restarts_sound);
  void set_pitch(float pitch);
  void section_step(Node* section, Vec3& rotation, EulerPose& pose, int axis, float rate, float min,
                    float max, float sign);

  // Local Euler angles of each section, degrees; read once at start, written only by its steps.
  Vec3 myRotation_Arrow1{0, 0, 0};
  Vec3 myRotation_Arrow2{0, 0, 0};
  Vec3 myRotation_Arrow3{0, 0, 0};
  Vec3 myRotation_Arrow4{0, 0, 0};
  // What each section was last posed with.
  EulerPose pose_Arrow1_, pose_Arrow2_, pose_Arrow3_, pose_Arrow4_;

  // Button request flags, set from press to release.
  bool solkaldir = false;      // left leg raise
  bool solindir = false;       // left leg lower
  bool sagkaldir = false;      // right leg raise
  bool sagindir = false;       // right leg lower
  bool kepceac = false;        // section 1 positive
  bool kepcekapat = false;     // section 1 negative
  bool kepcesol = false;       // carriage toward forwardPos_Arrow
  bool kepcesag = false;       // carriage toward rearPos_Arrow
  bool bombirileri = false;    // section 2 positive
  bool bombirgeri = false;     // section 2 negative
  bool bomikiileri = false;    // section 3 positive
  bool bomikigeri = false;     // section 3 negative
  bool bombac = false;         // section 2 positive (second button)
  bool bombkapat = false;      // section 2 negative (second button)
  bool arkakovaac = false;     // section 4 positive
  bool arkakovakapat = false;  // section 4 negative

  PistonPairRest rest_[7];  // the seven pairs in their order of alignment
};

template <>
struct EnumNames<RearArron::RotAxis_Arrow1> {
  static constexpr const char* names[] = {"XAxis", "YAxis", "ZAxis"};
};
template <>
struct EnumNames<RearArron::RotAxis_Arrow2> {
  static constexpr const char* names[] = {"XAxis", "YAxis", "ZAxis"};
};
template <>
struct EnumNames<RearArron::RotAxis_Arrow3> {
  static constexpr const char* names[] = {"XAxis", "YAxis", "ZAxis"};
};
template <>
struct EnumNames<RearArron::RotAxis_Arrow4> {
  static constexpr const char* names[] = {"XAxis", "YAxis", "ZAxis"};
};

}  // namespace gw
