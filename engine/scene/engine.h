#pragma once
// The engine: scenes, the frame loop and the services components reach through engine().
//
// One call of frame(dt):
//  1. input edges of this frame; time advances (delta_time = dt, at most 1/3 s)
//  2. a scene load requested earlier takes effect (background loads once ready)
//  3. start: every component enabled since the last frame that has not started
//  4. fixed steps of 0.02 s: on_fixed_step, the physics step, trigger and collision events
//  5. on_frame of every enabled component, in scene order
//  6. routines waiting for the next frame or for seconds that are up resume
//  7. on_after_frame
//  8. render: before-render callbacks and draws per camera, then the GUI pass
//  9. routines waiting for the end of the frame resume
// 10. requested destroys are carried out; a load requested now waits for step 2 of the next frame
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"

namespace gw {

class Input;
class SaveStore;
class RoutineScheduler;
class Registry;
class Camera;

// What the frame loop asks of the physics layer (engine/physics implements it).
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  // Bodies take their nodes' poses (kinematic bodies, moved nodes) before the step.
  virtual void sync_from_nodes() = 0;
  virtual void step(float dt) = 0;
  // Nodes take their bodies' poses, then trigger and collision events are sent.
  virtual void sync_to_nodes_and_dispatch() = 0;
  // Called once per frame after the fixed steps (interpolation of bodies that ask for it).
  virtual void interpolate(float alpha) { (void)alpha; }
  // A scene is about to be destroyed / was entered.
  virtual void scene_unloading(Scene& scene) { (void)scene; }
};

// What the frame loop asks of a renderer: the headless recorder or the window's OpenGL one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Runs before-render callbacks and draws for every enabled camera of the scenes, then the GUI.
  virtual void render(Engine& engine) = 0;
  // Draws one camera now, from inside the render pass (Camera::render()).
  virtual void render_camera(Engine& engine, Camera& camera) {
    (void)engine;
    (void)camera;
  }
};

// The sound mixer: the silent one advances playback state; the window build plays through OpenAL.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void update(Engine& engine, float dt) = 0;
};

struct EngineOptions {
  std::uint64_t seed = Random::kDefaultSeed;
  std::unique_ptr<SaveStore> store;  // in-memory when empty
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running game (the last one constructed and not yet destroyed).
  static Engine& current();
  static Engine* current_or_null();

  // Services.
  const Time& time() const { return time_; }
  Time& mutable_time() { return time_; }
  // A pause panel stops game time: no physics steps, no waits in seconds run out, delta_time 0;
  // frame callbacks, the widgets and unscaled time go on. Entering a scene ends a pause.
  void set_paused(bool paused) { time_.time_scale = paused ? 0.0f : 1.0f; }
  bool paused() const { return time_.time_scale == 0; }
  Input& input() { return *input_; }
  SaveStore& store() { return *store_; }
  void replace_store(std::unique_ptr<SaveStore> store);
  Services& services() { return services_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return *routines_; }

  // Backends. The engine runs without physics and with the headless renderer and silent mixer
  // until others are installed.
  void set_physics(std::unique_ptr<PhysicsStepper> physics);
  PhysicsStepper* physics() const { return physics_.get(); }
  void set_renderer(std::unique_ptr<RenderBackend> renderer);
  RenderBackend& renderer() { return *renderer_; }
  void set_audio(std::unique_ptr<AudioBackend> audio);
  AudioBackend& audio() { return *audio_; }

  // Scenes. A source builds a scene by name (nodes and components made, not yet created);
  // it returns nullptr for an unknown name and throws for a bad file.
  using SceneSource = std::function<std::unique_ptr<Scene>(Engine&, std::string_view name)>;
  void set_scene_source(SceneSource source) { source_ = std::move(source); }
  // Loads and enters a scene at once (the first scene of a run, tests).
  Scene& load_scene_now(std::string_view name);
  // Enters an already built scene at once.
  Scene& enter_scene(std::unique_ptr<Scene> scene);
  // Requests a load; it takes effect at step 2 of the next frame.
  void load_scene(std::string_view name);
  // Requests a background load; it takes effect at step 2 once ready (the frame after next).
  struct LoadProgress {
    bool done = false;
    float progress = 0;  // 0 to 0.9 while loading, 1 when done
  };
  const LoadProgress& load_scene_in_background(std::string_view name);
  const LoadProgress& background_load() const { return background_; }
  Scene* active_scene() const { return active_.get(); }
  // Why the last requested load failed (the old scene goes on); empty when none has.
  const std::string& load_failure() const { return load_failure_; }
  const std::string& active_scene_name() const;
  // The scene that holds objects kept across loads.
  Scene& kept() { return *kept_; }
  // Moves a root node into the kept scene so that it survives scene loads.
  void keep_across_loads(Node& node);

  // Lookups over the active scene and the kept objects.
  Node* find_name(std::string_view name) const;
  Node* find_tag(std::string_view tag) const;
  void find_all_tag(std::string_view tag, std::vector<Node*>& out) const;
  Node* find_path(std::string_view path) const;
  template <class T>
  T* find_component() const {
    if (active_)
      if (T* t = active_->find_component<T>()) return t;
    return kept_->find_component<T>();
  }
  template <class T>
  void find_components(std::vector<T*>& out) const {
    if (active_) active_->find_components<T>(out);
    kept_->find_components<T>(out);
  }

  // Destroys at step 10 of this frame; outside a frame at once, or, when asked by a callback that
  // entering a scene or instantiating a template runs, as soon as those callbacks are over.
  void destroy(Node& node);
  void destroy(Component& component);
  void destroy_now(Node& node);
  void destroy_now(Component& component);

  // The frame loop.
  // dt in seconds; double so that game time sums exactly at any fixed frame rate.
  void frame(double dt);
  bool in_frame() const { return in_frame_; }
  // The app is paused (sent to the background) or resumed: every live component of the kept and
  // the active scene gets on_application_pause, in scene order; a pause then flushes the store.
  void application_pause(bool paused);
  bool application_paused() const { return app_paused_; }
  // The immediate-mode GUI pass (renderers call it after their draws).
  void run_gui_pass();
  // Every started, live component with the hook, kept objects first, then the active scene.
  template <class F>
  void each_live_with_hook(Hook hook, F&& visit) {
    for (Scene* s : {kept_.get(), active_.get()}) {
      if (!s) continue;
      const auto& list = s->with_hook(hook);
      const std::size_t n = list.size();
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && c->live() && c->started()) visit(*c);
    }
  }
  // Callbacks the engine runs at step 1 of every frame, before the input edges (the timeline
  // player, tests).
  void add_frame_begin_hook(std::function<void(Engine&)> hook) {
    frame_begin_hooks_.push_back(std::move(hook));
  }

  // A subtree built outside any scene (a template) was attached to `scene` (under a node of it, or
  // as a root): its components are registered and, when the scene runs and the nodes are active,
  // created and enabled.
  void adopt_subtree(Node& root, Scene& scene);

  // Lifecycle internals used by Node and Component.
  void component_added(Component& c);
  void component_enabled_changed(Component& c);
  void node_activation_changed(Node& node);
  std::uint64_t next_object_id() { return ++last_id_; }

 private:
  void apply_pending_load();
  void enter(std::unique_ptr<Scene> scene);
  void unload_active();
  void create_and_enable(Component& c);
  void make_live(Component& c);
  void make_dead(Component& c);
  void run_starts();
  void run_hook_list(Hook hook);
  void carry_out_destroys();
  void tear_down_node(Node& node);
  void tear_down_component(Component& c);
  void carry_out_deferred_destroys();

  Time time_;
  double accumulator_ = 0;
  Random random_;
  Services services_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SaveStore> store_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<PhysicsStepper> physics_;
  std::unique_ptr<RenderBackend> renderer_;
  std::unique_ptr<AudioBackend> audio_;
  SceneSource source_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::string pending_load_;
  bool load_pending_ = false;
  std::string background_name_;
  int background_frames_ = -1;
  LoadProgress background_;
  std::string load_failure_;
  std::vector<Component*> pending_start_;
  std::vector<Ref<Node>> destroy_nodes_;
  std::vector<Ref<Component>> destroy_components_;
  std::vector<std::function<void(Engine&)>> frame_begin_hooks_;
  bool in_frame_ = false;
  bool app_paused_ = false;
  int defer_destroys_ = 0;  // > 0 while entering a scene or adopting a template outside a frame
  std::uint64_t last_id_ = 0;
  std::uint64_t order_ = 0;

 public:
  std::uint64_t next_order() { return ++order_; }
};

}  // namespace gw
