#include "game/effects/water_float.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void WaterFloat::on_start() {
  actualPos = &node();
  rest_rotation_ = node().rotation();
}

void WaterFloat::on_frame() {
  if (!actualPos) return;
  Node& n = *actualPos;
  const double t = engine().time().time;
  // 1. Rocking about the placed rotation, so that the prop keeps its heading. (Adding the
  // quaternion's components to Euler angles, as a naive version does, would turn any placed
  // heading back toward zero.)
  const auto wave = static_cast<float>(std::sin(t * static_cast<double>(WaveRotationsSpeed)));
  n.set_rotation(rest_rotation_ * euler(WaveRotations * wave));
  // 2. The swing, once a frame.
  const auto swing = static_cast<float>(std::sin(static_cast<double>(speed) * t));
  Vec3 p = n.position() + MovingDistances * swing;
  // 3. The drift.
  p += AxisOffsetSpeed * engine().time().delta_time;
  n.set_position(p);
}

void WaterFloat::describe(TypeBuilder<WaterFloat>& t) {
  using W = WaterFloat;
  t.field("MovingDistances", &W::MovingDistances)
      .field("speed", &W::speed)
      .field("WaveRotations", &W::WaveRotations)
      .field("WaveRotationsSpeed", &W::WaveRotationsSpeed)
      .field("AxisOffsetSpeed", &W::AxisOffsetSpeed)
      .field("actualPos", &W::actualPos);
}

}  // namespace gw
