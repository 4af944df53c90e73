#pragma once
// A scene object: transform, hierarchy, active flag, tag, name, physics layer and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace gw {

class Component;
class Scene;

enum class Space { Self, World };

class Node final : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  // Identity.
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }  // physics layer 0-31
  void set_layer(int layer) { layer_ = layer; }

  // Active state. Deactivating disables every component below and ends their routines.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  // Hierarchy.
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return child_view_; }
  std::size_t child_count() const { return children_.size(); }
  Node* child(std::size_t index) const {
    return index < children_.size() ? child_view_[index] : nullptr;
  }
  // A descendant by relative path "A/B/C"; nullptr when absent.
  Node* find(std::string_view path) const;
  // The path from the scene root, "Site/Crane/Boom".
  std::string path() const;
  Node* root();
  bool is_child_of(const Node* ancestor) const;
  // Moves this node under `parent` (nullptr: a root of its scene). With keep_world the world pose
  // is kept and the local pose recomputed; without it the local pose is kept.
  void set_parent(Node* parent, bool keep_world = true);
  Scene* scene() const { return scene_; }

  // Local transform.
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p);
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q);
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s);
  Vec3 local_euler_angles() const { return euler_angles_of(local_rotation_); }
  void set_local_euler_angles(Vec3 degrees) { set_local_rotation(euler(degrees)); }

  // World transform.
  Vec3 position() const {
    update_world();
    return world_position_;
  }
  void set_position(Vec3 p);
  Quat rotation() const {
    update_world();
    return world_rotation_;
  }
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return euler_angles_of(rotation()); }
  void set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
  Vec3 lossy_scale() const {
    update_world();
    return world_scale_;
  }
  void set_position_and_rotation(Vec3 p, Quat q);

  Vec3 right() const { return quat_right(rotation()); }
  Vec3 up() const { return quat_up(rotation()); }
  Vec3 forward() const { return quat_forward(rotation()); }

  // Turns by Euler angles in the node's own frame (Self: rotation * Euler(e)) or in world space.
  void rotate(Vec3 euler_degrees, Space space = Space::Self);
  // Turns by `degrees` about `axis`, given in the node's own frame (Self) or in world space.
  void rotate(Vec3 axis, float degrees, Space space);
  // Pivots about the world point `point` by `degrees` about the world axis `axis`.
  void rotate_around(Vec3 point, Vec3 axis, float degrees);
  // Points forward at `target`, with up toward `up_hint`.
  void look_at(Vec3 target, Vec3 up_hint = Vec3(0, 1, 0));
  // Moves by `delta`, in the node's own axes (Self) or world axes.
  void translate(Vec3 delta, Space space = Space::Self);

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return glm::inverse(rotation()) * world; }
  Mat4 local_to_world() const;
  // Changes whenever the world pose is worked out afresh (after this node or one above it moved),
  // so that what is derived from the pose can be kept until it does.
  std::uint32_t world_version() const {
    update_world();
    return world_version_;
  }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The first component of type T; one whose destroy has been asked for is gone at once, though
  // it is carried out at the end of the frame.
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->handles_valid() && !c->destroy_requested())
        return t;
    return nullptr;
  }
  template <class T>
  T* get_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_in_parent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const;
  // Creates a component of type T on this node (see Scene::attach for the lifecycle).
  template <class T, class... Args>
  T* add(Args&&... args);
  Component* add_component(std::unique_ptr<Component> component);

  // Engine internals.
  void attach_child(std::unique_ptr<Node> child, std::size_t index = static_cast<std::size_t>(-1));
  std::unique_ptr<Node> detach_child(Node* child);
  void set_scene_recursive(Scene* scene);
  void refresh_active_in_hierarchy();
  bool destroy_requested() const { return destroy_requested_; }
  void mark_destroy_requested() { destroy_requested_ = true; }
  std::unique_ptr<Component> remove_component(Component* c);

  static Vec3 euler_angles_of(Quat q) { return gw::euler_angles(q); }

 private:
  void invalidate_world() const;
  // The world pose worked out where it is stale (the common case, a pose still good, inline).
  void update_world() const {
    if (world_dirty_) recompute_world();
  }
  void recompute_world() const;
  void rebuild_child_view();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_requested_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Node*> child_view_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1, 1, 1};

  // World pose cache. Invariant: a dirty node has only dirty descendants.
  mutable bool world_dirty_ = true;
  mutable std::uint32_t world_version_ = 0;
  mutable Vec3 world_position_{0, 0, 0};
  mutable Quat world_rotation_{1, 0, 0, 0};
  mutable Vec3 world_scale_{1, 1, 1};
};

}  // namespace gw

namespace gw {

template <class T>
T* Node::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = get<T>()) return t;
  for (Node* c : child_view_)
    if (T* t = c->get_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void Node::get_all_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->handles_valid()) out.push_back(t);
  for (Node* c : child_view_) c->get_all_in_children<T>(out, include_inactive);
}

template <class T, class... Args>
T* Node::add(Args&&... args) {
  auto component = make_component<T>(std::forward<Args>(args)...);
  return static_cast<T*>(add_component(std::move(component)));
}

}  // namespace gw
