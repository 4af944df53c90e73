// The scene "backhoe" played with its demo timeline: each motion ends where the scene's settings
// say, on an end position or a range bound, or short of a bound where a step is refused.
#include <cmath>
#include <memory>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "game/machines/front_arrow.h"
#include "game/machines/rear_arron.h"
#include "tests/backhoe/backhoe_rig.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class BackhoeDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    rear = dynamic_cast<RearArron*>(find_component_path(run.engine(), "Backhoe#RearArron"));
    front =
        dynamic_cast<FrontArrow*>(find_component_path(run.engine(), "Backhoe/Loader#FrontArrow"));
    ASSERT_NE(rear, nullptr);
    ASSERT_NE(front, nullptr);
  }
  // An event due at T is applied at the start of the frame that reaches T, so a check of the
  // state before it stops a little short.
  void run_to(double seconds) { run.until(seconds); }
  Vec3 local(const char* path) { return run.node(path).local_position(); }
  float angle(int section) {
    return state(*rear, "myRotation_Arrow" + std::to_string(section)).at(section == 1 ? 1 : 0);
  }

  SceneRun run{"backhoe", timeline_text("backhoe-demo.txt"), {}, "backhoe-demo.txt"};
  RearArron* rear = nullptr;
  FrontArrow* front = nullptr;
};

TEST_F(BackhoeDemo, EveryMotionEndsOnItsEndBoundOrShortOfARefusedStep) {
  run_to(5.18);  // boom held down past its bound
  EXPECT_EQ(local("Backhoe/RearLegL"), rear->rearPos_L);
  EXPECT_EQ(local("Backhoe/RearLegR"), rear->rearPos_R);
  EXPECT_EQ(angle(2), rear->minValue_Arrow2);
  run_to(10.08);  // bucket curled past its bound
  EXPECT_EQ(angle(4), rear->minValue_Arrow4);

  run_to(17.5);
  EXPECT_EQ(local("Backhoe/Carriage"), rear->rearPos_Arrow);
  EXPECT_EQ(local("Backhoe/Carriage/SwingPost/Boom/Dipper/Extension"), rear->forwardPos_Arrow5);
  // Inside the joystick's dead zone nothing moves.
  run_to(17.98);
  EXPECT_EQ(state_x(*front, "armRot"), 0);

  // Raised until the next step would pass the bound; plate and linkage turned back as far.
  run_to(20.48);
  const float step = front->armSpeed / 60;
  const float arm = state_x(*front, "armRot");
  EXPECT_GT(arm, front->minArmAngle);
  EXPECT_LT(arm - front->minArmAngle, step);
  EXPECT_NEAR(state_x(*front, "plateRot"), -arm, 1e-3f);
  EXPECT_NEAR(state_x(*front, "DetRot"), 20 - arm, 1e-3f);
  // Tipped until its next step is refused.
  run_to(21.48);
  const float plate = state_x(*front, "plateRot");
  EXPECT_LE(plate, front->maxPlateAngle);
  EXPECT_LT(front->maxPlateAngle - plate, front->plateSpeed / 60);

  run_to(27.0);
  EXPECT_EQ(local("Backhoe/FrontLegL"), Vec3(-1.25f, 0.48f, 2.0f));
  EXPECT_EQ(local("Backhoe/AccessLift"), Vec3(1.25f, 0.25f, 0.45f));
  // The left door eased open.
  const Component* cab = find_component_path(run.engine(), "Backhoe/Cab#Cabin");
  ASSERT_NE(cab, nullptr);
  EXPECT_EQ(state(*cab, "a"), false);
  EXPECT_NEAR(run.engine().find_path("Backhoe/Cab/DoorLeft")->local_euler_angles().y, 75, 0.01f);
}

}  // namespace
}  // namespace gw::test
