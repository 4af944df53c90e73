#pragma once
// The driving levels' truck built in code: four wheels on a 1.5 t body, brake and reversing lamps,
// the cab's steering-wheel model, the engine loop and the reversing beeper, with the driving input,
// the horn and the camera switcher on the same node. Values as in "surus", kept round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/serial/registry.h"
#include "game/missions/drive_audio.h"
#include "game/missions/drive_controller.h"
#include "game/missions/driving_controls.h"
#include "game/missions/input_system.h"
#include "tests/crane_site/vehicle_fixture.h"

namespace gw::test {

constexpr float kMph = 2.23694f;  // miles per hour per metre per second

struct DriveRig {
  Node* root = nullptr;
  DriveController* drive = nullptr;
  DriveAudio* audio = nullptr;
  RigidBody* body = nullptr;
  Wheel* wheels[4] = {};  // FL, FR, RL, RR
  Node* models[4] = {};
  Node* steering_wheel = nullptr;
  LightSource *brake_l = nullptr, *brake_r = nullptr, *reverse_l = nullptr, *reverse_r = nullptr;
  SoundSource *engine_sound = nullptr, *beeper = nullptr;
  float brake(int i) const { return wheels[i]->brake_torque; }
  float motor(int i) const { return wheels[i]->motor_torque; }
  float steer(int i) const { return wheels[i]->steer_angle; }
};

class DriveTest : public VehicleTest {
 protected:
  // A truck at `at` facing +Z; canControll on, ten gears of falling power.
  DriveRig make_drive_truck(Vec3 at, const char* name = "Truck") {
    DriveRig r;
    r.root = node(name, nullptr, at);
    r.root->set_tag("Player");
    r.body = r.root->add<RigidBody>();
    r.body->set_mass(1500);
    r.body->angular_drag = 0.5f;
    Node* chassis = node("Body", r.root, Vec3(0, 1.05f, 0));
    chassis->set_local_scale(Vec3(1.9f, 0.9f, 4.6f));
    chassis->add<BoxCollider>();
    const Vec3 places[4] = {
        {-0.9f, 0.5f, 1.45f}, {0.9f, 0.5f, 1.45f}, {-0.9f, 0.5f, -1.35f}, {0.9f, 0.5f, -1.35f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      r.wheels[i] = wheel(std::string("Col") + names[i], r.root, places[i], 0.42f, 32000);
      r.models[i] = node(std::string("Model") + names[i], r.root, places[i]);
    }
    r.steering_wheel = node("SteeringWheel", r.root, Vec3(-0.45f, 1.95f, 1.95f));
    r.brake_l = lamp("BrakeL", r.root);
    r.brake_r = lamp("BrakeR", r.root);
    r.reverse_l = lamp("ReverseL", r.root);
    r.reverse_r = lamp("ReverseR", r.root);
    for (LightSource* l : {r.brake_l, r.brake_r, r.reverse_l, r.reverse_r}) {
      l->set_enabled(true);
      l->intensity = 0.5f;  // the controller owns the intensity from its first step
    }
    r.engine_sound = r.root->add<SoundSource>();
    r.beeper = node("Beeper", r.root)->add<SoundSource>();
    r.beeper->clip = clip_named("beep");
    r.beeper->loop = true;
    r.audio = r.root->add<DriveAudio>();
    r.audio->audioSource = r.engine_sound;
    r.audio->vehicleBackingUp = r.beeper;

    DriveController* d = r.root->add<DriveController>();
    r.drive = d;
    d->canControll = true;
    for (int i = 0; i < 4; ++i) {
      d->Wheel_Colliders.push_back(r.wheels[i]);
      d->Wheel_Transforms.push_back(r.models[i]);
    }
    d->steeringWheel = r.steering_wheel;
    d->gearsPower = {1.0f, 0.9f, 0.8f, 0.72f, 0.65f, 0.58f, 0.52f, 0.46f, 0.4f, 0.35f};
    d->brakeLights = {r.brake_l, r.brake_r};
    d->reverseLights = {r.reverse_l, r.reverse_r};
    return r;
  }

  // Sets a registered field as a scene file would (private state included).
  static void set_field(Component& c, const char* field, const nlohmann::json& value) {
    const FieldInfo* f = c.type_info() ? c.type_info()->field(field) : nullptr;
    if (!f) f = registry().find(typeid(c))->field(field);
    ASSERT_NE(f, nullptr) << field;
    f->read(c, value, LoadContext{scene_of(c), nullptr, nullptr});
  }
  static nlohmann::json get_field(const Component& c, const char* field) {
    const FieldInfo* f = registry().find(typeid(c))->field(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->write(c) : nlohmann::json();
  }
  static Scene* scene_of(Component& c) { return c.node().scene(); }
};

}  // namespace gw::test
