#pragma once
// A loaded scene: its root nodes, the per-hook component lists in scene order and the lookups
// components use (by name, tag and component type).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace gw {

class Engine;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }
  void set_engine(Engine* engine) { engine_ = engine; }
  // False until the scene has been entered (its components created).
  bool entered() const { return entered_; }

  // The scene's edge below: a body that falls under this height (world Y, metres) has left the
  // playable area and is put back where it last rested (engine/physics).
  static constexpr float kDefaultFloorDepth = -100.0f;
  float floor_depth() const { return floor_depth_; }
  void set_floor_depth(float depth) { floor_depth_ = depth; }

  // Roots and creation.
  Node* create_node(std::string name, Node* parent = nullptr);
  Node* adopt_root(std::unique_ptr<Node> node);
  const std::vector<Node*>& roots() const { return root_view_; }
  std::unique_ptr<Node> detach_root(Node* node);
  // Room for `more` roots beyond the room there is already, so that nodes lifted to the top later
  // (pooled copies that leave their holder) never make a frame allocate.
  void make_room_for_roots(std::size_t more);

  // Lookups. Paths start at a root: "Site/Crane/Boom". Name and tag lookups see active nodes only.
  Node* find_path(std::string_view path) const;
  Node* find_name(std::string_view name) const;
  Node* find_tag(std::string_view tag) const;
  void find_all_tag(std::string_view tag, std::vector<Node*>& out) const;
  template <class T>
  T* find_component() const {
    for (Node* r : root_view_)
      if (T* t = r->get_in_children<T>()) return t;
    return nullptr;
  }
  template <class T>
  void find_components(std::vector<T*>& out) const {
    for (Node* r : root_view_) r->get_all_in_children<T>(out);
  }
  // Visits every node, depth first in scene order.
  void each_node(const std::function<void(Node&)>& visit) const;

  // Templates (prefabs), instantiated by name under `parent` (nullptr: a new root of this scene),
  // optionally at a world pose that is in place before the new components are created; nullptr
  // for an unknown name. The factory builds the named subtree outside any scene.
  using TemplateFactory = std::function<std::unique_ptr<Node>(Scene&, std::string_view name)>;
  void set_template_factory(TemplateFactory factory) { template_factory_ = std::move(factory); }
  Node* instantiate(std::string_view template_name, Node* parent = nullptr);
  Node* instantiate(std::string_view template_name, Vec3 position, Quat rotation,
                    Node* parent = nullptr);

  // Engine internals: component lists, in scene (creation) order.
  void register_component(Component* c);
  void unregister_component(Component* c);
  const std::vector<Component*>& all_components() const { return all_; }
  const std::vector<Component*>& with_hook(Hook hook) const;
  void compact_lists();
  void mark_entered() { entered_ = true; }
  // Moves the registrations of every component below `node` from one scene to another and points
  // the nodes at the new scene.
  static void transfer(Node& node, Scene* from, Scene* to);

 private:
  Node* place_template(std::string_view template_name, const Vec3* position, const Quat* rotation,
                       Node* parent);

  std::string name_;
  Engine* engine_ = nullptr;
  bool entered_ = false;
  float floor_depth_ = kDefaultFloorDepth;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> root_view_;
  std::vector<Component*> all_;
  // One list per hook bit, same order as `all_`. Removed entries are nulled and compacted later.
  std::vector<Component*> lists_[7];
  bool needs_compact_ = false;
  TemplateFactory template_factory_;
};

}  // namespace gw
