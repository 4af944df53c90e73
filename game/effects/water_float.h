#pragma once
// A prop floating on water: it rocks about the rotation it had when first enabled, swings a
// little along each axis and drifts at a steady speed.
//
// Every frame, t being the game time: rotation <- rest rotation x Euler(WaveRotations x
// sin(t x WaveRotationsSpeed)); position <- position + MovingDistances x sin(speed x t) (added
// once a frame, not scaled by the frame time, so the swing's range grows with the frame rate),
// then + AxisOffsetSpeed x frame time.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class WaterFloat : public Component {
 public:
  Vec3 MovingDistances{0.002f, 0.001f, 0};  // position swing per frame, metres per axis
  float speed = 1;                          // angular speed of the swing, radians per second
  Vec3 WaveRotations{0, 0, 0};              // rocking amplitude per axis, degrees
  float WaveRotationsSpeed = 0.3f;          // angular speed of the rocking, radians per second
  Vec3 AxisOffsetSpeed{0, 0, 0};            // steady drift, metres per second

  void on_start() override;
  void on_frame() override;

  static void describe(TypeBuilder<WaterFloat>& t);

 private:
  Ref<Node> actualPos;              // the object's own node
  Quat rest_rotation_{1, 0, 0, 0};  // its rotation when first enabled
};

}  // namespace gw
