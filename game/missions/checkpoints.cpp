/*
 * Runs a checkpoint course around one shared index: a trigger compares its own node with the list
 * entry at that index and, on a match, advances it, which hides the whole list, shows the next
 * entry and retargets the guide light. The guide light reads that target after each frame and
 * turns its arrow toward it. Trailer zones work apart from the index, switching cameras as the
 * player enters and leaves, and two small walkers move their nodes by elapsed time.
 */
#include "game/missions/checkpoints.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "game/missions/driving_controls.h"

namespace gw {

bool is_player_collider(const Collider& other) {
  if (other.node().compare_tag("Player")) return true;
  // The collider may sit on an untagged child node, so the node of the body it is attached to is
  // tested as well; a collider with no body fails here.
  const RigidBody* body = other.attached_body();
  return body && body->node().compare_tag("Player");
}

// --- checkpoints --------------------------------------------------------------------------------

void CheckpointManager::on_start() {
  start_routine("StartRoutine", StartRoutine());
}

void CheckpointManager::hide_all() {
  for (const auto& c : checkpoints)
    if (c) c->set_active(false);
}

StagedRoutine CheckpointManager::StartRoutine() {
  // 1. Hide every checkpoint, the current one included.
  hide_all();
  // 2. Wait until the end of the frame.
  co_await end_of_frame();
  // 3. Guide the player toward the current checkpoint. It is shown again here: hidden, the first
  // checkpoint could never be reached and the course could never start.
  Node* player = engine().find_tag("Player");
  fLight = player ? player->get<GuideLight>() : nullptr;
  // An empty list counts as finished (0 >= 0), so this guard also keeps the indexing below in
  // range.
  if (currentCheckpoint < 0 || finished()) co_return;
  Node* current = checkpoints[static_cast<std::size_t>(currentCheckpoint)].get();
  if (current) current->set_active(true);
  if (fLight) {
    fLight->tTarget = current;
    fLight->isActive = true;
  }
}

void CheckpointManager::NextCheckpoint() {
  // 1. The next one; 2. all hidden; 3. the new current one shown and guided toward.
  currentCheckpoint = currentCheckpoint + 1;
  hide_all();
  // With three checkpoints, reaching the last moves the index from 2 to 3: nothing is shown, and
  // the guide keeps its old target, whose node is now hidden, so GuideLight hides the arrow.
  if (currentCheckpoint >= 0 && !finished()) {
    Node* current = checkpoints[static_cast<std::size_t>(currentCheckpoint)].get();
    if (current) current->set_active(true);
    if (fLight) fLight->tTarget = current;
  }
}

void CheckpointManager::describe(TypeBuilder<CheckpointManager>& t) {
  t.field("currentCheckpoint", &CheckpointManager::currentCheckpoint)
      .field("checkpoints", &CheckpointManager::checkpoints)
      .field("fLight", &CheckpointManager::fLight)
      .state("finished", [](const CheckpointManager& m) { return m.finished(); })
      .op("NextCheckpoint", &CheckpointManager::NextCheckpoint);
}

void CheckpointTrigger::on_start() {
  if (manager) return;
  manager = node().get_in_parent<CheckpointManager>();
  if (!manager) manager = engine().find_component<CheckpointManager>();
}

void CheckpointTrigger::on_trigger_enter(Collider& other) {
  // A vehicle with several colliders can enter more than once; reached_ lets a single entry
  // advance the course.
  if (reached_ || !is_player_collider(other)) return;
  CheckpointManager* m = manager.get();
  if (!m) return;
  // Only the current checkpoint counts, so that a checkpoint shown by something else (a trailer
  // zone's group) cannot skip the course ahead.
  const int i = m->currentCheckpoint;
  // The range tests come first because the index is past the end once the course is finished.
  if (i < 0 || m->finished() || m->checkpoints[static_cast<std::size_t>(i)].get() != &node())
    return;
  reached_ = true;
  m->NextCheckpoint();
  node().set_active(false);
}

void CheckpointTrigger::describe(TypeBuilder<CheckpointTrigger>& t) {
  t.field("manager", &CheckpointTrigger::manager);
}

// --- guide light --------------------------------------------------------------------------------

void GuideLight::on_after_frame() {
  Node* a = arrow.get();
  if (!a) return;
  Node* target = tTarget.get();
  const bool guiding = isActive && target && target->active_in_hierarchy();
  if (a->active_self() != guiding) a->set_active(guiding);
  if (!guiding) return;
  Vec3 to = target->position() - a->position();
  to.y = 0;
  // Almost directly above or below the target there is no direction to normalise, so the arrow
  // keeps its last rotation.
  if (glm::length(to) < 1e-3f) return;
  a->set_rotation(look_rotation(glm::normalize(to), Vec3(0, 1, 0)));
}

void GuideLight::describe(TypeBuilder<GuideLight>& t) {
  t.field("tTarget", &GuideLight::tTarget)
      .field("isActive", &GuideLight::isActive)
      .field("arrow", &GuideLight::arrow);
}

// --- trailer camera -----------------------------------------------------------------------------

void TrailerCamera::on_start() {
  if (checkPoints) checkPoints->set_active(false);
  manager = engine().find_component<CameraSwitcher>();
}

void TrailerCamera::on_trigger_enter(Collider& other) {
  if (!is_player_collider(other)) return;
  if (CameraSwitcher* m = manager.get()) {
    m->ActivateCam(cameraIndex);
    m->canChangeCamera = false;
  }
  if (checkPoints) checkPoints->set_active(true);
  if (Node* arrow = helpArrow.get()) engine().destroy(*arrow);
}

// Leaving returns to camera 0, not to the camera in use before entry, and leaves checkPoints
// shown.
void TrailerCamera::on_trigger_exit(Collider& other) {
  if (!is_player_collider(other)) return;
  if (CameraSwitcher* m = manager.get()) {
    m->ActivateCam(0);
    m->canChangeCamera = true;
  }
}

void TrailerCamera::describe(TypeBuilder<TrailerCamera>& t) {
  t.field("manager", &TrailerCamera::manager)
      .field("cameraIndex", &TrailerCamera::cameraIndex)
      .field("helpArrow", &TrailerCamera::helpArrow)
      .field("checkPoints", &TrailerCamera::checkPoints);
}

// --- walkers ------------------------------------------------------------------------------------

void adamgit::on_frame() {
  // Scaling by the frame time keeps the pace independent of frame rate: a 0.02 s frame moves the
  // node 0.016 units.
  node().translate(Vec3(0, 0, 0.8f * static_cast<float>(engine().time().delta_time)));
}

void gitsene::on_frame() {
  node().translate(Vec3(0, 0, 1.0f * static_cast<float>(engine().time().delta_time)));
}

}  // namespace gw
