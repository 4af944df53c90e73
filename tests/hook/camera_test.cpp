// The site camera: its target, the orbit by mouse within the pitch limits, the zoom and its range,
// and the cursor keys.
#include <vector>

#include "engine/render/render.h"
#include "tests/hook/hook_rig.h"

namespace gw::test {
namespace {

class CameraTest : public HookTest {
 protected:
  CameraTest() {
    start_ = node("StartPositionCam", nullptr, Vec3(0, 3, -20));
    Node* cam = node("Main Camera", nullptr);
    cam->set_tag("MainCamera");
    cam->add<Camera>();
    camera_ = cam->add<CameraOrv>();
    camera_->orvCraneCompact = carrier_.root;
    camera_->OrvTruck = truck_.root;
    camera_->startPositionCam = start_;
    camera_->menuScript = switcher_;
    camera_->cursorT = "hand";
    camera_->hotSpot = Vec2(3, 5);
    frames(1);
  }
  // The camera sits `distance` behind its target along its own forward axis.
  void expect_orbiting(const Node& target, float distance) {
    const Node& cam = camera_->node();
    const Vec3 expected = target.position() - cam.forward() * distance;
    EXPECT_LT(glm::length(cam.position() - expected), 1e-3f)
        << "target " << target.name() << " distance " << distance;
  }
  void move_mouse(Vec2 pixels) { input().add_mouse_motion(pixels); }

  Node* start_ = nullptr;
  CameraOrv* camera_ = nullptr;
};

TEST_F(CameraTest, it_orbits_the_start_place_then_the_active_vehicle) {
  expect_orbiting(*start_, 6);
  canvas_truck_->set_enabled(true);
  frames(1);
  expect_orbiting(*truck_.root, 6);
  canvas_truck_->set_enabled(false);
  frames(1);
  expect_orbiting(*truck_.root, 6);  // with none active the target stays
  canvas_compact_->set_enabled(true);
  frames(1);
  expect_orbiting(*carrier_.root, 6);
}

TEST_F(CameraTest, the_mouse_turns_yaw_and_pitch_and_pitch_stays_within_its_limits) {
  struct Case {
    Vec2 mouse;  // pixels this frame ("Mouse X", "Mouse Y")
    float x, y;  // yaw and pitch afterwards, degrees
  };
  const std::vector<Case> cases = {
      {{2, 0}, 10, 0},                             // x += 2 x 250 x 0.02
      {{-1, 0}, -5, 0},     {{0, -5}, 0, 12},      // y -= -5 x 120 x 0.02
      {{0, 2}, 0, -4.8f},   {{0, -37.5f}, 0, 85},  // would be 90
      {{0, 16.7f}, 0, -30},                        // would be -40
  };
  for (const Case& c : cases) {
    set_field(*camera_, "x", 0.0f);
    set_field(*camera_, "y", 0.0f);
    move_mouse(c.mouse);
    frames(1);
    EXPECT_NEAR(float_of(*camera_, "x"), c.x, 1e-3f) << c.mouse.x << ", " << c.mouse.y;
    EXPECT_NEAR(float_of(*camera_, "y"), c.y, 1e-3f) << c.mouse.x << ", " << c.mouse.y;
    EXPECT_LT(rotation_gap(camera_->node().rotation(), euler(Vec3(c.y, c.x, 0))), 1e-6f);
  }
}

TEST_F(CameraTest, clamp_angle_wraps_once_each_way_then_clamps) {
  struct Case {
    float angle, min, max, out;
  };
  const std::vector<Case> cases = {
      {-370, -400, 400, -10},  {370, -400, 400, 10}, {-360, -400, 400, -360}, {360, -400, 400, 360},
      {-800, -900, 900, -440}, {90, -30, 85, 85},    {-40, -30, 85, -30},     {20, -30, 85, 20},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraOrv::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST_F(CameraTest, the_wheel_zooms_one_unit_a_step_from_the_next_frame_within_its_range) {
  input().add_scroll(1);
  frames(1);
  EXPECT_FLOAT_EQ(camera_->distance, 5);
  expect_orbiting(*start_, 6);  // the change shows in the next frame
  frames(1);
  expect_orbiting(*start_, 5);
  input().add_scroll(-1);
  frames(1);
  EXPECT_FLOAT_EQ(camera_->distance, 6);
  // It never passes through its target nor runs away.
  for (int i = 0; i < 10; ++i) {
    input().add_scroll(1);
    frames(1);
  }
  EXPECT_FLOAT_EQ(camera_->distance, CameraOrv::kMinDistance);
  for (int i = 0; i < 60; ++i) {
    input().add_scroll(-1);
    frames(1);
  }
  EXPECT_FLOAT_EQ(camera_->distance, CameraOrv::kMaxDistance);
}

TEST_F(CameraTest, a_held_cursor_key_frees_the_cursor_and_stops_the_orbit_until_let_go) {
  for (const char* k : {"LeftAlt", "Tab"}) {  // the cursor key and the menu key
    SCOPED_TRACE(k);
    engine_->services().set_cursor_locked(true);
    engine_->services().set_cursor_visible(false);
    key(k, true);
    frames(1);
    const CursorState& cursor = engine_->services().cursor();
    EXPECT_FALSE(cursor.locked);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.image, "hand");
    EXPECT_EQ(cursor.hotspot, Vec2(3, 5));
    EXPECT_FALSE(camera_->ifDownKey_Bool);
    const float yaw = float_of(*camera_, "x");
    move_mouse(Vec2(4, 4));
    frames(1);
    EXPECT_FLOAT_EQ(float_of(*camera_, "x"), yaw);
    key(k, false);
    frames(1);
    EXPECT_TRUE(camera_->ifDownKey_Bool);
    EXPECT_EQ(cursor.image, "");
    EXPECT_EQ(cursor.hotspot, Vec2(0, 0));
    EXPECT_FALSE(cursor.locked);  // letting go does not lock it again
    move_mouse(Vec2(1, 0));
    frames(1);
    EXPECT_NEAR(float_of(*camera_, "x"), yaw + 5, 1e-3f);
  }
}

}  // namespace
}  // namespace gw::test
