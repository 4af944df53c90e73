#pragma once
// The solid a drawn primitive fills in the world, as a parallelepiped (a node's unit cube through
// its local-to-world matrix; cylinders and spheres are taken as the box around them), and a
// clearance test between two of them by separating axes.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/scene/node.h"

namespace gw::test {

struct SolidBox {
  const Node* node = nullptr;
  std::array<Vec3, 8> corners{};

  static SolidBox of(const Node& n) {
    SolidBox b;
    b.node = &n;
    const Mat4 m = n.local_to_world();
    for (int i = 0; i < 8; ++i) {
      const Vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1);
      b.corners[static_cast<std::size_t>(i)] = Vec3(m * local);
    }
    return b;
  }
  // The three edge directions (corner 0 to corners 1, 2 and 4).
  std::array<Vec3, 3> edges() const {
    return {corners[1] - corners[0], corners[2] - corners[0], corners[4] - corners[0]};
  }
  float lowest() const {
    float y = corners[0].y;
    for (const Vec3& c : corners) y = std::min(y, c.y);
    return y;
  }
};

// False when an axis that could separate the two solids (a face normal of either, or the cross of
// an edge of each) shows a gap of at least `gap` metres between them; true when they are closer
// than that or share a volume. The largest gap over those axes never exceeds the true distance,
// so a false is certain and a true may be a near miss at a corner.
inline bool closer_than(const SolidBox& a, const SolidBox& b, float gap) {
  std::vector<Vec3> axes;
  const auto ea = a.edges(), eb = b.edges();
  for (const auto& e : {ea, eb})
    for (int i = 0; i < 3; ++i) axes.push_back(glm::cross(e[(i + 1) % 3], e[(i + 2) % 3]));
  for (const Vec3& u : ea)
    for (const Vec3& v : eb) axes.push_back(glm::cross(u, v));
  for (Vec3 axis : axes) {
    const float len = glm::length(axis);
    if (len < 1e-6f) continue;
    axis /= len;
    float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
    for (const Vec3& c : a.corners) {
      a0 = std::min(a0, glm::dot(c, axis));
      a1 = std::max(a1, glm::dot(c, axis));
    }
    for (const Vec3& c : b.corners) {
      b0 = std::min(b0, glm::dot(c, axis));
      b1 = std::max(b1, glm::dot(c, axis));
    }
    if (b0 - a1 >= gap || a0 - b1 >= gap) return false;
  }
  return true;
}

// The solids of every drawn primitive at or under `root` (planes and quads are flat and left out).
inline std::vector<SolidBox> solids_under(const Node& root) {
  std::vector<SolidBox> out;
  std::vector<const Node*> stack{&root};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (const auto* r = n->get<MeshRenderer>();
        r && r->mesh != MeshShape::None && r->mesh != MeshShape::Plane &&
        r->mesh != MeshShape::Quad && n->active_in_hierarchy())
      out.push_back(SolidBox::of(*n));
    for (const Node* c : n->children()) stack.push_back(c);
  }
  return out;
}

}  // namespace gw::test
