/*
 * Owns a scene's root nodes, finds nodes in the tree, places template copies and keeps the
 * component lists grouped by hook bit. Roots sit in two parallel vectors, one that owns them and
 * one of plain pointers that the lookups walk, so a change to one must be made to the other. A
 * template copy is built, attached, posed and then registered, in that order. Removing a component
 * leaves a null in its lists until compact_lists runs, so code that reads them must skip nulls.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <bit>

#include "engine/scene/engine.h"

namespace gw {

Scene::Scene(std::string name) : name_(std::move(name)), engine_(Engine::current_or_null()) {}

Scene::~Scene() {
  // Nodes go first while the lists still exist; components do not call back into the scene
  // from their destructors.
  roots_.clear();
}

Node* Scene::create_node(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(std::move(name));
  Node* raw = node.get();
  raw->set_scene_recursive(this);
  if (parent) {
    parent->attach_child(std::move(node));
  } else {
    roots_.push_back(std::move(node));
    root_view_.push_back(raw);
  }
  raw->refresh_active_in_hierarchy();
  return raw;
}

Node* Scene::adopt_root(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  roots_.push_back(std::move(node));
  root_view_.push_back(raw);
  return raw;
}

void Scene::make_room_for_roots(std::size_t more) {
  // Counts from capacity, not size: with 3 roots in room for 8, asking for 10 more gives room for
  // at least 18.
  roots_.reserve(roots_.capacity() + more);
  root_view_.reserve(root_view_.capacity() + more);
}

// Hands ownership to the caller, or returns null when `node` is not a root here. Component
// registrations are left as they were; transfer moves those.
std::unique_ptr<Node> Scene::detach_root(Node* node) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  roots_.erase(it);
  root_view_.erase(std::find(root_view_.begin(), root_view_.end(), node));
  return out;
}

Node* Scene::find_path(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  // Root names may repeat, so a root that lacks the rest of the path does not end the search.
  // "Site/Crane/Boom" is split into "Site" and "Crane/Boom".
  for (Node* r : root_view_)
    if (r->name() == first && !r->destroy_requested()) {
      if (Node* n = r->find(rest)) return n;
    }
  return nullptr;
}

static Node* find_in(Node* n, const std::function<bool(const Node&)>& match) {
  // An inactive node, or one waiting to be destroyed, hides its whole subtree, since the walk
  // stops before its children.
  if (!n->active_in_hierarchy() || n->destroy_requested()) return nullptr;
  if (match(*n)) return n;
  for (Node* c : n->children())
    if (Node* f = find_in(c, match)) return f;
  return nullptr;
}

Node* Scene::find_name(std::string_view name) const {
  for (Node* r : root_view_)
    if (Node* n = find_in(r, [&](const Node& x) { return x.name() == name; })) return n;
  return nullptr;
}

Node* Scene::find_tag(std::string_view tag) const {
  for (Node* r : root_view_)
    if (Node* n = find_in(r, [&](const Node& x) { return x.tag() == tag; })) return n;
  return nullptr;
}

static void collect_tag(Node* n, std::string_view tag, std::vector<Node*>& out) {
  if (!n->active_in_hierarchy() || n->destroy_requested()) return;
  if (n->tag() == tag) out.push_back(n);
  for (Node* c : n->children()) collect_tag(c, tag, out);
}

void Scene::find_all_tag(std::string_view tag, std::vector<Node*>& out) const {
  for (Node* r : root_view_) collect_tag(r, tag, out);
}

// Parents come before children, inactive nodes included. `visit` must not add or remove nodes in
// the lists being walked, as that can invalidate the loops' iterators.
static void visit_all(Node& n, const std::function<void(Node&)>& visit) {
  visit(n);
  for (Node* c : n.children()) visit_all(*c, visit);
}

void Scene::each_node(const std::function<void(Node&)>& visit) const {
  for (Node* r : root_view_) visit_all(*r, visit);
}

Node* Scene::instantiate(std::string_view template_name, Node* parent) {
  return place_template(template_name, nullptr, nullptr, parent);
}

Node* Scene::instantiate(std::string_view template_name, Vec3 position, Quat rotation,
                         Node* parent) {
  return place_template(template_name, &position, &rotation, parent);
}

Node* Scene::place_template(std::string_view template_name, const Vec3* position,
                            const Quat* rotation, Node* parent) {
  if (!template_factory_) return nullptr;
  std::unique_ptr<Node> built = template_factory_(*this, template_name);
  if (!built) return nullptr;
  Node* root = built.get();
  // A parent's scene wins over this one, so the copy is registered where it will live.
  Scene& target = parent && parent->scene() ? *parent->scene() : *this;
  if (parent)
    parent->attach_child(std::move(built));
  else
    adopt_root(std::move(built));
  // The pose first, so that on_create and on_enable see where the copy stands.
  if (position && rotation) root->set_position_and_rotation(*position, *rotation);
  if (Engine* e = target.engine())
    e->adopt_subtree(*root, target);
  else {
    // Without an engine the components are only registered; the copy comes from no scene, so there
    // is nothing to unregister.
    transfer(*root, nullptr, &target);
    root->refresh_active_in_hierarchy();
  }
  return root;
}

void Scene::register_component(Component* c) {
  all_.push_back(c);
  std::uint32_t hooks = c->hooks();
  // Hooks are read once, here: a mask of binary 101 puts the component in lists 0 and 2.
  for (int bit = 0; bit < 7; ++bit)
    if (hooks & (1u << bit)) lists_[bit].push_back(c);
}

void Scene::unregister_component(Component* c) {
  // Nulling keeps the other entries at their index, so a loop over a list is not shifted when a
  // component goes.
  auto null_out = [&](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) *it = nullptr;
  };
  null_out(all_);
  for (auto& list : lists_) null_out(list);
  needs_compact_ = true;
}

const std::vector<Component*>& Scene::with_hook(Hook hook) const {
  // The bit's position is the index: a hook value of 4 gives list 2. The lowest set bit must be
  // among the low seven.
  return lists_[std::countr_zero(static_cast<std::uint32_t>(hook))];
}

void Scene::compact_lists() {
  if (!needs_compact_) return;
  auto compact = [](std::vector<Component*>& list) {
    // Keeps the order of the survivors but shifts them, so this must not run while a list is being
    // walked.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  };
  compact(all_);
  for (auto& list : lists_) compact(list);
  needs_compact_ = false;
}

void Scene::transfer(Node& node, Scene* from, Scene* to) {
  std::vector<Component*> moved;
  // Gathered once, inactive nodes included, so that both scenes handle the same set. Registering
  // appends them to the target's lists in depth-first order.
  node.get_all_in_children<Component>(moved, true);
  if (from)
    for (Component* c : moved) from->unregister_component(c);
  node.set_scene_recursive(to);
  if (to)
    for (Component* c : moved) to->register_component(c);
}

}  // namespace gw
