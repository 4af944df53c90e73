#include <vector>

#include "engine/render/render.h"
#include "game/garage/camera_move.h"
#include "tests/menu/menu_rig.h"

namespace gw::test {
namespace {

// The orbit camera over a target at the origin, dragging enabled, its start delay passed: yaw
// -15 (newXValue), pitch 30, distance 1.0 within 0.5..1.5.
struct OrbitRig : MenuRig {
  Node* target = node("Target");
  Node* cam_node = node("Camera-4-Orbit");
  CameraMove* cam = nullptr;

  explicit OrbitRig(bool drag = true) {
    cam_node->add<Camera>();
    cam_node->set_euler_angles(Vec3(30, 0, 0));
    cam = cam_node->add<CameraMove>();
    cam->target = target;
    cam->isGarage = true;
    cam->distance = 1.0f;
    cam->pinchSpeed = 1;
    frames(20);  // past the 0.3 s delay (dragging off, so the camera stays put)
    cam->canDrag = drag;
  }
  float x() const { return state(*cam, "x").get<float>(); }
  float y() const { return state(*cam, "y").get<float>(); }
  void touch(int id, TouchPhase phase, Vec2 at) { engine->input().touch(id, phase, at); }
};

TEST(CameraMove, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, want;
  };
  for (const Case& c : std::vector<Case>{
           {400, 40}, {-370, 10}, {45, 45}, {5, 10}, {95, 80}, {800, 80}, {360, 80}, {-360, 10}}) {
    EXPECT_FLOAT_EQ(CameraMove::ClampAngle(c.angle, 10, 80), c.want) << c.angle;
  }
}

TEST(CameraMove, StartTakesTheScenePoseThenTheNewYawAfterTheDelay) {
  MenuRig r;
  Node* player = r.node("Truck");
  player->set_tag("Player");
  Node* n = r.node("Cam");
  n->add<Camera>();
  n->set_euler_angles(Vec3(25, 40, 0));
  auto* cam = n->add<CameraMove>();
  r.frame();
  EXPECT_NEAR(state(*cam, "x").get<float>(), 40, 1e-3f);
  EXPECT_NEAR(state(*cam, "y").get<float>(), 25, 1e-3f);
  EXPECT_EQ(cam->target.get(), nullptr);
  r.frames(18);  // 0.317 s
  EXPECT_FLOAT_EQ(state(*cam, "x").get<float>(), -15);
  EXPECT_EQ(cam->target.get(), player);  // not a garage: the player's vehicle
}

TEST(CameraMove, NothingMovesWhileDraggingIsOff) {
  OrbitRig r(false);
  const Vec3 before = r.cam_node->position();
  r.target->set_position(Vec3(3, 0, 0));
  r.engine->input().add_scroll(0.1f);
  r.touch(0, TouchPhase::Began, Vec2(100, 100));
  r.frame();
  r.touch(0, TouchPhase::Moved, Vec2(150, 120));
  r.frame();
  EXPECT_EQ(r.cam_node->position(), before);
  EXPECT_FLOAT_EQ(r.cam->distance, 1.0f);
  EXPECT_FLOAT_EQ(r.x(), -15);
}

TEST(CameraMove, OneFingerDragTurnsAndTheOrbitIsBehindTheTarget) {
  OrbitRig r;
  r.touch(0, TouchPhase::Began, Vec2(100, 100));
  r.frame();  // not moved yet: the orbit pose only
  EXPECT_FLOAT_EQ(r.x(), -15);
  r.touch(0, TouchPhase::Moved, Vec2(110, 100));  // 10 pixels right
  r.frame();
  EXPECT_NEAR(r.x(), 20, 1e-4f);                 // -15 + 10 x 175 x 0.02
  r.touch(0, TouchPhase::Moved, Vec2(110, 90));  // 10 down: the pitch rises by 15
  r.frame();
  EXPECT_NEAR(r.y(), 45, 1e-4f);
  // Pose: at distance 1 behind the target along the orientation, facing it.
  const Quat q = euler(Vec3(45, 20, 0));
  EXPECT_NEAR(glm::distance(r.cam_node->position(), q * Vec3(0, 0, -1)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(r.cam_node->forward(), q * Vec3(0, 0, 1)), 0, 1e-5f);
  // Drags up push the pitch to its limit and no further.
  for (int i = 0; i < 10; ++i) {
    r.touch(0, TouchPhase::Moved, Vec2(110, 90 - 20.0f * static_cast<float>(i + 1)));
    r.frame();
  }
  EXPECT_FLOAT_EQ(r.y(), 80);
}

TEST(CameraMove, TheMouseHeldDownDragsLikeOneFinger) {
  OrbitRig r;
  r.engine->input().set_mouse_button(0, true);
  r.engine->input().add_mouse_motion(Vec2(10, 0));
  r.frame();
  EXPECT_NEAR(r.x(), 20, 1e-4f);
  r.engine->input().set_mouse_button(0, false);
  r.engine->input().add_mouse_motion(Vec2(10, 0));  // moved without the button: no turn
  r.frame();
  EXPECT_NEAR(r.x(), 20, 1e-4f);
}

TEST(CameraMove, WheelZoomIsProportionalAndClamped) {
  struct Case {
    float start, scroll, want;
  };
  for (const Case& c : std::vector<Case>{
           {1.0f, 0.1f, 1.1f}, {1.5f, 0.1f, 1.5f}, {1.0f, -0.1f, 0.9f}, {0.5f, -0.5f, 0.5f}}) {
    OrbitRig r;
    r.cam->distance = c.start;
    r.engine->input().add_scroll(c.scroll);
    r.frame();
    EXPECT_NEAR(r.cam->distance, c.want, 1e-5f) << c.start << " " << c.scroll;
  }
}

TEST(CameraMove, PinchApartZoomsOutTogetherZoomsInEachFromItsOwnStart) {
  OrbitRig r;
  r.cam->maxDistance = 100;
  auto two = [&](TouchPhase p, float a, float b) {
    r.touch(0, p, Vec2(a, 300));
    r.touch(1, p, Vec2(b, 300));
    r.frame();
  };
  two(TouchPhase::Began, 400, 600);
  const float d0 = r.cam->distance;
  two(TouchPhase::Moved, 390, 610);  // apart by 20: step = |(-10) - 10| x 1 / 10 = 2
  EXPECT_NEAR(r.cam->distance, d0 + 2, 1e-4f);
  two(TouchPhase::Moved, 395, 605);  // together
  EXPECT_NEAR(r.cam->distance, d0 + 1, 1e-4f);
  two(TouchPhase::Ended, 395, 605);
  r.frame();
  // A new pinch far narrower than the last one ended: its first move apart still zooms out.
  two(TouchPhase::Began, 500, 520);
  two(TouchPhase::Moved, 495, 525);
  EXPECT_NEAR(r.cam->distance, d0 + 2, 1e-4f);
}

TEST(CameraMove, CameraSpeedBlendsThePosition) {
  for (int speed : {0, 5}) {
    OrbitRig r;
    r.cam->cameraSpeed = speed;
    const Vec3 before = r.cam_node->position();
    r.frame();
    const Vec3 orbit = euler(Vec3(30, -15, 0)) * Vec3(0, 0, -1);
    EXPECT_NEAR(glm::distance(r.cam_node->position(), speed == 0 ? before : orbit), 0, 1e-5f);
  }
}

TEST(DragCamera, FindsTheOrbitCameraByNameOrSwitchesItselfOff) {
  OrbitRig r(false);
  auto* drag = r.node("DragArea")->add<DragCamera>();
  r.frame();
  EXPECT_EQ(drag->cm.get(), r.cam);
  drag->EnableDrag(true);
  EXPECT_TRUE(r.cam->canDrag);
  drag->EnableDrag(false);
  EXPECT_FALSE(r.cam->canDrag);

  MenuRig q;
  auto* lonely = q.node("DragArea")->add<DragCamera>();
  q.frame();
  EXPECT_FALSE(lonely->enabled());
  lonely->EnableDrag(true);  // nothing to switch, no crash
}

}  // namespace
}  // namespace gw::test
