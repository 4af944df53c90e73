// Play-throughs of the scene "yard" with timelines: the truck and the carrier driving as the
// README's demos show them, the on-screen controls, and the same run twice giving the same state.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/input/timeline.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel.h"
#include "engine/serial/scene_file.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_truck_controller.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

// The yard with a timeline.
class YardRun : public SceneRun {
 public:
  // The empty third argument is the store setup, so no saved values are put in place before the
  // yard starts.
  explicit YardRun(const std::string& timeline, const std::string& origin = "test timeline")
      : SceneRun("yard", timeline, {}, origin) {}
  double now() { return engine_->time().time; }
  bool lit(const char* path) { return get<LightSource>(path).enabled(); }
};

// The full length of the velocity, so sideways and vertical motion count too when it is compared
// with the top speed.
float speed(RigidBody& b) {
  return glm::length(b.velocity());
}

TEST(YardTruck, full_throttle_for_three_seconds_drives_along_z_and_the_readout_is_km_per_hour) {
  YardRun run("0.0 axis Vertical 1\n");
  // The reference is taken once and read again after the run advances, so it shows the current
  // state each time.
  RigidBody& body = run.get<RigidBody>("Truck#RigidBody");
  const Vec3 start = run.node("Truck").position();
  run.until(3.0);
  const Vec3 moved = run.node("Truck").position() - start;
  EXPECT_GT(moved.z, 6.0f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
  EXPECT_GT(body.velocity().z, 4.5f);
  // The cast drops the fraction, as the readout does: 4.9 m/s is 17.64 km/h and shows as 17.
  const int kmh = static_cast<int>(speed(body) * 3.6f);
  EXPECT_EQ(run.get<UiText>("CanvasTruck/Speed#UiText").text, std::to_string(kmh));
  // Without this the text comparison would also pass for a truck standing still, with 0 on both
  // sides.
  EXPECT_GT(kmh, 15);
}

TEST(YardTruck, back_input_from_a_forward_roll_lights_the_brake_lamps_stops_and_reverses) {
  YardRun run("0.0 axis Vertical 1\n3.0 axis Vertical -1\n");
  RigidBody& body = run.get<RigidBody>("Truck#RigidBody");
  // A tenth of a second after the input flips the truck still rolls forward, so the brake lamps
  // must be lit and the reversing lamps not yet.
  run.until(3.1);
  ASSERT_GT(body.velocity().z, 3.0f);
  EXPECT_TRUE(run.lit("Truck/Lamps/BrakeL#LightSource"));
  EXPECT_TRUE(run.lit("Truck/Lamps/BrakeR#LightSource"));
  EXPECT_FALSE(run.lit("Truck/Lamps/ReverseL#LightSource"));
  // Starts above any speed expected here, so the first sample replaces it. Sampling every frame
  // catches the short moment around zero between rolling forward and backward.
  float slowest = 100;
  while (run.now() < 7.0) {
    run.frames(1);
    slowest = std::min(slowest, std::abs(body.velocity().z));
  }
  EXPECT_LT(slowest, 0.2f);  // it came to a stop on the way
  EXPECT_LT(body.velocity().z, -2.0f);
  EXPECT_TRUE(run.lit("Truck/Lamps/ReverseL#LightSource"));
  EXPECT_TRUE(run.lit("Truck/Lamps/ReverseR#LightSource"));
  EXPECT_FALSE(run.lit("Truck/Lamps/BrakeL#LightSource"));
}

TEST(YardTruck, full_right_input_turns_it_to_the_right) {
  YardRun run("0.0 axis Vertical 1\n0.0 axis Horizontal 1\n");
  run.until(3.0);
  const float yaw = run.node("Truck").euler_angles().y;
  EXPECT_GT(yaw, 15.0f);
  // The upper bound rejects a left turn, which would read as a large angle, such as 340 for 20
  // degrees to the left.
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(run.node("Truck").position().x, 1.0f);
}

TEST(YardTruck, the_handbrake_holds_it) {
  YardRun run("0.0 axis Vertical 1\n2.0 axis Vertical 0\n2.0 key down Space\n");
  RigidBody& body = run.get<RigidBody>("Truck#RigidBody");
  run.until(4.0);
  // Taken two seconds after the handbrake goes on, so the stopping distance is left out and only
  // creep over the next three seconds is measured.
  const Vec3 held = run.node("Truck").position();
  run.until(7.0);
  EXPECT_LT(glm::length(run.node("Truck").position() - held), 0.005f);
  EXPECT_LT(speed(body), 0.01f);
  EXPECT_EQ(run.get<UiImage>("CanvasTruck/Brake#UiImage").color,
            (Color{1, 64 / 255.0f, 64 / 255.0f, 245 / 255.0f}));
}

TEST(YardTruck, the_demo_never_exceeds_the_top_speed_after_a_frame_step) {
  YardRun run(timeline_text("truck-demo.txt"), "truck-demo.txt");
  auto& truck = run.get<OrvTruckController>("Truck#OrvTruckController");
  RigidBody& body = run.get<RigidBody>("Truck#RigidBody");
  // Set before the first frame, so the whole demo runs under the lower limit.
  truck.maxMotor = 6;  // low enough for the sport key to reach it
  float fastest = 0;
  while (run.now() < 24) {
    run.frames(1);
    fastest = std::max(fastest, speed(body));
  }
  // The small margin allows for float rounding. The lower bound that follows proves the limit was
  // actually reached; otherwise a slow truck would pass as well.
  EXPECT_LE(fastest, 6.0f + 1e-4f);
  EXPECT_GT(fastest, 5.9f);
  EXPECT_LT(truck.maxminWheelUp, -0.1f);  // the demo raised the body and lowered it part-way
}

TEST(YardCarrier, the_third_axle_steers_opposite_to_the_first_two) {
  YardRun run(timeline_text("carrier-demo.txt"), "carrier-demo.txt");
  run.until(9.0);  // forward and full right
  auto& car = run.get<OrvCompactCar>("Carrier#OrvCompactCar");
  // Stops the test here if the demo no longer steers fully right at 9 s, since the exact angles
  // below hold only for an input of 1.
  ASSERT_EQ(car.m_Horizontal, 1);
  // One wheel from each of the first two axles, on opposite sides, stands for the front group;
  // both wheels of the third are checked.
  EXPECT_EQ(run.get<Wheel>("Carrier/WColL1#Wheel").steer_angle, 25);
  EXPECT_EQ(run.get<Wheel>("Carrier/WColR2#Wheel").steer_angle, 25);
  EXPECT_EQ(run.get<Wheel>("Carrier/WColL3#Wheel").steer_angle, -15);
  EXPECT_EQ(run.get<Wheel>("Carrier/WColR3#Wheel").steer_angle, -15);
  const float yaw = run.node("Carrier").euler_angles().y;
  run.until(10.0);
  EXPECT_GT(run.node("Carrier").euler_angles().y, yaw);  // turning right
  EXPECT_LE(speed(run.get<RigidBody>("Carrier#RigidBody")), car.maxMotor + 1e-4f);
}

TEST(YardCarrier, the_engine_pitch_settles_near_0_9708_at_rest_with_base_0_9) {
  // The truck has the controls when the yard starts, so its controller is switched off as the
  // carrier's is switched on.
  YardRun run("0.0 enable Truck#OrvTruckController off\n0.0 enable Carrier#OrvCompactCar on\n");
  run.until(3.0);
  auto& car = run.get<OrvCompactCar>("Carrier#OrvCompactCar");
  // Checking the base separately shows whether a failure below comes from a changed base or from
  // the pitch calculation.
  EXPECT_EQ(car.pitchSoundCrane, 0.9f);
  EXPECT_NEAR(run.get<SoundSource>("Carrier#SoundSource").pitch, 0.9708f, 1e-4f);
}

TEST(YardControls, the_buttons_drive_as_the_keys_do_and_hand_the_input_over) {
  // Press and release bracket a held control, while click is a single tap. The carrier's button is
  // pressed only half a second after it takes over.
  YardRun run(
      "0.0 button CanvasTruck/Forward press\n"
      "2.0 button CanvasTruck/Forward release\n"
      "2.0 button CanvasTruck/Lights click\n"
      "3.0 button CanvasYard/TakeCarrier click\n"
      "3.5 button CanvasCompact/Forward press\n"
      "5.5 button CanvasCompact/Forward release\n"
      "6.0 button CanvasYard/TakeTruck click\n");
  auto& truck = run.get<OrvTruckController>("Truck#OrvTruckController");
  auto& car = run.get<OrvCompactCar>("Carrier#OrvCompactCar");
  RigidBody& truck_body = run.get<RigidBody>("Truck#RigidBody");
  RigidBody& car_body = run.get<RigidBody>("Carrier#RigidBody");
  run.until(2.0);
  EXPECT_GT(run.node("Truck").position().z, 2.0f);  // held like W
  run.until(2.1);
  EXPECT_TRUE(run.lit("Truck/Lamps/HeadL#LightSource"));  // tapped like L
  run.until(3.1);
  EXPECT_FALSE(truck.enabled());
  EXPECT_FALSE(run.get<UiCanvas>("CanvasTruck#UiCanvas").enabled());
  // Switching off the controller alone would not stop a rolling body; freezing it keeps the truck
  // where it was left.
  EXPECT_EQ(truck_body.constraints(), kFreezeAll);
  EXPECT_TRUE(car.enabled());
  EXPECT_TRUE(run.get<UiCanvas>("CanvasCompact#UiCanvas").enabled());
  // Both positions are read after the handover, so the truck's earlier drive does not count as
  // movement while parked.
  const Vec3 parked = run.node("Truck").position();
  const float car_z = run.node("Carrier").position().z;
  run.until(5.5);
  EXPECT_GT(run.node("Carrier").position().z, car_z + 1.0f);
  EXPECT_LT(glm::length(run.node("Truck").position() - parked), 0.01f);
  run.until(6.1);
  EXPECT_TRUE(truck.enabled());
  EXPECT_FALSE(car.enabled());
  // Taking the truck back must also undo its freeze, or it would have its controller on and still
  // be unable to move.
  EXPECT_EQ(truck_body.constraints(), kFreezeNone);
  EXPECT_EQ(car_body.constraints(), kFreezeAll);
}

TEST(YardRuns, the_same_timeline_twice_gives_the_same_dump) {
  // The sample spans nodes, bodies, controllers, one wheel of each vehicle and the readout, so a
  // difference in physics or in game logic shows up.
  const char* paths[] = {"Truck",
                         "Carrier",
                         "Truck#RigidBody",
                         "Truck#OrvTruckController",
                         "Truck/WheelColBR2#Wheel",
                         "Carrier#RigidBody",
                         "Carrier#OrvCompactCar",
                         "Carrier/WColL3#Wheel",
                         "CanvasTruck/Speed#UiText"};
  for (const char* demo : {"truck-demo.txt", "carrier-demo.txt"}) {
    std::string dumps[2];
    for (std::string& out : dumps) {
      // Each run is destroyed before the next begins, so state left behind by the first would also
      // make the second differ.
      YardRun run(timeline_text(demo), demo);
      run.until(20.0);
      nlohmann::json j;
      for (const char* p : paths) j[p] = run.dump(p);
      out = j.dump();
    }
    // The dumps are compared as text with no tolerance, so even a tiny drift in one number fails.
    EXPECT_EQ(dumps[0], dumps[1]) << demo;
  }
}

}  // namespace
}  // namespace gw::test
