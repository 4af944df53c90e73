/*
 * Keeps the node tree: who owns children and components, which nodes are active, and poses held as
 * local values with cached world values beside them. Pose setters write the local value and
 * refresh or mark stale the world poses that depend on it; world-space reads bring the cache up to
 * date, parent before child. Reparenting moves ownership first, then settles scene membership,
 * pose and active state. Activation changes and added components are passed to the engine, which
 * runs the callbacks.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace gw {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Components go before children, so that a component's destructor never sees a half-gone node.
  components_.clear();
  children_.clear();
}

void Node::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_active_in_hierarchy();
}

void Node::refresh_active_in_hierarchy() {
  // Reads the parent's cached flag, so a parent must be refreshed before its children. An
  // unchanged result ends the walk, as nothing below depends on anything else that changed above.
  bool now = active_self_ && (parent_ ? parent_->active_in_hierarchy_ : true);
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Before the scene is entered only the flags change; no callbacks run.
  if (scene_ && scene_->entered() && scene_->engine())
    scene_->engine()->node_activation_changed(*this);
  // Indices: an on_enable or on_disable may add children while this runs.
  for (std::size_t i = 0; i < child_view_.size(); ++i)
    child_view_[i]->refresh_active_in_hierarchy();
}

// Walks one name per level and takes the first matching child, without trying later siblings of
// the same name. Empty parts are skipped, so "a//b" finds what "a/b" does, and an empty path gives
// this node. Inactive children match too.
Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (Node* c : at->child_view_)
      if (c->name_ == part && !c->destroy_requested_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Node*>(at);
}

std::string Node::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// A node counts as its own child here, so set_parent also refuses to put a node under itself.
bool Node::is_child_of(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// child_view_ mirrors children_ as raw pointers in the same order, so it must be rebuilt after
// each change to children_.
void Node::rebuild_child_view() {
  child_view_.clear();
  for (auto& c : children_) child_view_.push_back(c.get());
}

// An index at or past the end appends. Scene, active state and world pose are left for the caller
// to update.
void Node::attach_child(std::unique_ptr<Node> child, std::size_t index) {
  child->parent_ = this;
  if (index >= children_.size())
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  rebuild_child_view();
}

std::unique_ptr<Node> Node::detach_child(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  rebuild_child_view();
  out->parent_ = nullptr;
  return out;
}

void Node::set_scene_recursive(Scene* scene) {
  scene_ = scene;
  for (Node* c : child_view_) c->set_scene_recursive(scene);
}

void Node::set_parent(Node* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  if (new_parent && new_parent->is_child_of(this)) return;  // would make a cycle
  // Read before detaching, which clears parent_ and with it the way to the old world pose.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();

  std::unique_ptr<Node> self;
  if (parent_)
    self = parent_->detach_child(this);
  else if (scene_)
    self = scene_->detach_root(this);
  // A root outside any scene has no owner to take it from, so it stays where it is.
  if (!self) return;

  Scene* old_scene = scene_;
  // Without a new parent the node becomes a root of the scene it is already in.
  Scene* target_scene = new_parent ? new_parent->scene_ : scene_;
  if (new_parent) {
    new_parent->attach_child(std::move(self));
  } else if (target_scene) {
    target_scene->adopt_root(std::move(self));
  }
  if (target_scene != old_scene) Scene::transfer(*this, old_scene, target_scene);

  if (keep_world) {
    Quat pr = parent_ ? parent_->rotation() : identity_quat();
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1);
    // Solves for the local pose that gives the old world pose under the new parent: world scale 6
    // under a parent scale of 2 becomes local 3. An axis where the parent's scale is 0 keeps the
    // world value instead of dividing.
    local_position_ = parent_ ? parent_->inverse_transform_point(wp) : wp;
    local_rotation_ = glm::normalize(glm::inverse(pr) * wr);
    local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                        ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  invalidate_world();
  refresh_active_in_hierarchy();
}

// A stale node is taken to have only stale nodes below it, so the walk can stop there.
// recompute_world keeps this true by updating the parent first.
void Node::invalidate_world() const {
  if (world_dirty_) return;
  world_dirty_ = true;
  for (Node* c : child_view_) c->invalidate_world();
}

void Node::recompute_world() const {
  if (parent_) {
    parent_->update_world();
    world_rotation_ = parent_->world_rotation_ * local_rotation_;
    world_scale_ = parent_->world_scale_ * local_scale_;
    // Scale, then turn, then move: local x 3 under an unrotated parent at x 10 with scale 2 lands
    // at 10 + 2 * 3 = 16.
    world_position_ = parent_->world_position_ +
                      parent_->world_rotation_ * (parent_->world_scale_ * local_position_);
  } else {
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
    world_position_ = local_position_;
  }
  ++world_version_;
  world_dirty_ = false;
}

// Whether two values are the same bits: a pose set again unchanged (many parts are set every
// frame) keeps the world poses below it, which would come out the same.
template <class T>
static bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void Node::set_local_position(Vec3 p) {
  if (same_bits(p, local_position_)) return;
  local_position_ = p;
  invalidate_world();
}

void Node::set_local_rotation(Quat q) {
  // Normalized before the comparison, since the stored rotation is normalized too.
  q = glm::normalize(q);
  if (same_bits(q, local_rotation_)) return;
  local_rotation_ = q;
  // A turn leaves the node's own position and scale as they are: where its world pose is good
  // (and so its parent's), only the rotation is worked out again, with the product
  // recompute_world uses, and what hangs below is marked stale.
  if (world_dirty_) return;
  world_rotation_ = parent_ ? parent_->world_rotation_ * local_rotation_ : local_rotation_;
  ++world_version_;
  // Goes to the children directly, because invalidate_world on this node would mark its fresh pose
  // stale as well.
  for (Node* c : child_view_) c->invalidate_world();
}

void Node::set_local_scale(Vec3 s) {
  if (same_bits(s, local_scale_)) return;
  local_scale_ = s;
  invalidate_world();
}

void Node::set_position(Vec3 p) {
  set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

void Node::set_rotation(Quat q) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Both local values depend only on the parent, so they can be worked out together and cost one
// invalidation.
void Node::set_position_and_rotation(Vec3 p, Quat q) {
  const Vec3 lp = parent_ ? parent_->inverse_transform_point(p) : p;
  const Quat lq = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  if (same_bits(lp, local_position_) && same_bits(lq, local_rotation_)) return;
  local_position_ = lp;
  local_rotation_ = lq;
  invalidate_world();
}

// Self multiplies on the right, turning about the node's own axes; otherwise the turn goes on the
// left, about the world's.
void Node::rotate(Vec3 e, Space space) {
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * euler(e));
  else
    set_rotation(euler(e) * rotation());
}

void Node::rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self)
    set_local_rotation(local_rotation_ * angle_axis(degrees, axis));
  else
    set_rotation(angle_axis(degrees, axis) * rotation());
}

// Swings the position about the point and turns the node by the same amount: 180 degrees about y
// through the origin takes (1, 0, 0) to (-1, 0, 0).
void Node::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angle_axis(degrees, axis);
  Vec3 p = point + q * (position() - point);
  set_position_and_rotation(p, q * rotation());
}

void Node::look_at(Vec3 target, Vec3 up_hint) {
  Vec3 f = target - position();
  const float length = glm::length(f);
  // A target at the node's own position gives no direction, so the rotation stays.
  if (length < 1e-9f) return;
  set_rotation(look_rotation(f, length, up_hint));
}

// Self turns delta by the node's rotation but does not scale it.
void Node::translate(Vec3 delta, Space space) {
  if (space == Space::Self)
    set_position(position() + rotation() * delta);
  else
    set_position(position() + delta);
}

Vec3 Node::transform_point(Vec3 local) const {
  update_world();
  return world_position_ + world_rotation_ * (world_scale_ * local);
}

// Undoes transform_point in reverse order: move, turn, scale. An axis with scale 0 is left
// undivided.
Vec3 Node::inverse_transform_point(Vec3 world) const {
  update_world();
  Vec3 v = glm::inverse(world_rotation_) * (world - world_position_);
  return Vec3(world_scale_.x != 0 ? v.x / world_scale_.x : v.x,
              world_scale_.y != 0 ? v.y / world_scale_.y : v.y,
              world_scale_.z != 0 ? v.z / world_scale_.z : v.z);
}

Mat4 Node::local_to_world() const {
  update_world();
  Mat4 m = glm::mat4_cast(world_rotation_);
  // Scaling the rotation's columns applies scale before rotation, matching transform_point.
  m[0] *= world_scale_.x;
  m[1] *= world_scale_.y;
  m[2] *= world_scale_.z;
  m[3] = Vec4(world_position_, 1);
  return m;
}

Component* Node::add_component(std::unique_ptr<Component> component) {
  Component* c = component.get();
  Engine* engine = scene_ ? scene_->engine() : Engine::current_or_null();
  std::uint64_t id = engine ? engine->next_object_id() : 0;
  std::uint64_t order = engine ? engine->next_order() : 0;
  // Bound and stored before the engine hears of it, as component_added reads the component's node
  // and may run on_create at once.
  c->bind(this, id, order);
  components_.push_back(std::move(component));
  if (scene_ && engine) engine->component_added(*c);
  return c;
}

// Hands ownership to the caller and runs no callbacks; Engine::destroy_now tears the component
// down before calling this.
std::unique_ptr<Component> Node::remove_component(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& p) { return p.get() == c; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> out = std::move(*it);
  components_.erase(it);
  return out;
}

}  // namespace gw
