/*
 * Runs the horn sound, switches between camera nodes and trails a target with a smoothed camera,
 * and registers the fields and operations of these components and of the on-screen steering wheel.
 * The horn and the air brake share one SoundSource, so whichever starts sets clip, loop and pitch
 * again before playing. NextCam only picks an index; ActivateCam does the switching, at start as
 * well. The chase camera jumps to its place when enabled, then eases toward the same computed
 * point after each frame.
 */
#include "game/missions/driving_controls.h"

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void SteeringWheelControl::describe(TypeBuilder<SteeringWheelControl>& t) {
  using C = SteeringWheelControl;
  t.field("anchor", &C::anchor)
      .field("position", &C::position)
      .field("size", &C::size)
      .field("interactable", &C::interactable)
      .field("maximumSteeringAngle", &C::maximum_angle)
      .field("return_speed", &C::return_speed)
      .field("color", &C::color)
      .state("wheelAngle", [](const C& c) { return write_float(c.wheelAngle()); })
      .op("set_angle", &C::set_angle);
}

void HornComponent::HornOn() {
  // InputSystem calls this on every frame the horn key is held, so without the flag play() would
  // be called again each time.
  if (sounding_ || !hornSource) return;
  SaveStore& store = engine().store();
  const int car = store.get("TruckID");
  // Car id 2 reads the key "2HornID".
  const int id = store.get(std::to_string(car) + "HornID");
  float pitch = 1;
  // An empty list keeps pitch 1; a negative id takes entry 0 as well.
  if (!hornPitches.empty())
    pitch = id >= 0 && static_cast<std::size_t>(id) < hornPitches.size()
                ? hornPitches[static_cast<std::size_t>(id)]
                : hornPitches[0];
  hornSource->clip = hornClip;
  hornSource->loop = true;
  hornSource->pitch = pitch;
  hornSource->play();
  sounding_ = true;
}

void HornComponent::HornOff() {
  // The flag is not tested here: InputSystem also calls this when Space is released, which plays
  // the air brake though no horn was sounding.
  sounding_ = false;
  if (!hornSource) return;
  hornSource->clip = airBrakeClip;
  hornSource->loop = false;
  hornSource->pitch = 1;
  hornSource->play();
}

void HornComponent::describe(TypeBuilder<HornComponent>& t) {
  t.field("hornSource", &HornComponent::hornSource)
      .field("hornPitches", &HornComponent::hornPitches)
      .field("hornClip", &HornComponent::hornClip)
      .field("airBrakeClip", &HornComponent::airBrakeClip)
      .state("sounding", [](const HornComponent& h) { return h.sounding(); })
      .op("HornOn", &HornComponent::HornOn)
      .op("HornOff", &HornComponent::HornOff);
}

void CameraSwitcher::on_start() {
  ActivateCam(activeCamera);
}

void CameraSwitcher::on_frame() {
  if (nextKey.code != 0 && engine().input().key_down(nextKey)) NextCam();
}

void CameraSwitcher::NextCam() {
  if (!canChangeCamera) return;
  const int n = static_cast<int>(cameras.size());
  // With 5 cameras and drivingCameras 3 the cycle is 0, 1, 2, 0; cameras 3 and 4 are reached only
  // through ActivateCam.
  const int cycle = drivingCameras > 0 && drivingCameras < n ? drivingCameras : n;
  if (cycle <= 0) return;
  // From camera 4 in a cycle of 3, 5 < 3 fails and the step lands on camera 0.
  ActivateCam(activeCamera + 1 < cycle && activeCamera >= 0 ? activeCamera + 1 : 0);
}

void CameraSwitcher::ActivateCam(int index) {
  // A bad index changes nothing, so the current camera stays on.
  if (index < 0 || static_cast<std::size_t>(index) >= cameras.size()) return;
  activeCamera = index;
  for (std::size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]) cameras[i]->set_active(static_cast<int>(i) == index);
}

void CameraSwitcher::describe(TypeBuilder<CameraSwitcher>& t) {
  t.field("cameras", &CameraSwitcher::cameras)
      .field("drivingCameras", &CameraSwitcher::drivingCameras)
      .field("canChangeCamera", &CameraSwitcher::canChangeCamera)
      .field("activeCamera", &CameraSwitcher::activeCamera)
      .field("nextKey", &CameraSwitcher::nextKey)
      .op("NextCam", &CameraSwitcher::NextCam)
      .op("ActivateCam", &CameraSwitcher::ActivateCam);
}

Vec3 ChaseCamera::wanted() const {
  const Node& t = *target.get();
  Vec3 back = t.forward();
  back.y = 0;
  // A target pointing straight up or down has almost no horizontal heading; normalising it would
  // divide by about zero, so world +Z stands in.
  back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3(0, 0, 1);
  return t.position() - back * distance + Vec3(0, height, 0);
}

void ChaseCamera::on_enable() {
  if (!target) return;
  node().set_position(wanted());
  node().look_at(target->position() + Vec3(0, lookHeight, 0));
}

void ChaseCamera::on_after_frame() {
  if (!target) return;
  // At smoothing 4 and a 0.02 s frame, k is 0.08 of the remaining gap. The clamp stops a frame
  // longer than 0.25 s from overshooting.
  const float k =
      std::clamp(smoothing * static_cast<float>(engine().time().delta_time), 0.0f, 1.0f);
  const Vec3 p = node().position();
  node().set_position(p + (wanted() - p) * k);
  node().look_at(target->position() + Vec3(0, lookHeight, 0));
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
  t.field("target", &ChaseCamera::target)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("smoothing", &ChaseCamera::smoothing);
}

}  // namespace gw
