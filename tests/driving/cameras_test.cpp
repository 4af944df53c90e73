// The orbit and free cameras: the showcase orbit, the mouse orbit with its pitch limits, Right
// Shift and zoom, ClampAngle, and the free-flight camera's moves, turns, field of view and speed.
#include "engine/render/render.h"
#include "game/missions/free_cameras.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

class CameraTest : public DriveTest {
 protected:
  void SetUp() override {
    target_ = node("Target", nullptr, Vec3(3, 1, -2));
    cam_node_ = node("Camera", nullptr, Vec3(0, 5, -10));
    camera_ = cam_node_->add<Camera>();
  }
  void mouse(float dx, float dy) { input().add_mouse_motion(Vec2(dx, dy)); }
  Node* target_ = nullptr;
  Node* cam_node_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(CameraTest, the_showcase_orbit_keeps_its_distance_and_height_and_faces_the_target) {
  auto* orbit = cam_node_->add<CameraOrbit>();
  orbit->target = target_;
  orbit->speed = 0.01f;  // 10 degrees a second with the default sensitivity
  frames(1);
  const float first = orbit->yRot;
  EXPECT_NEAR(first, 10.0f / 60, 1e-5f);
  for (int i = 0; i < 90; ++i) {
    frames(1);
    const Vec3 to = target_->position() - cam_node_->position();
    EXPECT_NEAR(glm::length(to), 5, 1e-4f);
    EXPECT_NEAR(cam_node_->position().y, 1, 1e-4f);
    EXPECT_NEAR(glm::dot(cam_node_->forward(), glm::normalize(to)), 1, 1e-5f);
  }
  EXPECT_NEAR(orbit->yRot, 91 * 10.0f / 60, 1e-3f);
  // The camera sits along the orbit's forward axis from the target: heading 15.17 degrees.
  const Vec3 along = quat_forward(euler(Vec3(0, orbit->yRot, 0))) * 5.0f;
  EXPECT_NEAR(glm::distance(cam_node_->position(), target_->position() + along), 0, 1e-4f);
  orbit->offset = Vec3(0, 2, 0);
  orbit->xRot = -30;  // above the target
  frames(1);
  EXPECT_GT(cam_node_->position().y, 3.0f);
}

TEST_F(CameraTest, the_mouse_orbit_never_pitches_outside_its_limits) {
  auto* orbit = cam_node_->add<CameraOrbitEx>();
  orbit->target_Car = target_;
  frames(1);
  for (float dy : {5000.0f, -5000.0f, 300.0f, -40.0f}) {
    for (int i = 0; i < 30; ++i) {
      mouse(7, dy);
      frames(1);
      const float y = get_field(*orbit, "y").get<float>();
      EXPECT_GE(y, -30);
      EXPECT_LE(y, 85);
    }
  }
  // Behind the vehicle along the camera's own rotation.
  const Vec3 back = target_->position() - cam_node_->forward() * orbit->distance;
  EXPECT_NEAR(glm::distance(cam_node_->position(), back), 0, 1e-4f);
}

TEST_F(CameraTest, right_shift_freezes_the_orbit_while_the_zoom_goes_on) {
  auto* orbit = cam_node_->add<CameraOrbitEx>();
  orbit->target_Car = target_;
  set_field(*orbit, "xSpeed", 17);
  frames(1);
  key("RightShift", true);
  frames(1);
  const float x = get_field(*orbit, "x").get<float>();
  const float y = get_field(*orbit, "y").get<float>();
  for (int i = 0; i < 10; ++i) {
    mouse(50, 20);
    input().add_scroll(1);
    frames(1);
  }
  EXPECT_EQ(get_field(*orbit, "x").get<float>(), x);
  EXPECT_EQ(get_field(*orbit, "y").get<float>(), y);
  EXPECT_EQ(orbit->distance, 1);  // zoomed in from 6, one metre a notch, never through the car
  key("RightShift", false);
  frames(1);
  EXPECT_EQ(get_field(*orbit, "xSpeed").get<float>(), 250);  // the defaults, not the 17 of before
  EXPECT_EQ(get_field(*orbit, "ySpeed").get<float>(), 120);
  input().add_scroll(-1);
  frames(1);
  EXPECT_EQ(orbit->distance, 2);
  orbit->target_Car = nullptr;  // the zoom works without a target too
  input().add_scroll(-1);
  frames(1);
  EXPECT_EQ(orbit->distance, 3);
  orbit->distance = 0.4f;  // a scene's closer distance is kept, never reduced to 0 or below
  input().add_scroll(1);
  frames(1);
  EXPECT_EQ(orbit->distance, 0.4f);
}

TEST(ClampAngle, wraps_once_then_clamps) {
  struct Case {
    float angle, min, max, out;
  };
  const Case cases[] = {{-400, -30, 85, -30},     {-370, -30, 85, -10}, {-360, -30, 85, -30},
                        {370, -30, 85, 10},       {400, -30, 85, 40},   {360, -30, 85, 85},
                        {50, -30, 85, 50},        {-30, -30, 85, -30},  {85, -30, 85, 85},
                        {-750, -1000, 1000, -390}};
  for (const Case& c : cases)
    EXPECT_EQ(CameraOrbitEx::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST_F(CameraTest, the_free_camera_moves_along_its_own_axes) {
  cam_node_->set_rotation(euler(Vec3(0, 90, 0)));  // forward +X, right -Z
  auto* fly = cam_node_->add<CameraControl>();
  frames(1);
  struct Case {
    const char* key;
    int mouse_button;  // -1: none
    Vec3 direction;
  };
  const Case cases[] = {{"W", -1, {1, 0, 0}},          {"UpArrow", -1, {1, 0, 0}},
                        {nullptr, 0, {1, 0, 0}},       {"S", -1, {-1, 0, 0}},
                        {"DownArrow", -1, {-1, 0, 0}}, {nullptr, 1, {-1, 0, 0}},
                        {"D", -1, {0, 0, -1}},         {"RightArrow", -1, {0, 0, -1}},
                        {"A", -1, {0, 0, 1}},          {"LeftArrow", -1, {0, 0, 1}},
                        {"KeypadPlus", -1, {0, 1, 0}}, {"KeypadMinus", -1, {0, -1, 0}}};
  for (const Case& c : cases) {
    const Vec3 from = cam_node_->position();
    if (c.key) key(c.key, true);
    if (c.mouse_button >= 0) input().set_mouse_button(c.mouse_button, true);
    frames(30);
    if (c.key) key(c.key, false);
    if (c.mouse_button >= 0) input().set_mouse_button(c.mouse_button, false);
    frames(1);
    const Vec3 moved = cam_node_->position() - from;
    EXPECT_NEAR(glm::distance(moved, c.direction * 5.0f), 0, 1e-3f)
        << (c.key ? c.key : "mouse") << " " << c.mouse_button;
  }
  // Up and Down together cancel.
  const Vec3 from = cam_node_->position();
  key("UpArrow", true);
  key("DownArrow", true);
  frames(30);
  EXPECT_NEAR(glm::distance(cam_node_->position(), from), 0, 1e-5f);
  (void)fly;
}

TEST_F(CameraTest, the_free_camera_turns_about_the_point_ahead_and_the_wheel_sets_its_speed) {
  auto* fly = cam_node_->add<CameraControl>();
  frames(1);
  const Vec3 pivot = cam_node_->position() + cam_node_->forward() * 20.0f;
  key("KeypadMultiply", true);
  frames(60);
  key("KeypadMultiply", false);
  EXPECT_NEAR(glm::distance(cam_node_->position(), pivot), 20, 1e-3f);
  EXPECT_NEAR(cam_node_->euler_angles().y, 10, 1e-2f);  // Speed 10: 10 degrees in a second
  EXPECT_NEAR(glm::dot(cam_node_->forward(), glm::normalize(pivot - cam_node_->position())), 1,
              1e-5f);
  input().add_scroll(2);
  frames(1);
  EXPECT_EQ(fly->Speed, 30);
  input().add_scroll(-4);
  frames(1);
  EXPECT_EQ(fly->Speed, -10);  // unbounded: every move and turn now runs backward
}

TEST_F(CameraTest, the_field_of_view_keys_stay_within_1_and_179_degrees) {
  cam_node_->add<CameraControl>();
  camera_->field_of_view = 170;
  frames(1);
  key("Minus", true);
  frames(5);
  EXPECT_EQ(camera_->field_of_view, 175);
  frames(30);
  EXPECT_EQ(camera_->field_of_view, 179);
  key("Minus", false);
  key("Equals", true);
  frames(400);
  EXPECT_EQ(camera_->field_of_view, 1);
}

}  // namespace
}  // namespace gw::test
