// Checkpoints one at a time with the guide light following, the checkpoint trigger, trailer-camera
// zones and the walkers.
#include "game/missions/checkpoints.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

// Handlers can be called directly with player_collider(), which tests their decision without
// driving. One test below drives through the boxes for real.
class CheckpointTest : public DriveTest {
 protected:
  // A player truck with its guide light, a course of `n` checkpoints 20 m apart along +Z, each a
  // trigger box, and the camera switcher.
  void build(int n, int current = 0) {
    ground();
    r_ = make_drive_truck(Vec3(0, 0.2f, 0));
    arrow_ = node("Arrow", r_.root, Vec3(0, 3, 0));
    guide_ = r_.root->add<GuideLight>();
    guide_->arrow = arrow_;
    Node* course = node("Course", nullptr);
    for (int i = 0; i < n; ++i) {
      Node* cp =
          node("CP" + std::to_string(i), course, Vec3(0, 0, 20.0f * static_cast<float>(i + 1)));
      auto* box = cp->add<BoxCollider>();
      box->size = Vec3(9, 4, 2);
      box->is_trigger = true;
      cp->add<CheckpointTrigger>();
      cps_.push_back(cp);
    }
    // The fields are filled in before any frame runs, so the manager's start already sees the full
    // list and the chosen index.
    manager_ = course->add<CheckpointManager>();
    manager_->currentCheckpoint = current;
    for (Node* cp : cps_) manager_->checkpoints.push_back(cp);
  }
  std::vector<bool> shown() const {
    std::vector<bool> v;
    for (Node* cp : cps_) v.push_back(cp->active_self());
    return v;
  }
  // The collider is on the child node Body while the Player tag is on the truck's root, so a
  // handler has to look beyond the collider's own node. Run a frame after build() before passing
  // it on.
  Collider& player_collider() { return *r_.root->find("Body")->get<Collider>(); }

  DriveRig r_;
  Node* arrow_ = nullptr;
  GuideLight* guide_ = nullptr;
  CheckpointManager* manager_ = nullptr;
  std::vector<Node*> cps_;
};

TEST_F(CheckpointTest, the_start_shows_only_the_current_checkpoint_and_guides_toward_it) {
  // Starting at 1 shows that the set index is honoured: checkpoint 0 has to be hidden as well as
  // checkpoint 2.
  build(3, 1);
  engine_->frame(1.0f / 60);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(guide_->isActive);
  EXPECT_EQ(guide_->tTarget.get(), cps_[1]);
  frames(1);
  EXPECT_TRUE(arrow_->active_self());
  // The arrow points at the checkpoint, level.
  const Vec3 to = cps_[1]->position() - arrow_->position();
  // The arrow hangs about 3 m above the checkpoint's origin, so the raw direction slopes down;
  // dropping y leaves only the heading. A dot product within 1e-4 of 1 allows less than one degree
  // of error.
  const Vec3 flat = glm::normalize(Vec3(to.x, 0, to.z));
  EXPECT_NEAR(glm::dot(arrow_->forward(), flat), 1, 1e-4f);
}

TEST_F(CheckpointTest, next_checkpoint_shows_the_following_one_then_none_and_the_guide_stays) {
  build(3);
  frames(1);
  const std::vector<std::vector<bool>> after = {
      {false, true, false}, {false, false, true}, {false, false, false}};
  // Index of the guide's target after each call. The third call finishes the course and has no
  // next checkpoint, so the target stays at 2.
  const int targets[] = {1, 2, 2};
  for (int i = 0; i < 3; ++i) {
    manager_->NextCheckpoint();
    EXPECT_EQ(manager_->currentCheckpoint, i + 1);
    EXPECT_EQ(shown(), after[static_cast<std::size_t>(i)]) << "call " << i + 1;
    EXPECT_EQ(guide_->tTarget.get(), cps_[static_cast<std::size_t>(targets[i])]) << i + 1;
  }
  EXPECT_TRUE(manager_->finished());
  frames(1);
  EXPECT_FALSE(arrow_->active_self());  // nothing left to point at
  manager_->NextCheckpoint();           // past the end: nothing shown, nothing read past it
  // The counter is not clamped to the three checkpoints: it goes to 3, then 4, so it needs a range
  // check before it is used as an index.
  EXPECT_EQ(manager_->currentCheckpoint, 4);
  EXPECT_EQ(guide_->tTarget.get(), cps_[2]);
}

TEST_F(CheckpointTest, only_the_player_at_the_current_checkpoint_advances_the_course_once) {
  build(3);
  frames(1);
  // A body of another tag changes nothing.
  Node* other = node("Other", nullptr, Vec3(30, 1, 0));
  auto* other_box = other->add<BoxCollider>();
  frames(1);
  cps_[0]->get<CheckpointTrigger>()->on_trigger_enter(*other_box);
  EXPECT_EQ(manager_->currentCheckpoint, 0);
  // A checkpoint that is not the current one, shown by something else, does not skip ahead.
  cps_[2]->set_active(true);
  cps_[2]->get<CheckpointTrigger>()->on_trigger_enter(player_collider());
  EXPECT_EQ(manager_->currentCheckpoint, 0);
  // The current one: once.
  CheckpointTrigger* first = cps_[0]->get<CheckpointTrigger>();
  first->on_trigger_enter(player_collider());
  EXPECT_EQ(manager_->currentCheckpoint, 1);
  EXPECT_FALSE(cps_[0]->active_self());
  // A repeated enter at the same gate must not count: a second advance would make the index 2 and
  // skip checkpoint 1.
  first->on_trigger_enter(player_collider());
  EXPECT_EQ(manager_->currentCheckpoint, 1);
}

TEST_F(CheckpointTest, driving_through_the_gates_reaches_them_one_at_a_time) {
  build(3);
  frames(2);
  int last = 0;
  for (int i = 0; i < 600 && !manager_->finished(); ++i) {
    r_.drive->throttleInput = 1;
    frames(1);
    EXPECT_LE(manager_->currentCheckpoint - last, 1);
    last = manager_->currentCheckpoint;
    // After the last gate `last` is 3, one past the end of cps_.
    if (!manager_->finished()) {
      EXPECT_EQ(guide_->tTarget.get(), cps_[static_cast<std::size_t>(last)]);
    }
  }
  EXPECT_TRUE(manager_->finished());
}

class TrailerZoneTest : public CheckpointTest {
 protected:
  void SetUp() override {
    build(1);
    switcher_ = r_.root->add<CameraSwitcher>();
    for (int i = 0; i < 4; ++i)
      switcher_->cameras.push_back(node("Cam" + std::to_string(i), nullptr));
    // Cameras 0 to 2 form the driver's cycle. Camera 3 is left for the zone, so NextCam does not
    // reach it.
    switcher_->drivingCameras = 3;
    // Off to the side of the course, so the tests decide when the enter and exit handlers run.
    Node* zone = node("Zone", nullptr, Vec3(-20, 0, 0));
    auto* box = zone->add<BoxCollider>();
    box->is_trigger = true;
    help_ = node("HelpArrow", nullptr);
    group_ = node("Marks", nullptr);
    trailer_ = zone->add<TrailerCamera>();
    trailer_->cameraIndex = 3;
    trailer_->helpArrow = help_;
    trailer_->checkPoints = group_;
    frames(2);  // the truck's collider is part of its body once in the world
  }
  int active() const { return switcher_->activeCamera; }
  CameraSwitcher* switcher_ = nullptr;
  TrailerCamera* trailer_ = nullptr;
  Node *help_ = nullptr, *group_ = nullptr;
};

TEST_F(TrailerZoneTest,
       the_zone_holds_its_camera_while_the_player_is_inside_and_gives_camera_0_back) {
  EXPECT_FALSE(group_->active_self());
  // Moving to camera 2 first tells a return to camera 0 apart from a return to the previous
  // camera.
  switcher_->NextCam();
  switcher_->NextCam();
  ASSERT_EQ(active(), 2);
  trailer_->on_trigger_enter(player_collider());
  EXPECT_EQ(active(), 3);
  EXPECT_TRUE(switcher_->cameras[3]->active_self());
  EXPECT_FALSE(switcher_->cameras[2]->active_self());
  EXPECT_FALSE(switcher_->canChangeCamera);
  EXPECT_TRUE(group_->active_self());
  switcher_->NextCam();  // refused while held
  EXPECT_EQ(active(), 3);
  frames(1);
  EXPECT_EQ(engine_->find_path("HelpArrow"), nullptr);
  trailer_->on_trigger_exit(player_collider());
  EXPECT_EQ(active(), 0);  // camera 0, whatever was active before
  EXPECT_TRUE(switcher_->canChangeCamera);
  switcher_->NextCam();
  EXPECT_EQ(active(), 1);
  // A second entry reveals the group again and finds the arrow gone.
  group_->set_active(false);
  trailer_->on_trigger_enter(player_collider());
  EXPECT_TRUE(group_->active_self());
  EXPECT_EQ(active(), 3);
  frames(1);
}

TEST_F(TrailerZoneTest, bodies_of_other_tags_change_nothing) {
  Node* other = node("Other", nullptr, Vec3(30, 1, 0));
  auto* box = other->add<BoxCollider>();
  frames(1);
  trailer_->on_trigger_enter(*box);
  EXPECT_EQ(active(), 0);
  EXPECT_TRUE(switcher_->canChangeCamera);
  EXPECT_FALSE(group_->active_self());
  EXPECT_NE(engine_->find_path("HelpArrow"), nullptr);
  // Camera 1 is chosen first because an exit that wrongly acted would select camera 0, which could
  // not be noticed from camera 0.
  switcher_->NextCam();
  trailer_->on_trigger_exit(*box);
  EXPECT_EQ(active(), 1);
}

TEST_F(TrailerZoneTest, next_cam_steps_through_the_driving_cameras_only) {
  // With three driving cameras the step after 2 wraps to 0, although the list holds a fourth.
  const int expect[] = {1, 2, 0, 1};
  for (int want : expect) {
    switcher_->NextCam();
    EXPECT_EQ(active(), want);
  }
  switcher_->ActivateCam(9);  // no such camera: nothing changes
  EXPECT_EQ(active(), 1);
}

TEST_F(DriveTest, walkers_cover_their_speed_along_their_own_forward_axis_at_any_frame_rate) {
  struct Case {
    int fps;
    bool woman;
    float speed;
  };
  const Case cases[] = {{30, false, 0.8f}, {60, false, 0.8f}, {30, true, 1.0f}, {60, true, 1.0f}};
  for (const Case& c : cases) {
    Node* n = node("Walker", nullptr, Vec3(1, 0, 2));
    n->set_rotation(euler(Vec3(0, 90, 0)));  // forward is +X
    if (c.woman)
      n->add<gitsene>();
    else
      n->add<adamgit>();
    engine_->frame(1.0 / c.fps);  // starts
    const Vec3 from = n->position();
    // Two seconds at either rate: 60 frames at 30 fps, 120 at 60 fps. At speed 0.8 both must cover
    // 1.6 m, so a fixed distance per frame would fail.
    for (int i = 0; i < 2 * c.fps; ++i) engine_->frame(1.0 / c.fps);
    EXPECT_NEAR(n->position().x - from.x, 2 * c.speed, 1e-4f) << c.fps << " fps";
    EXPECT_NEAR(n->position().z, 2, 1e-4f);
    engine_->destroy_now(*n);
  }
}

}  // namespace
}  // namespace gw::test
