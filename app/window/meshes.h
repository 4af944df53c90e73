#pragma once
// The primitive meshes the renderer draws, built on the CPU once at start-up. Sizes follow
// engine/render/render.h: box, sphere, cylinder and capsule fit a 1 m cube (cylinder and capsule
// along +Y), the plane is 10 m x 10 m in XZ facing +Y, the quad 1 m x 1 m in XY facing -Z.
//
// Triangles wind counter-clockwise about their outward normal in the usual right-handed sense
// (cross(b - a, c - a) points out). The world is left-handed, so on screen a front face turns
// clockwise; the renderer sets its front face to match.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render.h"

namespace gw {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit, outward
  Vec2 uv;      // 0..1 across each face (box: each face; plane: the whole plane)
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
};

// The mesh of a shape; empty for MeshShape::None.
// Round shapes come in two levels of detail: the full one, and a coarse one for shapes that
// cover only a few pixels on the screen (12 segments round instead of 32).
enum class MeshDetail { Full, Coarse };

MeshData build_mesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);

}  // namespace gw
