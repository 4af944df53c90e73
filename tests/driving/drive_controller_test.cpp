// The driving truck's controller: drive torque per gear, speed-sensitive steering, the four brake
// cases and their lamps, the beeper, the drag above the top speed, the gearbox, the revolutions,
// the wheel and steering-wheel models, and the scene-file checks of wheels and gears.
#include <limits>

#include "engine/serial/scene_file.h"
#include "tests/driving/driving_fixture.h"

namespace gw::test {
namespace {

// Tests of a single decision set the inputs and call VehicleEngine() directly, so no physics step
// changes speed or direction in between. Tests of motion use roll(), which runs whole frames.
class DriveControllerTest : public DriveTest {
 protected:
  void SetUp() override {
    ground();
    r_ = make_drive_truck(Vec3(0, 0.2f, 0));
    frames(60);  // settle on the springs
  }
  // Full throttle for `seconds`, then the input stays where it was.
  void roll(float throttle, float seconds) {
    // The frame count is cut to a whole number: roll(1, 2) runs 120 frames and roll(-1, 1.0f / 60)
    // exactly one.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      r_.drive->throttleInput = throttle;
      frames(1);
    }
  }
  // A sum over both lamps: 2 means both are at full intensity 1, and 0 means both are off.
  float brake_lamps() const { return r_.brake_l->intensity + r_.brake_r->intensity; }
  float reverse_lamps() const { return r_.reverse_l->intensity + r_.reverse_r->intensity; }
  DriveRig r_;
};

TEST_F(DriveControllerTest, the_brake_case_follows_the_throttle_and_the_direction_of_travel) {
  struct Case {
    float throttle;
    bool reversing;
    float front, rear;  // brake torque, N m
    float lamps;        // brake lamp intensity
  };
  // Input up to 0.07 either way counts as coasting, with 280 on every wheel; 0.08 already releases
  // the brakes. Input against the direction of travel brakes in proportion: -0.5 while going
  // forward gives 0.5 x 1400 = 700 in front and half of that, 350, at the rear. Input along the
  // direction of travel gives no brake.
  const Case cases[] = {
      {0.05f, false, 280, 280, 0}, {0.07f, false, 280, 280, 0}, {-0.07f, false, 280, 280, 0},
      {0, true, 280, 280, 0},      {0.08f, false, 0, 0, 0},     {1, false, 0, 0, 0},
      {-0.5f, false, 700, 350, 1}, {-1, false, 1400, 700, 1},   {0.5f, true, 700, 350, 1},
      {-1, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    r_.drive->throttleInput = c.throttle;
    // Set by hand because the truck stands still; VehicleEngine() takes the flag as it finds it,
    // whereas whole frames set it from the motion.
    r_.drive->reversing = c.reversing;
    r_.drive->VehicleEngine();
    EXPECT_EQ(r_.brake(0), c.front) << c.throttle << (c.reversing ? " reversing" : "");
    EXPECT_EQ(r_.brake(1), c.front) << c.throttle;
    EXPECT_EQ(r_.brake(2), c.rear) << c.throttle;
    EXPECT_EQ(r_.brake(3), c.rear) << c.throttle;
    EXPECT_EQ(r_.brake_l->intensity, c.lamps) << c.throttle;
    EXPECT_EQ(r_.brake_r->intensity, c.lamps) << c.throttle;
    // Rolling backward is not enough for the reversing lamps; the driver must also be asking for
    // reverse. The row with input 0 while reversing leaves them dark.
    const float reverse = c.reversing && c.throttle < 0 ? 1.0f : 0.0f;
    EXPECT_EQ(r_.reverse_l->intensity, reverse) << c.throttle;
    EXPECT_EQ(r_.reverse_r->intensity, reverse) << c.throttle;
  }
}

TEST_F(DriveControllerTest, back_input_brakes_a_forward_roll_then_drives_backward_with_its_lamps) {
  roll(1, 2);
  ASSERT_GT(r_.body->velocity().z, 3.0f);
  ASSERT_FALSE(r_.drive->reversing);
  // A single frame, so the truck is still rolling forward when the brakes are read.
  roll(-1, 1.0f / 60);
  // Against the motion: the front wheels take the full brake, the rear ones half of it.
  EXPECT_EQ(r_.brake(0), 1400);
  EXPECT_EQ(r_.brake(1), 1400);
  EXPECT_EQ(r_.brake(2), 700);
  EXPECT_EQ(r_.brake(3), 700);
  EXPECT_EQ(brake_lamps(), 2);
  EXPECT_EQ(reverse_lamps(), 0);
  // The rear torque follows the input, clamped to half the engine power backward.
  EXPECT_EQ(r_.motor(2), -700);
  EXPECT_EQ(r_.motor(3), -700);
  EXPECT_EQ(r_.motor(0), 0);
  EXPECT_FALSE(r_.beeper->playing());
  // It stops and rolls backward under the same input: no brakes, reversing lamps, the beeper.
  for (int i = 0; i < 600 && !r_.drive->reversing; ++i) roll(-1, 1.0f / 60);
  ASSERT_TRUE(r_.drive->reversing);
  roll(-1, 0.5f);
  EXPECT_LT(r_.body->velocity().z, -0.3f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r_.brake(i), 0) << i;
  EXPECT_EQ(brake_lamps(), 0);
  EXPECT_EQ(reverse_lamps(), 2);
  EXPECT_TRUE(r_.beeper->playing());
  EXPECT_EQ(r_.drive->currentGear, 0);
  // Forward input while rolling backward brakes again; the lamps turn back to brake lamps.
  roll(1, 1.0f / 60);
  EXPECT_EQ(r_.brake(0), 1400);
  EXPECT_EQ(r_.brake(2), 700);
  EXPECT_EQ(brake_lamps(), 2);
  EXPECT_EQ(reverse_lamps(), 0);
  EXPECT_FALSE(r_.beeper->playing());
}

TEST_F(DriveControllerTest, the_handbrake_holds_the_rear_wheels_and_leaves_the_front_as_they_were) {
  // These two steps put a known 280 on the front wheels. The full throttle set afterwards would
  // normally release them to 0, so finding 280 again proves that the handbrake case does not write
  // to them.
  r_.drive->throttleInput = 1;
  r_.drive->VehicleEngine();  // no brakes at all
  r_.drive->throttleInput = 0;
  r_.drive->VehicleEngine();  // coasting: 280 on every wheel
  r_.drive->handBrake = true;
  r_.drive->throttleInput = 1;
  // Different from the 1400 of the other tests, so the rear values must come from this field, in
  // full and not scaled by the input.
  r_.drive->brakePower = 2000;
  r_.drive->VehicleEngine();
  EXPECT_EQ(r_.brake(2), 2000);
  EXPECT_EQ(r_.brake(3), 2000);
  EXPECT_EQ(r_.brake(0), 280);  // untouched by the handbrake case
  EXPECT_EQ(r_.brake(1), 280);
  EXPECT_EQ(brake_lamps(), 2);
}

TEST_F(DriveControllerTest, steering_shrinks_above_10_mph_and_never_turns_nan) {
  struct Case {
    float max_steer, speed_mph, input, angle;
    float limit_speed = 10;  // steerLimitSpeed
  };
  // The angle is input x maxSteer, cut to at most maxSteer x limit / speed in size once the speed
  // is above the limit. It is a cap and not a scale: at 15 mph the cap is 43 x 10 / 15 = 28.7, so
  // half input keeps its 21.5; at 40 mph the cap is 10.75 and cuts it. The rows with maxSteer 0 or
  // speed 0 are where a ratio could become 0 / 0, and a NaN fails the comparison.
  const Case cases[] = {
      {43, 0, 1, 43},
      {43, 5, 1, 43},
      {43, 10, 1, 43},
      {43, 20, 1, 21.5f},
      {43, 20, -1, -21.5f},
      {43, 40, 0.5f, 10.75f},
      {43, 15, 0.5f, 21.5f},
      {0, 0, 1, 0},
      {0, 30, 1, 0},
      {-43, 20, 1, -21.5f},
      // A vehicle tuned to start limiting at 8 mph.
      {40, 8, 1, 40, 8},
      {40, 16, 1, 20, 8},
      {40, 20, -1, -16, 8},
      {40, 6, 0.5f, 20, 8},
  };
  for (const Case& c : cases) {
    r_.drive->steerLimitSpeed = c.limit_speed;
    r_.drive->maxSteer = c.max_steer;
    r_.drive->currentSpeed = c.speed_mph;
    r_.drive->steerInput = c.input;
    r_.drive->VehicleEngine();
    for (int i = 0; i < 2; ++i)
      EXPECT_FLOAT_EQ(r_.steer(i), c.angle)
          << "maxSteer " << c.max_steer << " at " << c.speed_mph << " mph (limit from "
          << c.limit_speed << "), wheel " << i;
    EXPECT_EQ(r_.steer(2), 0);
  }
}

TEST_F(DriveControllerTest, drag_rises_at_the_top_speed) {
  // The step is sharp and includes the top speed itself: 73.9 mph still has the low drag, 74 has
  // the high one.
  const std::pair<float, float> cases[] = {{0, 0.1f}, {73.9f, 0.1f}, {74, 0.3f}, {90, 0.3f}};
  for (auto [speed, drag] : cases) {
    r_.drive->currentSpeed = speed;
    r_.drive->VehicleEngine();
    EXPECT_EQ(r_.body->drag, drag) << speed << " mph";
  }
}

TEST_F(DriveControllerTest, the_rear_torque_follows_the_gear_and_is_clamped_to_the_engine) {
  r_.drive->currentGear = 2;
  r_.drive->throttleInput = 0.5f;
  r_.drive->VehicleEngine();
  // Gear index 2 has power 0.8, so each rear wheel gets 560.
  EXPECT_FLOAT_EQ(r_.motor(2), 1400 * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(r_.motor(3), 1400 * 0.5f * 0.8f);
  EXPECT_EQ(r_.motor(0), 0);
  EXPECT_EQ(r_.motor(1), 0);
  // An oversized gear power makes the request 1400 x 3 = 4200, far past both limits. Forward it is
  // cut to 1400, backward to -700.
  r_.drive->gearsPower[2] = 3;
  r_.drive->throttleInput = 1;
  r_.drive->VehicleEngine();
  EXPECT_EQ(r_.motor(2), 1400);
  r_.drive->throttleInput = -1;
  r_.drive->VehicleEngine();
  EXPECT_EQ(r_.motor(3), -700);
}

TEST_F(DriveControllerTest, without_control_only_the_revolutions_change) {
  r_.drive->throttleInput = 1;
  r_.drive->reversing = false;
  // One controlled step leaves known outputs: torque 1400, no steering, no brakes. The opposite
  // inputs given after control is lost must not reach the wheels, which keep these last values
  // instead of being reset to 0.
  r_.drive->VehicleEngine();
  r_.drive->canControll = false;
  r_.drive->throttleInput = -1;
  r_.drive->steerInput = 1;
  r_.drive->currentSpeed = 15;
  r_.drive->VehicleEngine();
  EXPECT_EQ(r_.motor(2), 1400);
  EXPECT_EQ(r_.steer(0), 0);
  EXPECT_EQ(r_.brake(0), 0);
  EXPECT_GT(r_.drive->Revs, 0);
}

TEST_F(DriveControllerTest, revolutions_follow_the_smoothed_position_in_the_gear_band) {
  // Without control VehicleEngine() changes only the revolutions, so the speed and gear set here
  // can be studied alone.
  r_.drive->canControll = false;
  r_.drive->currentSpeed = 15;  // half way through gear 0's band of 30 mph
  r_.drive->GearFactor = 0;
  r_.drive->VehicleEngine();
  const float dt = 1.0f / 60;
  // One step closes 5 x dt of the gap to the target 0.5: from 0 that is 5 / 60 x 0.5, about 0.042.
  // The later loop of 600 steps leaves practically no gap.
  EXPECT_NEAR(r_.drive->GearFactor, 5 * dt * 0.5f, 1e-6f);
  for (int i = 0; i < 600; ++i) r_.drive->CalculateRevs();
  EXPECT_NEAR(r_.drive->GearFactor, 0.5f, 1e-4f);
  EXPECT_NEAR(r_.drive->Revs, 0.5f, 1e-4f);  // ULerp(CurveFactor(0), 1, 0.5)
  // Gear 5 of ten starts at 150 mph, so at 15 mph the position in the band is held at 0 and the
  // revolutions rest on the band's lower end, 1 - 0.5 x 0.5 = 0.75.
  r_.drive->currentGear = 5;                 // g = 0.5: CurveFactor 0.75; below its band: 0
  for (int i = 0; i < 600; ++i) r_.drive->CalculateRevs();
  EXPECT_NEAR(r_.drive->Revs, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(DriveController::CurveFactor(0.2f), 1 - 0.8f * 0.8f);
  EXPECT_EQ(DriveController::ULerp(2, 4, 0.25f), 2.5f);
}

TEST_F(DriveControllerTest, wheel_models_and_the_cab_wheel_follow_the_wheels) {
  // With the truck turned, a model placed by its local pose would miss the wheel's world pose.
  r_.root->set_rotation(euler(Vec3(0, 30, 0)));
  r_.drive->steerInput = 0.5f;
  r_.drive->currentSpeed = 0;
  frames(2);
  for (int i = 0; i < 4; ++i) {
    Vec3 p;
    Quat q;
    r_.wheels[i]->world_pose(p, q);
    EXPECT_NEAR(glm::distance(r_.models[i]->position(), p), 0, 1e-4f) << i;
  }
  const float steer = r_.steer(0);
  // At angle 0 the roll term below would vanish and its factor of -6 would go untested.
  ASSERT_NE(steer, 0);
  const Quat want = r_.root->rotation() * euler(Vec3(34, 0, -6 * steer));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(r_.steering_wheel->rotation(), want)), 1, 1e-5f);
}

// The gearbox with the speed held by hand: a body floating without gravity, its velocity set
// before every frame.
class GearboxTest : public DriveTest {
 protected:
  void SetUp() override {
    r_ = make_drive_truck(Vec3(0, 5, 0));
    r_.body->set_use_gravity(false);
    // Keeps the controller from adding torque or brakes to the held speed; gear changes still
    // happen without control.
    r_.drive->canControll = false;
    frames(1);
  }
  // A negative mph rolls the body backward. The velocity is written again before each frame so
  // that drag cannot wear it down.
  void at_mph(float mph, int n) {
    for (int i = 0; i < n; ++i) {
      r_.body->set_velocity(Vec3(0, 0, mph / kMph));
      frames(1);
    }
  }
  DriveRig r_;
};

TEST_F(GearboxTest, upshifts_once_the_speed_passes_the_band_after_the_delay) {
  at_mph(29.5f, 120);
  EXPECT_EQ(r_.drive->currentGear, 0);
  // Gear g covers 30 x g to 30 x (g + 1) mph, so 31 asks for gear 1. The engine volume drops to
  // 0.3 while the shift is pending and returns to 1 when it is done, by frame 20 (0.33 s).
  at_mph(31, 17);  // 0.28 s: the 0.3 s shift delay is not over
  EXPECT_EQ(r_.drive->currentGear, 0);
  EXPECT_EQ(r_.engine_sound->volume, 0.3f);
  at_mph(31, 3);
  EXPECT_EQ(r_.drive->currentGear, 1);
  EXPECT_EQ(r_.engine_sound->volume, 1);
  at_mph(31, 120);
  EXPECT_EQ(r_.drive->currentGear, 1);  // 31 mph is inside gear 1's band
  // 95 mph lies in gear 3's band (90 to 120). Four seconds leave room for the delay of each
  // upshift on the way.
  at_mph(95, 240);
  EXPECT_EQ(r_.drive->currentGear, 3);
}

TEST_F(GearboxTest, downshifts_below_the_lower_edge_and_holds_gear_0_rolling_backward) {
  at_mph(95, 240);
  ASSERT_EQ(r_.drive->currentGear, 3);
  at_mph(61, 60);
  EXPECT_EQ(r_.drive->currentGear, 2);  // 61 mph: inside gear 2's band (60 to 90)
  // Three frames are enough: a downshift does not wait the 0.3 s of an upshift.
  at_mph(59, 3);
  EXPECT_EQ(r_.drive->currentGear, 1);
  at_mph(95, 240);
  // Two frames take gear 3 to gear 0, so rolling backward does not step down through the gears one
  // frame at a time.
  at_mph(-3, 2);
  EXPECT_TRUE(r_.drive->reversing);
  EXPECT_EQ(r_.drive->currentGear, 0);
  // A speed of 40 mph would belong to gear 1 going forward, but gear 0 is held in reverse.
  at_mph(-40, 120);
  EXPECT_EQ(r_.drive->currentGear, 0);
}

// The scene-file checks of the wheel list and the gears.
TEST(DriveControllerFile, wheel_lists_and_gears_outside_their_tables_are_refused_with_their_place) {
  GameOptions options;
  options.memory_store = true;
  auto engine = make_game_engine(options);
  // The controller is component 1 of node 0, which gives the place /nodes/0/components/1 expected
  // in the errors below. The wheel text ends in a comma, so the node M has to follow it.
  auto scene_with = [](const std::string& fields) {
    std::string wheels;
    for (int i = 0; i < 4; ++i)
      wheels += R"({"name": "W)" + std::to_string(i) + R"(", "components": [{"type": "Wheel"}]},)";
    return R"({"nodes": [{"name": "Truck", "children": [)" + wheels +
           R"({"name": "M"}], "components": [{"type": "RigidBody"}, {"type": "DriveController", )" +
           fields + "}]}]}";
  };
  const std::string four = R"("Wheel_Colliders": ["Truck/W0", "Truck/W1", "Truck/W2", "Truck/W3"])";
  // The same model four times is accepted: the check compares the number of entries, not whether
  // they differ.
  const std::string models = R"("Wheel_Transforms": ["Truck/M", "Truck/M", "Truck/M", "Truck/M"])";
  const std::string gears = R"("gearsPower": [1, 0.9, 0.8])";
  struct Case {
    std::string fields, error;  // empty error: loads
  };
  // With three gear powers the valid gears are 0 to 2, so currentGear 2 loads while 3 and -1 are
  // refused. A row without numberOfGears falls back to 10, which no longer matches the three
  // entries.
  const Case cases[] = {
      {four + "," + models + "," + gears + R"(, "numberOfGears": 3)", ""},
      {four + "," + models + "," + gears + R"(, "numberOfGears": 3, "currentGear": 2)", ""},
      {R"("Wheel_Colliders": ["Truck/W0", "Truck/W1", "Truck/W2"], )" + models + "," + gears +
           R"(, "numberOfGears": 3)",
       "needs at least four wheels"},
      {four + R"(, "Wheel_Transforms": ["Truck/M"], )" + gears + R"(, "numberOfGears": 3)",
       "one model per wheel"},
      {four + "," + models + "," + gears, "3 entries for 10 gears"},
      {four + "," + models + "," + gears + R"(, "numberOfGears": 3, "currentGear": 3)",
       "\"currentGear\": 3 is outside gears 0..2"},
      {four + "," + models + "," + gears + R"(, "numberOfGears": 3, "currentGear": -1)",
       "outside gears"},
      {four + "," + models + "," + gears + R"(, "numberOfGears": 0)", "at least 1"},
      {four + "," + models + "," + gears + R"(, "numberOfGears": 3, "steerLimitSpeed": 0)",
       "\"steerLimitSpeed\": must be above 0"},
  };
  for (const Case& c : cases) {
    try {
      auto scene = load_scene_json(*engine, "t", scene_with(c.fields), "t.json");
      EXPECT_EQ(c.error, "") << "loaded: " << c.fields;
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(c.error, "") << what;
      if (c.error.empty()) continue;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
      EXPECT_NE(what.find("(t.json): at /nodes/0/components/1: node \"Truck\""), std::string::npos)
          << what;
      EXPECT_NE(what.find("DriveController"), std::string::npos) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(GearboxTest, the_engine_sound_follows_the_revolutions) {
  // The pitch runs linearly from idle to top with the revolutions: at 0.5 it is 0.5 + 2 x 0.5 =
  // 1.5.
  r_.audio->idlePitch = 0.5f;
  r_.audio->topPitch = 2.5f;
  at_mph(15, 600);  // half way through gear 0: revolutions 0.5
  EXPECT_NEAR(r_.drive->Revs, 0.5f, 1e-3f);
  EXPECT_NEAR(r_.engine_sound->pitch, 1.5f, 2e-3f);
  at_mph(45, 600);  // half way through gear 1: 0.19 + 0.81 x 0.5
  ASSERT_EQ(r_.drive->currentGear, 1);
  EXPECT_NEAR(r_.drive->Revs, 0.595f, 1e-3f);
  // Compared with the actual revolutions and not with 0.595, so the smoothing error does not count
  // and the tolerance can be tight.
  EXPECT_NEAR(r_.engine_sound->pitch, 0.5f + 2 * r_.drive->Revs, 1e-5f);
}

TEST_F(DriveTest,
       the_horn_plays_the_stored_horn_of_the_chosen_vehicle_and_ends_with_the_air_brake) {
  Node* n = node("Horn", nullptr);
  auto* sound = n->add<SoundSource>();
  auto* horn = n->add<HornComponent>();
  horn->hornSource = sound;
  horn->hornPitches = {1, 0.8f, 1.25f};
  horn->hornClip = clip_named("horn");
  horn->airBrakeClip = clip_named("air_brake");
  frames(1);
  const std::pair<int, float> cases[] = {{0, 1}, {2, 1.25f}, {9, 1}};  // past the list: the first
  for (auto [id, pitch] : cases) {
    // The horn's key is made of the stored truck number and "HornID". Reading vehicle 0's entry by
    // mistake would give pitch 0.8, which no case expects.
    engine_->store().set("TruckID", 3);
    engine_->store().set("3HornID", id);
    engine_->store().set("0HornID", 1);  // another vehicle's
    horn->HornOn();
    EXPECT_TRUE(horn->sounding());
    EXPECT_EQ(sound->clip, horn->hornClip);
    EXPECT_TRUE(sound->loop);
    EXPECT_EQ(sound->pitch, pitch) << id;
    const int plays = sound->plays();
    horn->HornOn();  // already sounding: not restarted
    EXPECT_EQ(sound->plays(), plays);
    // The air brake plays once on the same source, so the source is still playing although the
    // horn no longer counts as sounding.
    horn->HornOff();
    EXPECT_FALSE(horn->sounding());
    EXPECT_EQ(sound->clip, horn->airBrakeClip);
    EXPECT_FALSE(sound->loop);
    EXPECT_TRUE(sound->playing());
  }
}

TEST_F(DriveTest, the_centre_of_mass_from_the_scene_is_set_on_the_body_at_start) {
  ground();
  DriveRig r = make_drive_truck(Vec3(0, 0.2f, 0));
  // Set before the first frame, because the controller hands it to the body at its start.
  r.drive->centerOfMass = Vec3(0, 0.1f, -0.1f);
  frames(1);
  EXPECT_EQ(r.body->center_of_mass(), Vec3(0, 0.1f, -0.1f));
  DriveRig spec = make_drive_truck(Vec3(10, 0.2f, 0), "Other");
  frames(1);
  EXPECT_EQ(spec.body->center_of_mass(), Vec3(0));  // the default: the node's origin
}

}  // namespace
}  // namespace gw::test
