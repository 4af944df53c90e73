/*
 * Passes a component's enable changes and named routines to the engine reached through its node
 * and scene, keying routines by the component's id.
 */
#include "engine/scene/component.h"

#include "engine/routine/routine.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw {

// Needs a bound node that is in a scene; unlike `engine()`, it has no fallback.
Scene& Component::scene() const {
  return *node_->scene();
}

Engine& Component::engine() const {
  Scene* s = node_ ? node_->scene() : nullptr;
  if (s && s->engine()) return *s->engine();
  return Engine::current();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the scene is entered, only the flag changes and the engine is not told.
  if (node_ && node_->scene() && node_->scene()->entered())
    engine().component_enabled_changed(*this);
}

bool Component::active_and_enabled() const {
  return enabled_ && node_ && node_->active_in_hierarchy() && !destroy_requested_;
}

// Before `bind` the id is still 0, which the scheduler refuses, destroying the routine unrun.
void Component::start_routine(std::string_view name, StagedRoutine routine) {
  engine().routines().start(id_, name, std::move(routine));
}

void Component::stop_routine(std::string_view name) {
  engine().routines().stop(id_, name);
}

void Component::stop_all_routines() {
  engine().routines().stop_all(id_);
}

bool Component::routine_running(std::string_view name) const {
  return engine().routines().running(id_, name);
}

}  // namespace gw
