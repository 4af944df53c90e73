/*
 * Two key-driven components for the crane scene. One keeps its whole state in whether its node has
 * a RigidBody, which toggle checks to choose between stow and release; the other asks the engine
 * for a scene. Key presses polled in on_frame lead to methods that describe also registers as
 * operations.
 */
#include "game/crane_site/site_stand_ins.h"

#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"

namespace gw {

void HookStandIn::on_frame() {
  if (engine().input().key_down(key)) toggle();
}

void HookStandIn::toggle() {
  if (node().get<RigidBody>())
    stow();
  else
    release();
}

void HookStandIn::release() {
  if (node().get<RigidBody>()) return;
  RigidBody* body = node().add<RigidBody>();
  // Neither forces nor gravity move the body, so adding it does not make the hook fall.
  body->set_kinematic(true);
  body->set_use_gravity(false);
}

void HookStandIn::stow() {
  if (RigidBody* body = node().get<RigidBody>()) engine().destroy(*body);
}

void HookStandIn::describe(TypeBuilder<HookStandIn>& t) {
  t.field("key", &HookStandIn::key)
      .op("release", &HookStandIn::release)
      .op("stow", &HookStandIn::stow)
      .op("toggle", &HookStandIn::toggle);
}

void SceneExit::on_frame() {
  if (engine().input().key_down(key)) open();
}

void SceneExit::open() {
  engine().load_scene(scene);
}

void SceneExit::describe(TypeBuilder<SceneExit>& t) {
  t.field("key", &SceneExit::key).field("scene", &SceneExit::scene).op("open", &SceneExit::open);
}

}  // namespace gw
