// The site camera on "insaat" while level 1 is played: a random walk of mouse moves, drags on
// empty screen and wheel turns never takes it below the ground, and while the crate hangs from
// the hook both stay inside its view; the first view holds the crane and the level's zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/camera_orv.h"
#include "game/crane_site/menu_scene_sym.h"
#include "game/crane_site/orv_compact_hook.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class SiteCameraRun : public SceneRun {
 public:
  SiteCameraRun() : SceneRun("insaat", timeline_text("site-level-1.txt"), {}, "site-level-1.txt") {}
  std::string failure() const { return player_->failed(); }
};

// True when `p` lies inside the camera's view (clip x and y within -1..1, in front of it).
bool in_view(const Camera& cam, Vec3 p) {
  const Vec4 clip = cam.projection() * cam.world_to_camera() * Vec4(p, 1);
  return clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
}

TEST(SiteCamera, a_random_walk_of_drags_and_wheel_turns_keeps_it_above_ground_and_the_load_seen) {
  SiteCameraRun run;
  Engine& e = run.engine();
  Input& in = e.input();
  const Camera& cam = run.get<Camera>("Main Camera#Camera");
  const Node& camera = cam.node();
  OrvCompactHook& hook = run.get<OrvCompactHook>("Carrier/Hook#OrvCompactHook");
  std::mt19937 random(24);
  std::uniform_real_distribution<float> speed(-25, 25), unit(0, 1);
  // The pointer goes down only on the middle of the screen, where no control is; it drags in one
  // direction for a while, and lets go and comes back to the middle at the edge of that area.
  const Vec2 low(460, 300), high(820, 470);
  const Vec2 middle = (low + high) * 0.5f;
  Vec2 pointer = middle, velocity(0, 0);
  bool down = false;
  in.set_mouse_position(pointer);
  int hanging_frames = 0, first_view_checked = 0, free_frames = 0;
  const Node& zone = *e.find_path("Levels/Level1/Zone");
  const Node* crate = nullptr;
  for (const Node* c : zone.parent()->children())
    if (!crate && (c->tag() == "Cargo" || c->tag() == "kargo2")) crate = c;
  ASSERT_NE(crate, nullptr);
  float lowest_pitch = 90, highest_pitch = -90;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    const float roll = unit(random);
    if (roll < 0.03f) velocity = Vec2(speed(random), speed(random));
    if (roll > 0.97f) in.add_scroll(unit(random) < 0.5f ? 1.0f : -1.0f);
    const Vec2 next = pointer + velocity;
    if (!down) {
      down = true;  // pressed where it stands
    } else if (next.x < low.x || next.y < low.y || next.x > high.x || next.y > high.y) {
      down = false;  // let go at the edge, back to the middle without a button
      pointer = middle;
    } else {
      pointer = next;
    }
    in.set_mouse_button(0, down);
    in.set_mouse_position(pointer);
    e.frame(1.0 / 60);
    ASSERT_EQ(run.failure(), "");
    const Vec3 at = camera.position();
    const float pitch = dump_component(run.get<CameraOrv>("Main Camera#CameraOrv")).at("y");
    lowest_pitch = std::min(lowest_pitch, pitch);
    highest_pitch = std::max(highest_pitch, pitch);
    ASSERT_GE(at.y, CameraOrv::kGroundClearance - 1e-3f) << "frame " << frame;
    if (frame == 2) {
      // Before a vehicle is taken: the crane and the level's zone in view.
      EXPECT_TRUE(in_view(cam, e.find_path("Carrier")->position()));
      EXPECT_TRUE(in_view(cam, e.find_path("Levels/Level1/Zone")->position()));
      ++first_view_checked;
    }
    // Taken, the hook empty: the zone and the crate still to be lifted stay in view.
    const bool crate_free = glm::distance(crate->position(), zone.position()) > 2.5f;
    if (frame > 45 && !hook.hanging_load() && crate_free) {
      ++free_frames;
      ASSERT_TRUE(in_view(cam, crate->position())) << "frame " << frame;
      ASSERT_TRUE(in_view(cam, zone.position())) << "frame " << frame;
    }
    if (Node* load = hook.hanging_load()) {
      ++hanging_frames;
      ASSERT_TRUE(in_view(cam, load->position()))
          << "frame " << frame << " cam " << at.x << " " << at.y << " " << at.z << " load "
          << load->position().x << " " << load->position().y << " " << load->position().z
          << " pitch " << pitch << " shown "
          << run.get<CameraOrv>("Main Camera#CameraOrv").shown_distance();
      ASSERT_TRUE(in_view(cam, hook.node().position())) << "frame " << frame;
    }
  }
  EXPECT_EQ(first_view_checked, 1);
  EXPECT_LT(lowest_pitch, 0) << "the walk went below the horizon, down to the ground";
  EXPECT_EQ(highest_pitch, 85) << "and the highest";
  EXPECT_GT(hanging_frames, 60 * 5) << "the crate hung for the whole carry";
  EXPECT_GT(free_frames, 60 * 10) << "the crane was worked before the crate hung";
}

// A site with no timeline: the crane taken from code.
TEST(SiteCamera, once_the_crane_is_taken_the_zone_and_the_free_load_nearest_stay_in_view) {
  SceneRun run("insaat");
  Engine& e = run.engine();
  const Camera& cam = run.get<Camera>("Main Camera#Camera");
  Node& zone = *e.find_path("Levels/Level1/Zone");
  Node* crate = nullptr;
  for (Node* c : zone.parent()->children())
    if (!crate && (c->tag() == "Cargo" || c->tag() == "kargo2")) crate = c;
  ASSERT_NE(crate, nullptr);
  e.frame(1.0 / 60);
  run.get<MenuSceneSym>("SiteMenu#MenuSceneSym").OnClick_Crane_Compact();
  // Zoomed right in, and the crate set down in the far corner of the site, off the first view.
  for (int i = 0; i < 8; ++i) {
    e.input().add_scroll(1);
    e.frame(1.0 / 60);
  }
  if (auto* body = crate->get<RigidBody>()) body->set_kinematic(true);
  crate->set_position(Vec3(14, 0.5f, 28));
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  EXPECT_TRUE(in_view(cam, crate->position()));
  EXPECT_TRUE(in_view(cam, zone.position()));
  EXPECT_TRUE(in_view(cam, e.find_path("Carrier")->position()));
}

}  // namespace
}  // namespace gw::test
