#pragma once
// A six-wheeled trailer built in code behind the test truck, its coupling collider (layer 10)
// over the truck's coupling point so that it can be hitched at once, with its lamps, support leg,
// loose parts, sound and indicator. The values are those of the site's trailer, kept round.
#include <string>

#include "engine/physics/joints.h"
#include "game/crane_site/orv_trailer.h"
#include "tests/crane_site/vehicle_fixture.h"

namespace gw::test {

struct TrailerRig {
  Node* root = nullptr;
  OrvTrailer* trailer = nullptr;
  RigidBody* body = nullptr;
  Wheel* wheels[6] = {};       // L1, L2, L3, R1, R2, R3
  Node* models[6] = {};        // the visible wheels, same order
  LightSource* lamps[6] = {};  // reversL, reversR, braceL, braceR, trunSignalL, trunSignalR
  Node* leg = nullptr;
  Node* coupling = nullptr;
  Node* bed = nullptr;   // the cargo bed, tagged "OnCargoTrailer", layer 11
  Node* det[2] = {};     // the loose parts
  Node* places[4] = {};  // det2 free, det4 free, det2 hitched, det4 hitched
  SoundSource* sound = nullptr;
  UiImage* white = nullptr;
  LinearJoint* joint() const { return root->get<LinearJoint>(); }
};

class TrailerTest : public VehicleTest {
 protected:
  // The trailer's pivot sits right above the truck's coupling point.
  TrailerRig make_trailer(const TruckRig& truck) {
    TrailerRig r;
    const Vec3 pivot = truck.coupling->position() + Vec3(0, 0.5f, 0);
    r.root = node("Trailer", nullptr, pivot);
    r.body = r.root->add<RigidBody>();
    r.body->set_mass(3000);
    r.body->angular_drag = 0.5f;
    r.bed = node("Bed", r.root, Vec3(0, 0.15f, -5));
    r.bed->set_local_scale(Vec3(2.5f, 0.3f, 10.6f));
    r.bed->add<BoxCollider>();
    r.bed->set_tag("OnCargoTrailer");
    r.bed->set_layer(11);
    r.coupling = node("Coupling", r.root, Vec3(0, -0.05f, 0));
    r.coupling->set_local_scale(Vec3(0.4f, 0.1f, 0.4f));
    r.coupling->add<BoxCollider>();
    r.coupling->set_layer(10);
    Node* com = node("CenterOfMass", r.root, Vec3(0, -0.5f, -6));
    const float ground_y = -pivot.y + 0.65f;  // the wheel centres 0.65 m above the ground
    const Vec3 places[6] = {{-1.1f, ground_y, -7.5f},  {-1.1f, ground_y, -8.8f},
                            {-1.1f, ground_y, -10.1f}, {1.1f, ground_y, -7.5f},
                            {1.1f, ground_y, -8.8f},   {1.1f, ground_y, -10.1f}};
    const char* names[6] = {"L1", "L2", "L3", "R1", "R2", "R3"};
    for (int i = 0; i < 6; ++i) {
      r.wheels[i] = wheel(std::string("WCol") + names[i], r.root, places[i], 0.5f, 40000);
      r.models[i] = node(std::string("WModel") + names[i], r.root, places[i]);
    }
    // The leg reaches the ground when lowered.
    r.leg = node("Leg", r.root, Vec3(0, -pivot.y / 2, -1.5f));
    Node* foot = node("Foot", r.leg);
    foot->set_local_scale(Vec3(0.3f, pivot.y, 0.3f));
    foot->add<BoxCollider>();
    const char* lamp_names[6] = {"ReversL", "ReversR", "BraceL", "BraceR", "SignalL", "SignalR"};
    for (int i = 0; i < 6; ++i) r.lamps[i] = lamp(lamp_names[i], r.root);
    const char* place_names[4] = {"Det2Trailer", "Det4Trailer", "Det2Wheel", "Det4Wheel"};
    const Vec3 place_at[4] = {{-1, 0, -3}, {1, 0, -3}, {-1.4f, -1.6f, -8}, {1.4f, -1.6f, -8}};
    for (int i = 0; i < 4; ++i) r.places[i] = node(place_names[i], r.root, place_at[i]);
    r.det[0] = node("Det2", nullptr, Vec3(50, 0, 0));
    r.det[1] = node("Det4", nullptr, Vec3(52, 0, 0));
    r.sound = r.root->add<SoundSource>();
    r.sound->clip = clip_named("click");
    Node* canvas = node("CanvasTrailer", nullptr);
    canvas->add<UiCanvas>();
    r.white = image("Hitched", canvas);
    r.white->set_enabled(false);

    OrvTrailer* t = r.root->add<OrvTrailer>();
    r.trailer = t;
    Ref<Wheel>* cols[6] = {&t->wColL1, &t->wColL2, &t->wColL3, &t->wColR1, &t->wColR2, &t->wColR3};
    Ref<Node>* models[6] = {&t->wTransformL1, &t->wTransformL2, &t->wTransformL3,
                            &t->wTransformR1, &t->wTransformR2, &t->wTransformR3};
    for (int i = 0; i < 6; ++i) {
      *cols[i] = r.wheels[i];
      *models[i] = r.models[i];
    }
    t->rigTrailer = r.body;
    t->centerOfMass = com;
    t->reversL = r.lamps[0];
    t->reversR = r.lamps[1];
    t->braceL = r.lamps[2];
    t->braceR = r.lamps[3];
    t->trunSignalL = r.lamps[4];
    t->trunSignalR = r.lamps[5];
    t->supoortTransform = r.leg;
    t->supoortFor = r.leg->local_position().y;
    t->supoortBack = r.leg->local_position().y + 0.7f;
    t->speedSupoort = 1;
    t->connected = keys::named("C");
    t->truck = truck.root;
    t->soundTrailer = r.sound;
    t->pointDet2Trailer = r.places[0];
    t->pointDet4Trailer = r.places[1];
    t->pointDet2Wheel = r.places[2];
    t->pointDet4Wheel = r.places[3];
    t->det2 = r.det[0];
    t->det4 = r.det[1];
    t->connectedImWhite = r.white;
    truck.truck->trailerScript = {t};
    return r;
  }

  // The hitch key held for one frame.
  void tap(const char* key_name) {
    input().press_key_for_one_frame(keys::named(key_name));
    frames(1);
  }
};

}  // namespace gw::test
