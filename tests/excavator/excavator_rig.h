#pragma once
// A small excavator built in code: the machine at (5, 0, -3) heading 30 degrees (so that local
// and world positions differ), tracks 2 m apart with their wheels and treads, and a controller
// with the excavator's parameters but no motions, so that every value read back is the one the
// component wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/anim.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/registry.h"
#include "engine/serial/scene_file.h"
#include "game/machines/excavator_script.h"
#include "game/register_all.h"

namespace gw::testing {

inline constexpr float kDt = 1.0f / 60;
inline constexpr float kHeading = 30;  // degrees, the rig's start heading

// Signed difference of two headings in degrees, in (-180, 180].
inline float heading_delta(float from, float to) {
  return std::remainder(to - from, 360.0f);
}

struct ExcavatorRig {
  std::unique_ptr<Engine> engine;
  Node* machine = nullptr;
  Node* trackL = nullptr;
  Node* trackR = nullptr;
  Node* treadsL = nullptr;
  Node* treadsR = nullptr;
  Node* wheelFL = nullptr;
  Node* wheelFR = nullptr;
  Node* wheelBL = nullptr;
  Node* wheelBR = nullptr;
  AnimController* anim = nullptr;
  ExcavatorScript* ex = nullptr;

  ExcavatorRig() {
    register_game_types();
    engine = std::make_unique<Engine>();
    Scene& s = engine->enter_scene(std::make_unique<Scene>("t"));
    machine = s.create_node("Excavator");
    machine->set_local_position(Vec3(5, 0, -3));
    machine->set_local_euler_angles(Vec3(0, kHeading, 0));
    trackL = s.create_node("TrackL", machine);
    trackL->set_local_position(Vec3(-1, 0.4f, 0));
    trackR = s.create_node("TrackR", machine);
    trackR->set_local_position(Vec3(1, 0.4f, 0));
    treadsL = s.create_node("Treads", trackL);
    treadsR = s.create_node("Treads", trackR);
    treadsL->add<MeshRenderer>();
    treadsR->add<MeshRenderer>();
    auto wheel = [&](Node* track, float z) {
      Node* w = s.create_node(z > 0 ? "WheelFront" : "WheelBack", track);
      w->set_local_position(Vec3(0, 0, z));
      w->set_local_euler_angles(Vec3(0, 90, 0));
      return w;
    };
    wheelFL = wheel(trackL, 1.8f);
    wheelBL = wheel(trackL, -1.8f);
    wheelFR = wheel(trackR, 1.8f);
    wheelBR = wheel(trackR, -1.8f);

    ex = machine->add<ExcavatorScript>();
    anim = machine->add<AnimController>();
    anim->add_float("BigArmSpeed", 0);
    anim->add_integer("BigArmPosition", 1);
    anim->add_float("SmallArmSpeed", 0);
    anim->add_integer("SmallArmPosition", 1);
    anim->add_float("ShovelSpeed", 0);
    anim->add_integer("ShovelPosition", 1);
    anim->add_float("RotateSpeed", 0);
    anim->add_bool("DoorOpen", false);
    // Layer 0 starts in another state, so that playing "BigOpen" shows.
    AnimState idle;
    idle.name = "Idle";
    anim->add_state(idle);
    AnimState open;
    open.name = "BigOpen";
    open.start_time = 0.6f;
    anim->add_state(open);

    ex->anim = anim;
    ex->TreadsL = treadsL;
    ex->TreadsR = treadsR;
    ex->leftTread = trackL;
    ex->rightTread = trackR;
    ex->WheelFrontLeft = wheelFL;
    ex->WheelFrontRight = wheelFR;
    ex->WheelBackLeft = wheelBL;
    ex->WheelBackRight = wheelBR;
  }

  void run(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->frame(kDt);
  }
  void hold(const char* key, bool held = true) { engine->input().set_key(keys::named(key), held); }
  void tap(const char* key) { engine->input().press_key_for_one_frame(keys::named(key)); }
  // Calls an operation by its registered name, as a button binding does.
  void call(const char* op) {
    const TypeInfo* info = registry().find("ExcavatorScript");
    const OpInfo* o = info ? info->op(op) : nullptr;
    ASSERT_NE(o, nullptr) << op;
    o->call(*ex, nullptr);
  }
  // A registered field of the component as the dump shows it (private state included).
  nlohmann::json field(const char* name) const { return dump_component(*ex)[name]; }
  float heading() const { return machine->euler_angles().y; }
  double time() const { return engine->time().time; }
  Vec2 offset_left() const {
    return treadsL->get<MeshRenderer>()->material().main_texture_offset();
  }
  Vec2 offset_right() const {
    return treadsR->get<MeshRenderer>()->material().main_texture_offset();
  }
};

// The tread offset of a track run forward (+1) or backward (-1) at game time t.
inline float tread_offset(double t, int direction, float scroll = 0.5f) {
  return static_cast<float>(std::fmod(direction * t * scroll, 1.0));
}

}  // namespace gw::testing
