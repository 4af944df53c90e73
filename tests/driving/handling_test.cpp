// The driving levels' truck from "surus" holds the road: at 15, 25 and 40 km/h a quarter turn of
// the on-screen wheel let go, a 0.4 s tap of D then A, and a full press of an arrow button turn
// it without spinning it round. Each case holds the speed with the throttle (as a player does),
// makes its steering move and then drives on straight for three seconds; the heading, the yaw
// rate and the slip angle (between the heading and the direction of travel) are recorded every
// frame. GW_HANDLING_DUMP=1 prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "game/missions/drive_controller.h"
#include "game/missions/driving_controls.h"
#include "game/missions/input_system.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kDeg = 57.2957795f;
constexpr float kRearAxle = 1.35f;  // metres behind the body's origin (its centre of mass)

enum class Move { WheelQuarterTurn, TapDThenA, ArrowHeld };

const char* move_name(Move m) {
  switch (m) {
    case Move::WheelQuarterTurn:
      return "wheel quarter turn";
    case Move::TapDThenA:
      return "tap D then A";
    case Move::ArrowHeld:
      return "arrow held";
  }
  return "";
}

struct Trace {
  float turned = 0;     // heading change from the start of the move to the end, degrees
  float most_yaw = 0;   // largest yaw rate, degrees per second
  float most_slip = 0;  // largest slip angle, degrees
  float end_yaw = 0;    // yaw rate at the end, degrees per second
  float start_kmh = 0;  // speed when the move began
};

float heading_of(const Node& n) {
  const Vec3 f = n.forward();
  return std::atan2(f.x, f.z) * kDeg;
}

float unwrap(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

Trace drive(Move move, float kmh) {
  const int type = move == Move::WheelQuarterTurn ? 0 : 1;
  SceneRun run("surus", "", [type](SaveStore& store) {
    store.set("ControlType", type);
    store.set("ControlsSeen surus", 1);
  });
  Engine& e = run.engine();
  for (int i = 0; i < 3; ++i) e.frame(kDt);
  auto& truck = component_at<DriveController>(e, "Truck#DriveController");
  auto& in = component_at<InputSystem>(e, "Truck#InputSystem");
  RigidBody& body = *truck.node().get<RigidBody>();
  Input& input = e.input();
  const Key w = keys::named("W"), d = keys::named("D"), a = keys::named("A");
  const bool keyboard = move == Move::TapDThenA;
  if (keyboard) in.controllType = InputType::Keyboard;
  auto cruise = [&] {  // the throttle held while below the speed, as a player keeps it
    const bool gas = truck.currentSpeed / 0.621371f < kmh;
    if (keyboard) {
      input.set_key(w, gas);
    } else if (gas) {
      in.Throttle();
    } else {
      in.ThrottleRelease();
    }
  };
  // Up to speed.
  int guard = 0;
  while (truck.currentSpeed / 0.621371f < kmh && guard++ < 60 * 20) {
    cruise();
    e.frame(kDt);
  }
  for (int i = 0; i < 30; ++i) {
    cruise();
    e.frame(kDt);
  }
  Trace t;
  t.start_kmh = truck.currentSpeed / 0.621371f;
  const float heading0 = heading_of(truck.node());
  const bool dump = std::getenv("GW_HANDLING_DUMP") != nullptr;
  auto& wheel = component_at<SteeringWheelControl>(
      e, "Canvas/Controls/WheelGroup/Wheel#SteeringWheelControl");
  const int frames = 60 * 5;
  for (int f = 0; f < frames; ++f) {
    const float time = static_cast<float>(f) * kDt;
    cruise();
    switch (move) {
      case Move::WheelQuarterTurn: {
        // A finger on the rim turns it a quarter to the right in 0.25 s, then lets go.
        const float turn = std::min(time / 0.25f, 1.0f) * 1.5707963f;
        const Vec2 at = 120.0f * Vec2(std::sin(turn), std::cos(turn));
        if (f == 0)
          wheel.begin_drag(at);
        else if (f <= 15)
          wheel.drag_to(at);
        else if (f == 16)
          wheel.end_drag();
        break;
      }
      case Move::TapDThenA:
        input.set_key(d, time < 0.4f);
        input.set_key(a, time >= 0.4f && time < 0.8f);
        break;
      case Move::ArrowHeld:
        if (time < 1.0f)
          in.Steer(true);
        else if (time < 1.0f + kDt)
          in.SteerRelease();
        break;
    }
    e.frame(kDt);
    // The slip of the rear axle, where a tail that breaks away shows first.
    const Vec3 spin = body.angular_velocity();
    const Vec3 v = body.velocity() + glm::cross(spin, -kRearAxle * truck.node().forward());
    const float yaw = spin.y * kDeg;
    float slip = 0;
    if (glm::length(Vec3(v.x, 0, v.z)) > 1.0f)
      slip = std::abs(unwrap(std::atan2(v.x, v.z) * kDeg - heading_of(truck.node())));
    t.most_yaw = std::max(t.most_yaw, std::abs(yaw));
    t.most_slip = std::max(t.most_slip, slip);
    t.end_yaw = yaw;
    if (dump && f % 6 == 0)
      std::printf("%s %.0f km/h t=%.2f heading=%.1f yaw=%.1f slip=%.1f steer=%.2f kmh=%.1f\n",
                  move_name(move), kmh, time, unwrap(heading_of(truck.node()) - heading0), yaw,
                  slip, truck.steerInput, truck.currentSpeed / 0.621371f);
  }
  t.turned = unwrap(heading_of(truck.node()) - heading0);
  return t;
}

TEST(Handling, the_truck_turns_without_spinning_at_15_25_and_40_kmh) {
  for (Move move : {Move::WheelQuarterTurn, Move::TapDThenA, Move::ArrowHeld}) {
    for (float kmh : {15.0f, 25.0f, 40.0f}) {
      const Trace t = drive(move, kmh);
      const std::string what = std::string(move_name(move)) + " at " + std::to_string(kmh);
      if (std::getenv("GW_HANDLING_DUMP"))
        std::printf(
            "== %s: from %.1f km/h turned %.1f, yaw at most %.1f deg/s, slip at most %.1f, "
            "yaw at the end %.1f\n",
            what.c_str(), t.start_kmh, t.turned, t.most_yaw, t.most_slip, t.end_yaw);
      EXPECT_GE(t.start_kmh, kmh - 1) << what;
      EXPECT_LT(t.most_slip, 12) << what << ": the tail broke away";
      EXPECT_LT(std::abs(t.end_yaw), 3) << what << ": still turning after the wheel was let go";
      EXPECT_LT(std::abs(t.turned), 120) << what << ": spun round";
      if (move == Move::TapDThenA) {
        EXPECT_LT(std::abs(t.turned), 30) << what << ": a tap each way is a lane change";
      } else {
        EXPECT_GT(t.turned, 5) << what << ": the steering turned the truck to the right";
      }
    }
  }
}

}  // namespace
}  // namespace gw::test
