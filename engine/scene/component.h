#pragma once
// The base of every behaviour attached to a node. The engine calls its hooks at fixed moments of
// the frame (engine/scene/engine.h lists the order); a component only overrides what it uses, and
// per-frame lists hold only the components that override each hook.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace gw {

class Node;
class Scene;
class Engine;
class Camera;
class Collider;
struct Collision;
class StagedRoutine;
struct TypeInfo;

// The hooks a component type overrides; computed at compile time by make_component.
enum Hook : std::uint32_t {
  kHookFrame = 1u << 0,         // on_frame
  kHookFixedStep = 1u << 1,     // on_fixed_step
  kHookAfterFrame = 1u << 2,    // on_after_frame
  kHookBeforeRender = 1u << 3,  // on_before_render
  kHookGui = 1u << 4,           // on_gui
  kHookTrigger = 1u << 5,       // on_trigger_enter / on_trigger_exit
  kHookCollision = 1u << 6,     // on_collision_enter / on_collision_exit
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Node& node() const { return *node_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and its node active in the hierarchy.
  bool active_and_enabled() const;
  bool started() const { return started_; }
  bool created() const { return created_; }

  // Routines run by name on this component (see engine/routine/routine.h).
  void start_routine(std::string_view name, StagedRoutine routine);
  void stop_routine(std::string_view name);
  void stop_all_routines();
  bool routine_running(std::string_view name) const;
  std::uint64_t id() const { return id_; }

  // The registered type (nullptr for types that are not in the registry).
  const TypeInfo* type_info() const { return type_info_; }

  // Lifecycle hooks.
  virtual void on_create() {}   // once, when created on an active node
  virtual void on_enable() {}   // after on_create and on every later enable
  virtual void on_disable() {}  // disabled, node deactivated, or destroyed
  virtual void on_start() {}    // once, before the first frame callback
  virtual void on_destroy() {}  // once, when destroyed (after on_disable)
  // The app went to the background (true) or came back (false); reaches every live component.
  virtual void on_application_pause(bool paused) { (void)paused; }

  // Frame hooks.
  virtual void on_frame() {}
  virtual void on_fixed_step() {}
  virtual void on_after_frame() {}
  virtual void on_before_render(Camera& camera) { (void)camera; }
  virtual void on_gui() {}

  // Physics events: reach every component on both objects.
  virtual void on_trigger_enter(Collider& other) { (void)other; }
  virtual void on_trigger_exit(Collider& other) { (void)other; }
  virtual void on_collision_enter(const Collision& collision) { (void)collision; }
  virtual void on_collision_exit(const Collision& collision) { (void)collision; }

  // Engine internals.
  std::uint32_t hooks() const { return hooks_; }
  void set_hooks(std::uint32_t hooks) { hooks_ = hooks; }
  void set_type_info(const TypeInfo* info) { type_info_ = info; }
  void bind(Node* node, std::uint64_t id, std::uint64_t order) {
    node_ = node;
    id_ = id;
    order_ = order;
  }
  std::uint64_t order() const { return order_; }
  void mark_created() { created_ = true; }
  void mark_started() { started_ = true; }
  bool live() const { return live_; }  // on_enable ran and on_disable has not since
  void set_live(bool live) { live_ = live; }
  bool destroy_requested() const { return destroy_requested_; }
  void mark_destroy_requested() { destroy_requested_ = true; }
  bool start_pending() const { return start_pending_; }
  void set_start_pending(bool pending) { start_pending_ = pending; }

 private:
  Node* node_ = nullptr;
  std::uint64_t id_ = 0;
  std::uint64_t order_ = 0;
  const TypeInfo* type_info_ = nullptr;
  std::uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroy_requested_ = false;
  bool start_pending_ = false;
};

// The hooks that T overrides: a hook that T (or a class between Component and T) declares has a
// member-pointer type of that class rather than of Component.
template <class T>
constexpr std::uint32_t hooks_of() {
  std::uint32_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) h |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::on_fixed_step), void (Component::*)()>)
    h |= kHookFixedStep;
  if constexpr (!std::is_same_v<decltype(&T::on_after_frame), void (Component::*)()>)
    h |= kHookAfterFrame;
  if constexpr (!std::is_same_v<decltype(&T::on_before_render), void (Component::*)(Camera&)>)
    h |= kHookBeforeRender;
  if constexpr (!std::is_same_v<decltype(&T::on_gui), void (Component::*)()>) h |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_enter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::on_trigger_exit), void (Component::*)(Collider&)>)
    h |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::on_collision_enter),
                                void (Component::*)(const Collision&)> ||
                !std::is_same_v<decltype(&T::on_collision_exit),
                                void (Component::*)(const Collision&)>)
    h |= kHookCollision;
  return h;
}

// The first component of type T on a node, as `Node::get<T>()` finds it, kept from one call to
// the next for code that asks every frame. A node's components are only ever added at the end of
// its list, so its first T stays the first until it goes: the kept one answers while it lives, no
// destroy has been asked for and it is on the node asked about; otherwise the node is searched
// again. Finding none is not kept, so a T added later is found by the next call.
template <class T>
class FirstOnNode {
 public:
  template <class N>
  T* of(const N& node) {
    if (T* t = kept_.get(); t && !t->destroy_requested() && &t->node() == &node) return t;
    T* found = node.template get<T>();
    kept_ = found;
    return found;
  }

 private:
  Ref<T> kept_;
};

template <class T, class... Args>
std::unique_ptr<T> make_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->set_hooks(hooks_of<T>());
  return c;
}

}  // namespace gw
