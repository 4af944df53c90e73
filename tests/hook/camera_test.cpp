// The site camera: its target, the orbit by a drag on empty screen within the pitch limits, the
// pinch and the wheel with their range, the framing's distance, the hanging load kept in sight
// past the crane, and the cursor keys.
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
    set_field(*camera_, "y", 20.0f);  // above the ground from every target
    frames(1);
  }
  // The camera sits behind its target along its own forward axis, at the zoom or, where the
  // framing needs more room, farther.
  void expect_orbiting(const Node& target, float distance) {
    const Node& cam = camera_->node();
    const float shown = camera_->shown_distance();
    EXPECT_GE(shown, distance - 1e-4f);
    const Vec3 expected = target.position() - cam.forward() * shown;
    EXPECT_LT(glm::length(cam.position() - expected), 1e-3f)
        << "target " << target.name() << " distance " << shown;
  }
  // The mouse held down at the screen's centre (empty unless a test puts a widget there).
  void mouse_down() {
    input().set_mouse_position(Vec2(640, 360));
    frames(1);
    input().set_mouse_button(0, true);
    frames(1);
  }
  void mouse_up() {
    input().set_mouse_button(0, false);
    frames(1);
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
  // Zoomed out past what the framing needs, the zoom is the distance.
  camera_->distance = 25;
  frames(1);
  EXPECT_FLOAT_EQ(camera_->shown_distance(), 25);
  expect_orbiting(*carrier_.root, 25);
}

TEST_F(CameraTest, a_drag_on_empty_screen_turns_yaw_and_pitch_within_the_pitch_limits) {
  struct Case {
    Vec2 drag;   // pixels this frame with the button held (0.1 orbit unit a pixel at 160 dpi)
    float x, y;  // yaw and pitch afterwards, degrees, from 0 and 20
  };
  const std::vector<Case> cases = {
      {{20, 0}, 10, 20},                        // x += 2 x 250 x 0.02
      {{-10, 0}, -5, 20},  {{0, -50}, 0, 32},   // y -= -5 x 120 x 0.02
      {{0, 20}, 0, 15.2f}, {{0, -375}, 0, 85},  // would be 110
      {{0, 250}, 0, -30},                       // would be -40
  };
  start_->set_position(Vec3(0, 40, -20));  // high: the ground stops no pitch
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y);
    mouse_down();
    set_field(*camera_, "x", 0.0f);
    set_field(*camera_, "y", 20.0f);
    move_mouse(c.drag);
    frames(1);
    EXPECT_NEAR(float_of(*camera_, "x"), c.x, 1e-3f);
    EXPECT_NEAR(float_of(*camera_, "y"), c.y, 1e-3f);
    if (c.y > 10) {  // clear of the ground, the pose is the orbit's own
      EXPECT_LT(rotation_gap(camera_->node().rotation(), euler(Vec3(c.y, c.x, 0))), 1e-6f);
    }
    mouse_up();
  }
  // Low, a drag down stops where the camera stands its clearance above the ground.
  start_->set_position(Vec3(0, 3, -20));
  mouse_down();
  move_mouse(Vec2(0, 250));
  frames(2);
  EXPECT_GT(float_of(*camera_, "y"), -30);
  EXPECT_GE(camera_->node().position().y, CameraOrv::kGroundClearance - 1e-3f);
  EXPECT_LT(camera_->node().position().y, CameraOrv::kGroundClearance + 0.05f);
  mouse_up();
  // The bare mouse turns nothing, nor does a drag that began on a widget.
  set_field(*camera_, "x", 0.0f);
  set_field(*camera_, "y", 20.0f);
  move_mouse(Vec2(40, 40));
  frames(1);
  EXPECT_EQ(float_of(*camera_, "x"), 0);
  Node* panel = node("Panel", nullptr);
  panel->add<UiCanvas>();
  auto* button = node("Button", panel)->add<UiButton>();
  button->size = Vec2(300, 300);
  mouse_down();
  ASSERT_TRUE(button->held());
  move_mouse(Vec2(40, 40));
  frames(1);
  EXPECT_EQ(float_of(*camera_, "x"), 0);
  EXPECT_EQ(float_of(*camera_, "y"), 20);
  mouse_up();
}

TEST_F(CameraTest, two_fingers_on_empty_screen_pinch_the_zoom_and_one_finger_orbits) {
  camera_->distance = 20;
  input().touch(1, TouchPhase::Began, Vec2(540, 360));
  input().touch(2, TouchPhase::Began, Vec2(740, 360));
  frames(1);
  input().touch(1, TouchPhase::Moved, Vec2(440, 360));
  input().touch(2, TouchPhase::Moved, Vec2(840, 360));
  frames(1);
  EXPECT_NEAR(camera_->distance, 10, 1e-3f);  // fingers twice as far apart: half the distance
  EXPECT_EQ(float_of(*camera_, "x"), 0) << "a pinch does not orbit";
  input().touch(1, TouchPhase::Moved, Vec2(590, 360));
  input().touch(2, TouchPhase::Moved, Vec2(690, 360));
  frames(1);
  EXPECT_NEAR(camera_->distance, 40, 1e-3f);  // a quarter of the span: four times, at the bound
  input().touch(1, TouchPhase::Ended, Vec2(590, 360));
  input().touch(2, TouchPhase::Stationary, Vec2(690, 360));
  frames(1);
  input().touch(2, TouchPhase::Moved, Vec2(710, 360));
  frames(1);
  EXPECT_NEAR(float_of(*camera_, "x"), 10, 1e-3f);  // the finger left: 20 pixels of orbit
  input().touch(2, TouchPhase::Ended, Vec2(710, 360));
  frames(1);
}

TEST_F(CameraTest, a_hanging_load_hidden_behind_the_crane_turns_the_camera_until_it_is_in_sight) {
  crane_on();
  hook_->OnHook();
  frames(2);
  Node* crate = node("Crate", nullptr, line_point_->position() + Vec3(0, -1, 0));
  hook_->nameSupportPaltform = "Crate";
  hook_->nameSupportPaltform_Bool = false;  // connected
  // A wall of the crane between the crate and the camera as it stands now.
  frames(1);
  const Vec3 cam = camera_->node().position();
  const Vec3 mid = crate->position() + (cam - crate->position()) * 0.5f;
  Node* wall = node("Wall", carrier_.root);
  wall->set_position(mid);
  wall->set_rotation(camera_->node().rotation());
  wall->set_local_scale(Vec3(3, 3, 0.2f));
  wall->add<MeshRenderer>()->mesh = MeshShape::Box;
  set_field(*camera_, "levelFound", false);  // the crane's meshes are gathered again
  const float pitch = float_of(*camera_, "y");
  frames(1);
  EXPECT_GT(float_of(*camera_, "y"), pitch) << "turned up";
  // The line from the crate to the camera now passes the wall.
  const Mat4 to_wall = glm::inverse(wall->local_to_world());
  const Vec3 a = Vec3(to_wall * Vec4(crate->position(), 1));
  const Vec3 b = Vec3(to_wall * Vec4(camera_->node().position(), 1));
  bool hits = false;
  for (int i = 0; i <= 100; ++i) {
    const Vec3 p = a + (b - a) * (static_cast<float>(i) / 100);
    hits = hits || (std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 0.5f);
  }
  EXPECT_FALSE(hits);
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
  camera_->distance = 20;
  frames(1);
  input().add_scroll(1);
  frames(1);
  EXPECT_FLOAT_EQ(camera_->distance, 19);
  expect_orbiting(*start_, 20);  // the change shows in the next frame
  frames(1);
  expect_orbiting(*start_, 19);
  EXPECT_FLOAT_EQ(camera_->shown_distance(), 19);
  input().add_scroll(-1);
  frames(1);
  EXPECT_FLOAT_EQ(camera_->distance, 20);
  // It never passes through its target nor runs away.
  for (int i = 0; i < 30; ++i) {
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
    mouse_down();
    move_mouse(Vec2(40, 40));
    frames(1);
    EXPECT_FLOAT_EQ(float_of(*camera_, "x"), yaw);
    key(k, false);
    frames(1);
    EXPECT_TRUE(camera_->ifDownKey_Bool);
    EXPECT_EQ(cursor.image, "");
    EXPECT_EQ(cursor.hotspot, Vec2(0, 0));
    EXPECT_FALSE(cursor.locked);  // letting go does not lock it again
    move_mouse(Vec2(10, 0));
    frames(1);
    EXPECT_NEAR(float_of(*camera_, "x"), yaw + 5, 1e-3f);
    mouse_up();
  }
}

}  // namespace
}  // namespace gw::test
