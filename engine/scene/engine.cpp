#include "engine/scene/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/headless_renderer.h"
#include "engine/routine/routine.h"
#include "engine/store/save_store.h"

namespace gw {

namespace {
Engine* g_current = nullptr;

// Holds back destroys asked for while the engine runs callbacks outside a frame, so that no
// component or node is freed under a loop that still visits it.
struct DestroyDeferral {
  int& depth;
  explicit DestroyDeferral(int& d) : depth(d) { ++depth; }
  ~DestroyDeferral() { --depth; }
  DestroyDeferral(const DestroyDeferral&) = delete;
  DestroyDeferral& operator=(const DestroyDeferral&) = delete;
};
}  // namespace

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      input_(std::make_unique<Input>()),
      store_(options.store ? std::move(options.store) : make_memory_store()),
      routines_(std::make_unique<RoutineScheduler>()),
      renderer_(make_headless_renderer()),
      audio_(make_silent_mixer()) {
  g_current = this;
  kept_ = std::make_unique<Scene>("DontDestroyOnLoad");
  kept_->set_engine(this);
  kept_->mark_entered();
  pending_start_.reserve(256);
}

Engine::~Engine() {
  // Components may stop routines and touch the store while going away; a destroy they ask for
  // is moot, as everything goes.
  ++defer_destroys_;
  if (active_) unload_active();
  if (kept_) {
    for (Component* c : kept_->all_components())
      if (c) make_dead(*c);
    for (Component* c : kept_->all_components())
      if (c) {
        if (c->created()) c->on_destroy();
        routines_->stop_all(c->id());
      }
    kept_.reset();
  }
  routines_.reset();
  physics_.reset();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::current_or_null() {
  return g_current;
}

void Engine::replace_store(std::unique_ptr<SaveStore> store) {
  store_ = std::move(store);
}
void Engine::set_physics(std::unique_ptr<PhysicsStepper> physics) {
  physics_ = std::move(physics);
}
void Engine::set_renderer(std::unique_ptr<RenderBackend> renderer) {
  renderer_ = std::move(renderer);
}
void Engine::set_audio(std::unique_ptr<AudioBackend> audio) {
  audio_ = std::move(audio);
}

const std::string& Engine::active_scene_name() const {
  static const std::string none;
  return active_ ? active_->name() : none;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& Engine::load_scene_now(std::string_view name) {
  if (!source_) throw std::runtime_error("no scene source is set");
  std::unique_ptr<Scene> scene = source_(*this, name);
  if (!scene) throw std::runtime_error("scene \"" + std::string(name) + "\" not found");
  return enter_scene(std::move(scene));
}

Scene& Engine::enter_scene(std::unique_ptr<Scene> scene) {
  {
    DestroyDeferral defer(defer_destroys_);
    if (active_) unload_active();
    enter(std::move(scene));
  }
  carry_out_deferred_destroys();
  return *active_;
}

void Engine::load_scene(std::string_view name) {
  pending_load_ = std::string(name);
  load_pending_ = true;
  log().info("load scene \"" + pending_load_ + "\"");
}

const Engine::LoadProgress& Engine::load_scene_in_background(std::string_view name) {
  background_name_ = std::string(name);
  background_frames_ = 1;
  background_ = LoadProgress{false, 0.0f};
  log().info("load scene \"" + background_name_ + "\" in the background");
  return background_;
}

void Engine::apply_pending_load() {
  std::string name;
  if (load_pending_) {
    name = std::move(pending_load_);
    load_pending_ = false;
  } else if (background_frames_ >= 0) {
    if (background_frames_ > 0) {
      --background_frames_;
      background_.progress = 0.9f;
      return;
    }
    name = std::move(background_name_);
    background_frames_ = -1;
  } else {
    return;
  }
  std::unique_ptr<Scene> scene;
  try {
    scene = source_ ? source_(*this, name) : nullptr;
  } catch (const std::exception& e) {
    load_failure_ = e.what();
    log().error(load_failure_);
    background_ = LoadProgress{true, 1.0f};
    return;
  }
  if (!scene) {
    load_failure_ = "scene \"" + name + "\" not found; staying in \"" + active_scene_name() + "\"";
    log().error(load_failure_);
    background_ = LoadProgress{true, 1.0f};
    return;
  }
  store_->flush();
  if (active_) unload_active();
  enter(std::move(scene));
  background_ = LoadProgress{true, 1.0f};
}

void Engine::enter(std::unique_ptr<Scene> scene) {
  set_paused(false);  // a pause belongs to the scene that was left
  active_ = std::move(scene);
  active_->set_engine(this);
  active_->mark_entered();
  // File order as it stands before any callback: an on_create may move its node to the kept
  // objects (or under another node), and the components there still get created here. Components
  // made by on_create are created as they are added. Nothing is freed during the loop (destroys
  // wait for step 10 or for the end of enter_scene).
  const std::vector<Component*> order = active_->all_components();
  for (Component* c : order)
    if (c && c->handles_valid() && c->node().active_in_hierarchy()) create_and_enable(*c);
}

void Engine::unload_active() {
  Scene& s = *active_;
  const auto& list = s.all_components();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) make_dead(*list[i]);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (Component* c = list[i]) {
      if (c->created()) c->on_destroy();
      routines_->stop_all(c->id());
      c->invalidate_handles();
    }
  if (physics_) physics_->scene_unloading(s);
  pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(),
                                      [&](Component* c) { return c->node().scene() == &s; }),
                       pending_start_.end());
  active_.reset();
}

void Engine::keep_across_loads(Node& node) {
  Node& root = *node.root();
  if (root.scene() == kept_.get()) return;
  Scene* from = root.scene();
  std::unique_ptr<Node> owned = from ? from->detach_root(&root) : nullptr;
  if (!owned) return;
  kept_->adopt_root(std::move(owned));
  Scene::transfer(root, from, kept_.get());
}

// ---------------------------------------------------------------------------------------------
// Lookups

Node* Engine::find_name(std::string_view name) const {
  if (active_)
    if (Node* n = active_->find_name(name)) return n;
  return kept_->find_name(name);
}

Node* Engine::find_tag(std::string_view tag) const {
  if (active_)
    if (Node* n = active_->find_tag(tag)) return n;
  return kept_->find_tag(tag);
}

void Engine::find_all_tag(std::string_view tag, std::vector<Node*>& out) const {
  if (active_) active_->find_all_tag(tag, out);
  kept_->find_all_tag(tag, out);
}

Node* Engine::find_path(std::string_view path) const {
  if (active_)
    if (Node* n = active_->find_path(path)) return n;
  return kept_->find_path(path);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::component_added(Component& c) {
  Scene* s = c.node().scene();
  if (!s) return;
  s->register_component(&c);
  if (!s->entered() || !c.node().active_in_hierarchy()) return;
  // A creation callback that destroys its own node (a duplicate that removes itself) must not
  // free it while it is being created, nor before the caller of add() has its pointer back: the
  // destroy waits for step 10 of the next frame (or the end of the next scene entry).
  DestroyDeferral defer(defer_destroys_);
  create_and_enable(c);
}

void Engine::adopt_subtree(Node& root, Scene& scene) {
  Scene::transfer(root, nullptr, &scene);
  root.refresh_active_in_hierarchy();
  if (!scene.entered()) return;
  std::vector<Component*> list;
  root.get_all_in_children<Component>(list, true);
  {
    DestroyDeferral defer(defer_destroys_);
    for (Component* c : list)
      if (c->handles_valid() && c->node().active_in_hierarchy()) create_and_enable(*c);
  }
  carry_out_deferred_destroys();
}

void Engine::create_and_enable(Component& c) {
  if (!c.created()) {
    c.mark_created();
    c.on_create();
  }
  if (c.enabled() && c.node().active_in_hierarchy() && !c.destroy_requested() && c.handles_valid())
    make_live(c);
}

void Engine::make_live(Component& c) {
  if (c.live()) return;
  c.set_live(true);
  c.on_enable();
  if (!c.started() && !c.start_pending()) {
    c.set_start_pending(true);
    pending_start_.push_back(&c);
  }
}

void Engine::make_dead(Component& c) {
  if (!c.live()) return;
  c.set_live(false);
  c.on_disable();
}

void Engine::component_enabled_changed(Component& c) {
  if (!c.node().active_in_hierarchy()) return;
  if (c.enabled())
    create_and_enable(c);
  else
    make_dead(c);
}

void Engine::node_activation_changed(Node& node) {
  // Called for the node whose state changed; its children are refreshed (and report) after it,
  // so only this node's components are handled here.
  bool active = node.active_in_hierarchy();
  for (std::size_t i = 0; i < node.components().size(); ++i) {
    Component& c = *node.components()[i];
    if (active) {
      create_and_enable(c);
    } else {
      make_dead(c);
      routines_->stop_all(c.id());
    }
  }
}

void Engine::run_starts() {
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i];
    c->set_start_pending(false);
    if (!c->live() || c->started()) continue;
    c->mark_started();
    c->on_start();
  }
  pending_start_.clear();
}

void Engine::run_gui_pass() {
  run_hook_list(kHookGui);
}

void Engine::run_hook_list(Hook hook) {
  switch (hook) {
    case kHookFrame:
      each_live_with_hook(hook, [](Component& c) { c.on_frame(); });
      break;
    case kHookFixedStep:
      each_live_with_hook(hook, [](Component& c) { c.on_fixed_step(); });
      break;
    case kHookAfterFrame:
      each_live_with_hook(hook, [](Component& c) { c.on_after_frame(); });
      break;
    case kHookGui:
      each_live_with_hook(hook, [](Component& c) { c.on_gui(); });
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Destroying

void Engine::destroy(Node& node) {
  if (!in_frame_ && defer_destroys_ == 0) {
    destroy_now(node);
    return;
  }
  if (node.destroy_requested()) return;
  node.mark_destroy_requested();
  destroy_nodes_.emplace_back(&node);
}

void Engine::destroy(Component& c) {
  if (!in_frame_ && defer_destroys_ == 0) {
    destroy_now(c);
    return;
  }
  if (c.destroy_requested()) return;
  c.mark_destroy_requested();
  destroy_components_.emplace_back(&c);
}

void Engine::tear_down_component(Component& c) {
  make_dead(c);
  if (c.created()) c.on_destroy();
  routines_->stop_all(c.id());
  if (c.start_pending()) {
    pending_start_.erase(std::remove(pending_start_.begin(), pending_start_.end(), &c),
                         pending_start_.end());
    c.set_start_pending(false);
  }
  if (Scene* s = c.node().scene()) s->unregister_component(&c);
  c.invalidate_handles();
}

void Engine::tear_down_node(Node& node) {
  // Indices: a callback may add components or children to the node on its way out.
  for (std::size_t i = 0; i < node.components().size(); ++i)
    tear_down_component(*node.components()[i]);
  for (std::size_t i = 0; i < node.children().size(); ++i) tear_down_node(*node.children()[i]);
  node.invalidate_handles();
}

void Engine::destroy_now(Node& node) {
  tear_down_node(node);
  std::unique_ptr<Node> owned;
  if (node.parent())
    owned = node.parent()->detach_child(&node);
  else if (node.scene())
    owned = node.scene()->detach_root(&node);
  // `owned` frees the subtree here.
}

void Engine::destroy_now(Component& c) {
  tear_down_component(c);
  std::unique_ptr<Component> owned = c.node().remove_component(&c);
}

void Engine::carry_out_destroys() {
  // Destroys requested by on_destroy callbacks are carried out in the same pass.
  while (!destroy_components_.empty() || !destroy_nodes_.empty()) {
    auto components = std::move(destroy_components_);
    destroy_components_.clear();
    for (auto& ref : components)
      if (Component* c = ref.get()) destroy_now(*c);
    auto nodes = std::move(destroy_nodes_);
    destroy_nodes_.clear();
    for (auto& ref : nodes)
      if (Node* n = ref.get()) destroy_now(*n);
  }
  if (active_) active_->compact_lists();
  kept_->compact_lists();
}

void Engine::carry_out_deferred_destroys() {
  if (in_frame_ || defer_destroys_ > 0) return;  // step 10, or the outermost deferral, does it
  if (destroy_nodes_.empty() && destroy_components_.empty()) return;
  DestroyDeferral defer(defer_destroys_);  // destroys asked for meanwhile join this pass
  carry_out_destroys();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::application_pause(bool paused) {
  app_paused_ = paused;
  for (Scene* s : {kept_.get(), active_.get()}) {
    if (!s) continue;
    const auto& list = s->all_components();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Component* c = list[i]; c && c->live()) c->on_application_pause(paused);
  }
  if (paused) store_->flush();
}

void Engine::frame(double dt) {
  in_frame_ = true;

  // 1. Time advances; devices and the timeline report; input edges of this frame.
  double unscaled = std::min(std::max(dt, 0.0), static_cast<double>(Time::kMaxDelta));
  double scaled = unscaled * time_.time_scale;
  time_.frame += 1;
  time_.unscaled_delta = static_cast<float>(unscaled);
  time_.unscaled_time += unscaled;
  time_.delta_time = static_cast<float>(scaled);
  time_.frame_delta = time_.delta_time;
  time_.time += scaled;
  routines_->set_clock(time_.frame, time_.time);
  for (std::size_t i = 0; i < frame_begin_hooks_.size(); ++i) frame_begin_hooks_[i](*this);
  input_->begin_frame(time_.unscaled_delta);

  // 2. Scene load.
  apply_pending_load();

  // 3. Start.
  run_starts();

  // 4. Fixed steps.
  accumulator_ += scaled;
  constexpr double kStep = 0.02;          // Time::kFixedStep, exactly
  while (accumulator_ + 1e-6 >= kStep) {  // 1 us slack for callers that pass float steps
    accumulator_ -= kStep;
    time_.in_fixed_step = true;
    time_.delta_time = Time::kFixedStep;
    run_hook_list(kHookFixedStep);
    if (physics_) {
      physics_->sync_from_nodes();
      physics_->step(Time::kFixedStep);
      physics_->sync_to_nodes_and_dispatch();
    }
    time_.in_fixed_step = false;
    time_.delta_time = time_.frame_delta;
  }
  if (physics_) physics_->interpolate(static_cast<float>(accumulator_ / kStep));

  // 5. Frame callbacks.
  run_hook_list(kHookFrame);

  // 6. Routines: next frame and seconds.
  routines_->resume_timed(time_.frame, time_.time);

  // 7. After-frame callbacks.
  run_hook_list(kHookAfterFrame);

  // 8. Render, then the GUI pass; the mixer follows the sources.
  renderer_->render(*this);
  audio_->update(*this, time_.delta_time);

  // 9. Routines waiting for the end of the frame.
  routines_->resume_end_of_frame();

  // 10. Destroys.
  carry_out_destroys();

  in_frame_ = false;
}

}  // namespace gw
