#pragma once
// The front loader's bucket: tilts one bucket node about one chosen local axis with two key
// chords, clamping the angle. It sets the pitch of the machine's shared hydraulic sound, which is
// the sound source of the rear arm component.
#include "engine/core/math.h"
#include "engine/input/keys.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "game/machines/backhoe_motion.h"
#include "game/machines/piston_pair.h"
#include "game/machines/rear_arron.h"

namespace gw {

class FrontBucket : public Component {
 public:
  // Which Euler component of the target moves.
  enum class RotAxis { XAxis = 0, YAxis = 1, ZAxis = 2 };

  Ref<Node> Pis1T, Pis2T;  // the bucket's piston pair; may be absent
  Key KeyFOR;              // with KeyAB: tilt positive
  Key KeyAB;               // enabling key
  Key KeyBAK;              // with KeyAB: tilt negative
  float speed = 0;         // tilt rate, degrees per second
  float minValue = 0;      // lowest allowed angle of the chosen component, degrees
  float maxValue = 0;      // highest allowed angle, degrees
  Ref<Node> target;        // the bucket node that tilts
  RotAxis myRotAxis = RotAxis::XAxis;
  Ref<RearArron> soundT;  // only its sound source audioF is used

  // Reads the target's starting angles.
  void on_start() override;
  // The two chords.
  void on_frame() override;
  // Piston pair T.
  void on_after_frame() override;

  void Frontbucketfor();  // one tilt step positive
  void Frontbucketrea();  // one tilt step negative

  static void describe(TypeBuilder<FrontBucket>& t);

 private:
  void tilt(float sign);
  void set_pitch(float pitch);

  Vec3 myRotation{0, 0, 0};  // the target's local Euler angles, degrees
  EulerPose pose_;           // what the target was last posed with
  PistonPairRest rest_;      // pair T
};

template <>
struct EnumNames<FrontBucket::RotAxis> {
  static constexpr const char* names[] = {"XAxis", "YAxis", "ZAxis"};
};

}  // namespace gw
