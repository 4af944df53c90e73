/*
 * Gives controller tests a running engine with an empty scene and builds vehicles in it from plain
 * nodes, colliders, wheels, lamps and sounds. The scene holds the objects, and a builder hands
 * back a rig of raw pointers to them, so a test can both poke the vehicle and read what its
 * controller did. A test lays the ground first, since the constructor makes none, then builds a
 * vehicle, sets held axes or keys, and steps time with frames(). Nothing moves between those
 * steps, so fields changed after building take effect from the next frame.
 */
#pragma once
// Small vehicles built in code for the controller tests: flat ground, a six-wheeled truck with
// its lamps, sounds and indicators, and the crane carrier with its three axles. The values are
// those of the yard scene, kept round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/crane_site/orv_compact_car.h"
#include "game/crane_site/orv_truck_controller.h"

namespace gw::test {

// Borrowed pointers into the scene, valid only while the fixture's engine lives. The wheels run
// front pair, left rear pair, right rear pair, so a loop from 2 to 5 covers the rear wheels, which
// is how the truck tests check their brakes.
struct TruckRig {
  Node* root = nullptr;
  OrvTruckController* truck = nullptr;
  RigidBody* body = nullptr;
  Wheel* wheels[6] = {};  // FL, FR, BL1, BL2, BR1, BR2
  LightSource *brake_l = nullptr, *brake_r = nullptr, *reverse_l = nullptr, *reverse_r = nullptr;
  LightSource* head[2] = {};
  LightSource* signal[2] = {};
  UiImage *turn_im = nullptr, *light_im = nullptr, *brake_im = nullptr, *connected_im = nullptr;
  UiText* speed = nullptr;
  SoundSource *engine_sound = nullptr, *lift_sound = nullptr, *head_sound = nullptr,
              *signal_sound = nullptr;
  MeshRenderer* glass = nullptr;
  Node* coupling = nullptr;
  Wheel* fl() const { return wheels[0]; }
  Wheel* bl1() const { return wheels[2]; }
  Wheel* br2() const { return wheels[5]; }
};

// The order differs from the truck's: the three left wheels come first, so index i and i + 3 share
// an axle, and 2 and 5 are the third one.
struct CarrierRig {
  Node* root = nullptr;
  OrvCompactCar* car = nullptr;
  RigidBody* body = nullptr;
  Wheel* wheels[6] = {};  // L1, L2, L3, R1, R2, R3
  LightSource *brake_l = nullptr, *brake_r = nullptr;
  UiImage* brake_im = nullptr;
  UiText* speed = nullptr;
  SoundSource* engine_sound = nullptr;
  Wheel* l1() const { return wheels[0]; }
};

// Each test gets a fresh engine and scene, so lamps, held input and store values cannot carry over
// from one test to the next.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    // The engine takes ownership of the scene; the fixture keeps only a plain pointer for creating
    // nodes.
    scene_ = &engine_->enter_scene(std::make_unique<Scene>("vehicles"));
    world_ = PhysicsWorld::of(*engine_);
  }

  Node* node(const std::string& name, Node* parent, Vec3 at = Vec3(0)) {
    // The position is local to the parent, so it is a world position only for a node made with a
    // null parent.
    Node* n = scene_->create_node(name, parent);
    n->set_local_position(at);
    return n;
  }
  Node* ground() {
    // The box is 1 thick and centred half a unit down, which puts its top face at y = 0, the
    // height vehicles are placed against.
    Node* g = node("Ground", nullptr, Vec3(0, -0.5f, 0));
    g->set_local_scale(Vec3(400, 1, 400));
    g->add<BoxCollider>();
    return g;
  }
  Wheel* wheel(const std::string& name, Node* parent, Vec3 at, float radius, float spring) {
    Wheel* w = node(name, parent, at)->add<Wheel>();
    w->radius = radius;
    w->mass = 60;
    w->suspension_distance = 0.3f;
    w->spring = spring;
    // The damper scales with the spring, so both vehicles get the same ratio: 65400 gives 8175 for
    // the truck and 130800 gives 16350 for the carrier.
    w->damper = spring / 8;
    return w;
  }
  LightSource* lamp(const std::string& name, Node* parent) {
    auto* l = node(name, parent)->add<LightSource>();
    // Lamps start off, so a lit lamp in a test was switched on by the controller.
    l->set_enabled(false);
    return l;
  }
  UiImage* image(const std::string& name, Node* canvas) {
    auto* i = node(name, canvas)->add<UiImage>();
    i->color = vehicle_white();
    return i;
  }
  // Tests compare colours exactly with this one, so the alpha is written as the same 245 / 255
  // division they use for the lit colours.
  static Color vehicle_white() { return Color{1, 1, 1, 245.0f / 255.0f}; }

  // A 6 t truck at `at`, facing +Z; its controller is enabled.
  TruckRig make_truck(Vec3 at) {
    TruckRig r;
    r.root = node("Truck", nullptr, at);
    r.body = r.root->add<RigidBody>();
    r.body->set_mass(6000);
    r.body->angular_drag = 0.5f;
    // The box reaches from 0.4 to 1.4 above the root, leaving room below it for the wheels to
    // carry the body.
    Node* chassis = node("Body", r.root, Vec3(0, 0.9f, -0.2f));
    chassis->set_local_scale(Vec3(2.4f, 1, 7));
    chassis->add<BoxCollider>();
    Node* com = node("CenterOfMass", r.root, Vec3(0, 0.75f, -0.5f));
    // Positions, names and, further down, the controller's fields are three lists in one order;
    // reordering one alone would mix up the wheels without any error.
    const Vec3 places[6] = {{-1.05f, 0.5f, 2.4f},  {1.05f, 0.5f, 2.4f},  {-1.05f, 0.5f, -1.3f},
                            {-1.05f, 0.5f, -2.6f}, {1.05f, 0.5f, -1.3f}, {1.05f, 0.5f, -2.6f}};
    const char* names[6] = {"FL", "FR", "BL1", "BL2", "BR1", "BR2"};
    // With gravity at 9.81 and the weight shared evenly, each spring sinks 6000 * 9.81 / 6 / 65400
    // = 0.15, half of the 0.3 suspension distance, so a wheel has travel both ways.
    for (int i = 0; i < 6; ++i) r.wheels[i] = wheel(names[i], r.root, places[i], 0.5f, 65400);
    Node* lamps = node("Lamps", r.root);
    r.brake_l = lamp("BrakeL", lamps);
    r.brake_r = lamp("BrakeR", lamps);
    r.reverse_l = lamp("ReverseL", lamps);
    r.reverse_r = lamp("ReverseR", lamps);
    r.head[0] = lamp("HeadL", lamps);
    r.head[1] = lamp("HeadR", lamps);
    r.signal[0] = lamp("SignalL", lamps);
    r.signal[1] = lamp("SignalR", lamps);
    Node* glass = node("Glass", lamps);
    r.glass = glass->add<MeshRenderer>();
    // The glow starts on so that a test can see the controller switch it off when first enabled.
    r.glass->material().enable_keyword("_EMISSION");
    r.engine_sound = r.root->add<SoundSource>();
    r.lift_sound = node("Lift", r.root)->add<SoundSource>();
    r.head_sound = node("HeadSound", r.root)->add<SoundSource>();
    r.signal_sound = node("SignalSound", r.root)->add<SoundSource>();
    r.signal_sound->clip = clip_named("beep");
    r.signal_sound->loop = true;
    r.lift_sound->loop = true;
    // At 1.45 the point lies just above the chassis box, whose top is at 1.4, so a search upward
    // from it does not begin inside the truck.
    r.coupling = node("CouplingPoint", r.root, Vec3(0, 1.45f, -3.0f));
    Node* canvas = node("CanvasTruck", nullptr);
    canvas->add<UiCanvas>();
    r.turn_im = image("TurnSignal", canvas);
    r.light_im = image("Light", canvas);
    r.brake_im = image("Brake", canvas);
    r.connected_im = image("Connected", canvas);
    // Hidden at first, so the coupling tests can tell that the probe made it appear.
    r.connected_im->set_enabled(false);
    r.speed = node("Speed", canvas)->add<UiText>();

    OrvTruckController* t = r.root->add<OrvTruckController>();
    r.truck = t;
    t->trucRig = r.body;
    t->centerOfMass = com;
    // Pointers to the separate wheel fields let one loop fill them in the rig's order.
    Ref<Wheel>* cols[6] = {&t->wheelColFL,  &t->wheelColFR,  &t->wheelColBL1,
                           &t->wheelColBL2, &t->wheelColBR1, &t->wheelColBR2};
    for (int i = 0; i < 6; ++i) *cols[i] = r.wheels[i];
    t->motor = 1500;
    // In metres per second: 16.7 * 3.6 is about 60 km/h on the readout.
    t->maxMotor = 16.7f;
    t->spotrMotor = 2500;
    t->steer = 30;
    t->brace = 5000;
    t->maxBrace = 10000;
    t->wheelUpKey = keys::named("R");
    t->wheelDownKey = keys::named("F");
    t->speedWheelUp = 0.2f;
    // The lift starts at its upper limit of 0, so only the R key can move it at first. Reaching
    // -0.3 at 0.2 per second takes 1.5 s.
    t->maxminWheelUp = 0;
    t->minWheelUp = -0.3f;
    t->maxWheelUp = 0;
    t->wheelUpSound = r.lift_sound;
    t->clip1 = clip_named("hydraulic");
    t->clip2 = clip_named("air_brake");
    t->sportMotor = keys::named("LeftShift");
    t->braceKeye = keys::named("Space");
    t->headlightsKey = keys::named("L");
    t->trunSignalKey = keys::named("Q");
    t->T = 2000;
    t->M = 300;
    t->reversBL = r.reverse_l;
    t->reversBR = r.reverse_r;
    t->braceBL = r.brake_l;
    t->braceBR = r.brake_r;
    t->headlights = {r.head[0], r.head[1]};
    t->trunSignal = {r.signal[0], r.signal[1]};
    t->matLight = r.glass;
    t->headlightsSound = r.head_sound;
    t->trunSignalSound = r.signal_sound;
    t->motorSound = r.engine_sound;
    t->turnSignalIm = r.turn_im;
    t->lightIm = r.light_im;
    t->brakeIm = r.brake_im;
    t->connectedImGreen = r.connected_im;
    t->speedTruck = r.speed;
    t->rayTruck = r.coupling;
    return r;
  }

  // A 12 t carrier at `at`, facing +Z; its drive is enabled.
  CarrierRig make_carrier(Vec3 at) {
    CarrierRig r;
    r.root = node("Carrier", nullptr, at);
    r.body = r.root->add<RigidBody>();
    r.body->set_mass(12000);
    r.body->angular_drag = 0.5f;
    Node* chassis = node("Body", r.root, Vec3(0, 1.05f, 0));
    chassis->set_local_scale(Vec3(2.5f, 1.1f, 9));
    chassis->add<BoxCollider>();
    Node* com = node("CenterOfMass", r.root, Vec3(0, 0.85f, 0));
    // Two axles sit close together in front, at 3.0 and 1.6, and the third far behind at -3.0. The
    // left side is listed first, matching the names and the fields below.
    const Vec3 places[6] = {{-1.1f, 0.55f, 3.0f}, {-1.1f, 0.55f, 1.6f}, {-1.1f, 0.55f, -3.0f},
                            {1.1f, 0.55f, 3.0f},  {1.1f, 0.55f, 1.6f},  {1.1f, 0.55f, -3.0f}};
    const char* names[6] = {"L1", "L2", "L3", "R1", "R2", "R3"};
    // Twice the truck's mass on six wheels gets twice the spring rate, so an even load sinks the
    // springs by the same 0.15.
    for (int i = 0; i < 6; ++i) r.wheels[i] = wheel(names[i], r.root, places[i], 0.55f, 130800);
    r.brake_l = lamp("BrakeL", r.root);
    r.brake_r = lamp("BrakeR", r.root);
    r.engine_sound = r.root->add<SoundSource>();
    Node* canvas = node("CanvasCompact", nullptr);
    canvas->add<UiCanvas>();
    r.brake_im = image("Brake", canvas);
    r.speed = node("Speed", canvas)->add<UiText>();

    OrvCompactCar* c = r.root->add<OrvCompactCar>();
    r.car = c;
    c->rigCrane = r.body;
    c->centerOfMassObj = com;
    Ref<Wheel>* cols[6] = {&c->wColL1, &c->wColL2, &c->wColL3, &c->wColR1, &c->wColR2, &c->wColR3};
    for (int i = 0; i < 6; ++i) *cols[i] = r.wheels[i];
    c->sportKey = keys::named("LeftShift");
    c->motor = 1650;
    c->maxMotor = 11;
    c->spotrMotor = 2700;
    // The first two axles use the larger angle and the third the smaller one, turned the opposite
    // way.
    c->steerFor = 25;
    c->steerBack = 15;
    c->braceKeye = keys::named("Space");
    c->brace = 7000;
    c->maxBrace = 14000;
    c->T = 3000;
    c->M = 400;
    c->brakeIm = r.brake_im;
    c->speedCraneText = r.speed;
    c->brakeLightL = r.brake_l;
    c->brakeLightR = r.brake_r;
    c->motorSound = r.engine_sound;
    return r;
  }

  void frames(int n) {
    // A fixed step of 1/60 s makes frame counts into times: 60 frames are one second, whatever the
    // speed of the machine running the test.
    for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60);
  }
  Input& input() { return engine_->input(); }
  // An axis stays at its value over later frames until it is set again, so a test lets go by
  // holding 0.
  void hold(const char* axis, float v) { input().hold_axis(axis, v); }
  void key(const char* name, bool held) { input().set_key(keys::named(name), held); }

  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace gw::test
