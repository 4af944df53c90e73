/*
 * Builds the vertex and index lists of the primitive shapes, each centred on the origin.
 * build_mesh() picks segment and row counts for the requested detail, then composes the shape from
 * flat quads, lathed profiles and discs that the helpers append to one MeshData. Each helper
 * offsets its indices by the number of vertices already there. The helpers do not settle which way
 * their triangles turn: orient() does that from the normals, so it has to run after the last
 * append.
 */
#include "app/window/meshes.h"

#include <cmath>
#include <utility>

namespace gw {

namespace {

constexpr float kPi = 3.14159265f;

// u and v are whole edge vectors, so each corner lies half of each away from the centre: with u =
// X and v = Y, corner (1, 0) lands at (0.5, -0.5, 0). Faces share no vertices, which keeps a box's
// edges sharp at the price of 24 vertices instead of 8.
void add_quad(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 c : corners)
    m.vertices.push_back({centre + u * (c.x - 0.5f) + v * (c.y - 0.5f), normal, c});
  for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

// A surface of revolution about +Y through profile points (radius, height) with their normals
// (radial, vertical), bottom to top.
struct ProfilePoint {
  // The normal parts need not have unit length, since add_lathe() normalises them, but they must
  // not both be zero.
  float radius, y, normal_r, normal_y, v;
};

void add_lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      // A row has segments + 1 vertices: the last repeats the first position with u = 1 instead of
      // 0, so the texture does not run backwards across the closing strip.
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2 * kPi;
      Vec3 radial(std::cos(a), 0, std::sin(a));
      Vec3 n = glm::normalize(radial * p.normal_r + Vec3(0, p.normal_y, 0));
      m.vertices.push_back({radial * p.radius + Vec3(0, p.y, 0), n, Vec2(u, p.v)});
    }
  // With 32 segments a row is 33 vertices long, so r = 1, s = 0 gives a = 33, b = 34, c = 66, d =
  // 67.
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
      for (int i : {a, c, b, b, c, d}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
    }
}

void add_disc(MeshData& m, float y, float radius, float facing, int segments) {
  const auto centre = static_cast<std::uint16_t>(m.vertices.size());
  const Vec3 n(0, facing, 0);
  m.vertices.push_back({Vec3(0, y, 0), n, Vec2(0.5f, 0.5f)});
  for (int s = 0; s <= segments; ++s) {
    float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    Vec2 c(std::cos(a), std::sin(a));
    m.vertices.push_back({Vec3(c.x * radius, y, c.y * radius), n, c * 0.5f + 0.5f});
  }
  // A fan around the centre vertex, with the ring starting at offset 1; the last of 32 segments
  // uses 0, 32, 33.
  for (int s = 0; s < segments; ++s)
    for (int i : {0, s + 1, s + 2}) m.indices.push_back(static_cast<std::uint16_t>(centre + i));
}

// Hemisphere rows from the equator (t = 0) to the pole (t = 1), shifted by `y0`, `up` = +1 / -1.
void add_cap_rows(std::vector<ProfilePoint>& rows, float radius, float y0, float up, float v0,
                  float v1, bool from_pole, int rows_per_cap) {
  for (int i = 0; i <= rows_per_cap; ++i) {
    // k runs backwards for a cap that starts at its pole, while v still follows i, so both caps
    // list their rows bottom to top as add_lathe() expects.
    int k = from_pole ? rows_per_cap - i : i;
    float t = static_cast<float>(k) / static_cast<float>(rows_per_cap) * (kPi / 2);
    float r = std::cos(t), h = std::sin(t);
    float v = v0 + (v1 - v0) * (static_cast<float>(i) / static_cast<float>(rows_per_cap));
    rows.push_back({radius * r, y0 + up * radius * h, r, up * h, v});
  }
}

// Every triangle turns counter-clockwise about its vertices' normals.
void orient(MeshData& m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // The sum of the three normals stands for the outward side, which also works on curved
    // surfaces where they differ. Swapping two indices reverses the turn without touching the
    // vertices.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

}  // namespace

MeshData build_mesh(MeshShape shape, MeshDetail detail) {
  MeshData m;
  // Round shapes: segments around the axis, and rows from pole to pole for a sphere (half that
  // for each end of a capsule).
  const bool full = detail == MeshDetail::Full;
  // Indices are 16-bit, so a mesh must stay within 65536 vertices; the full sphere has 17 rows of
  // 33, or 561.
  const int segments = full ? 32 : 12, sphere_rows = full ? 16 : 6, cap_rows = full ? 8 : 3;
  switch (shape) {
    case MeshShape::None:
      return m;
    case MeshShape::Box: {
      const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
      add_quad(m, x * 0.5f, z, y, x);  // sides: u along Z
      add_quad(m, -x * 0.5f, -z, y, -x);
      add_quad(m, z * 0.5f, -x, y, z);  // front and back: u along X
      add_quad(m, -z * 0.5f, x, y, -z);
      add_quad(m, y * 0.5f, x, z, y);  // top and bottom: u along X, v along Z
      add_quad(m, -y * 0.5f, x, -z, -y);
      break;
    }
    case MeshShape::Plane:
      add_quad(m, Vec3(0), Vec3(10, 0, 0), Vec3(0, 0, 10), Vec3(0, 1, 0));
      break;
    case MeshShape::Quad:
      add_quad(m, Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
      break;
    case MeshShape::Cylinder: {
      // The wall and the discs keep separate vertices at the rim, because their normals are at
      // right angles there.
      add_lathe(m, {{0.5f, -0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, segments);
      add_disc(m, 0.5f, 0.5f, 1, segments);
      add_disc(m, -0.5f, 0.5f, -1, segments);
      break;
    }
    case MeshShape::Sphere: {
      std::vector<ProfilePoint> rows;
      for (int i = 0; i <= sphere_rows; ++i) {
        float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(sphere_rows);
        rows.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t),
                        static_cast<float>(i) / static_cast<float>(sphere_rows)});
      }
      add_lathe(m, rows, segments);
      break;
    }
    case MeshShape::Capsule: {
      // Radius 0.25 m, 1 m from pole to pole.
      std::vector<ProfilePoint> rows;
      // The lower cap ends at y = -0.25 with v = 0.25 and the upper one starts at y = 0.25 with v
      // = 0.75; the lathe joins these two rows, and that strip is the straight wall.
      add_cap_rows(rows, 0.25f, -0.25f, -1, 0.0f, 0.25f, true, cap_rows);
      add_cap_rows(rows, 0.25f, 0.25f, 1, 0.75f, 1.0f, false, cap_rows);
      add_lathe(m, rows, segments);
      break;
    }
  }
  orient(m);
  return m;
}

}  // namespace gw
