/*
 * Opens and closes the cabin's doors and windows on key presses. A press does not turn the part
 * itself: it turns the part's target rotation and flips its flag, and on each frame the part eases
 * from where it is toward that target. The targets are taken from the parts at start, which must
 * come before the first frame. A small record for each part lets a settled one skip the work.
 */
#include "game/machines/cabin.h"

#include <algorithm>
#include <cstring>

#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace gw {

namespace {
constexpr float kDoorVolume = 0.7f;
const Vec3 kUp{0, 1, 0};

// Compares bytes, not values, so 0 and -0 count as different; that costs at most one more easing
// step.
template <class T>
bool same_bits(const T& x, const T& y) {
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}
}  // namespace

void Cabin::on_start() {
  // A target equal to the current pose keeps the part still until its key is pressed.
  if (Door_Left) tRotationLeft_Door = Door_Left->local_rotation();
  if (Door_Right) tRotationRight_Door = Door_Right->local_rotation();
  if (Window_Left) tRotationLeft_Window = Window_Left->local_rotation();
  if (Window_Right) tRotationRight_Window = Window_Right->local_rotation();
  sound_Door = node().get<SoundSource>();
}

void Cabin::on_frame() {
  // 1. Toggles.
  toggle(keyLeftDoor, angelFB_LeftDoor, tRotationLeft_Door, a);
  toggle(keyRightDoor, angelFB_RightDoor, tRotationRight_Door, b);
  toggle(keyLeftWindow, angelFB_LeftWindow, tRotationLeft_Window, c);
  toggle(keyRightWindow, angelFB_RightWindow, tRotationRight_Window, d);
  // 2. Easing, in this order.
  const float t = std::clamp(smooth * 10.0f * engine().time().delta_time, 0.0f, 1.0f);
  ease(Door_Right.get(), tRotationRight_Door, t, rest_[0]);
  ease(Door_Left.get(), tRotationLeft_Door, t, rest_[1]);
  ease(Window_Right.get(), tRotationRight_Window, t, rest_[2]);
  ease(Window_Left.get(), tRotationLeft_Window, t, rest_[3]);
}

// Since the target turns and not the part, a press in mid-swing sends the part back from wherever
// it has got to.
void Cabin::toggle(Key key, float angle, Quat& target, bool& at_start) {
  if (!engine().input().key_down(key)) return;
  // Multiplied on the right: the part turns about its own vertical axis, and opening and
  // closing by the same angle bring the target back to where it was.
  if (at_start) {
    target = target * angle_axis(+angle, kUp);
    at_start = false;
  } else {
    target = target * angle_axis(-angle, kUp);
    at_start = true;
  }
  if (sound_Door) sound_Door->play_one_shot(doorS, kDoorVolume);
}

void Cabin::ease(Node* part, Quat target, float t, EaseRest& rest) {
  if (!part) return;
  const Quat now = part->local_rotation();
  // The same rotation, target and t would give the same result, so a step that changed nothing is
  // not repeated. A new target, another t or a rotation set from elsewhere fails the comparison
  // and easing resumes.
  if (rest.at_rest && same_bits(now, rest.rotation) && same_bits(target, rest.target) &&
      same_bits(t, rest.t))
    return;
  // A whole step lands on the target itself rather than on a rounded interpolation of it.
  if (t >= 1.0f)
    part->set_local_rotation(target);
  else
    part->set_local_rotation(nlerp(now, target, t));
  // Compared after the write, so at rest means that the step left every bit of the rotation as it
  // was.
  rest.at_rest = same_bits(part->local_rotation(), now);
  rest.rotation = now;
  rest.target = target;
  rest.t = t;
}

void Cabin::describe(TypeBuilder<Cabin>& t) {
  using C = Cabin;
  t.field("Door_Left", &C::Door_Left)
      .field("keyLeftDoor", &C::keyLeftDoor)
      .field("angelFB_LeftDoor", &C::angelFB_LeftDoor)
      .field("smooth", &C::smooth)
      .field("tRotationLeft_Door", &C::tRotationLeft_Door)
      .field("a", &C::a)
      .field("Door_Right", &C::Door_Right)
      .field("keyRightDoor", &C::keyRightDoor)
      .field("angelFB_RightDoor", &C::angelFB_RightDoor)
      .field("tRotationRight_Door", &C::tRotationRight_Door)
      .field("b", &C::b)
      .field("Window_Left", &C::Window_Left)
      .field("keyLeftWindow", &C::keyLeftWindow)
      .field("angelFB_LeftWindow", &C::angelFB_LeftWindow)
      .field("tRotationLeft_Window", &C::tRotationLeft_Window)
      .field("c", &C::c)
      .field("Window_Right", &C::Window_Right)
      .field("keyRightWindow", &C::keyRightWindow)
      .field("angelFB_RightWindow", &C::angelFB_RightWindow)
      .field("tRotationRight_Window", &C::tRotationRight_Window)
      .field("d", &C::d)
      .field("sound_Door", &C::sound_Door)
      .field("doorS", &C::doorS);
}

}  // namespace gw
