/*
 * Keeps the lists of enabled render components and works out what a renderer needs from them:
 * texture patterns, material values, trail points, camera matrices and visibility. Components join
 * their class's list in on_enable and leave it in on_disable, and the render pass walks the camera
 * and mesh lists. For a camera, volume_of turns its view inputs into stamped planes; ViewVolume
 * tests world boxes against them and keeps the answer in the renderer under that stamp. The
 * headless backend drives this with a draw that does nothing, then empties the GUI list before the
 * GUI pass refills it.
 */
#include "engine/render/render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/render/headless_renderer.h"
#include "engine/scene/node.h"

namespace gw {

// The lists hold plain pointers and own nothing, so a component has to be taken out through
// on_disable before it is destroyed.
std::vector<MeshRenderer*> MeshRenderer::all_;
std::vector<LineStrip*> LineStrip::all_;
std::vector<Camera*> Camera::all_;
std::vector<LightSource*> LightSource::all_;
std::vector<TrailRenderer*> TrailRenderer::all_;

template <class T>
static void add_unique(std::vector<T*>& list, T* item) {
  // Enabling twice lists a component once, which is why the single erase in remove_item is enough.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
static void remove_item(std::vector<T*>& list, T* item) {
  // Erasing in place keeps the order of the others, and that order matters: Camera::main takes the
  // first tagged camera, and cameras of equal depth draw in list order. An item not in the list is
  // ignored.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

void MeshRenderer::on_enable() {
  add_unique(all_, this);
}
void MeshRenderer::on_disable() {
  remove_item(all_, this);
}
void LineStrip::on_enable() {
  add_unique(all_, this);
}
void LineStrip::on_disable() {
  remove_item(all_, this);
}
void Camera::on_enable() {
  add_unique(all_, this);
}
void Camera::on_disable() {
  remove_item(all_, this);
}
void LightSource::on_enable() {
  add_unique(all_, this);
}
void LightSource::on_disable() {
  remove_item(all_, this);
}

RenderSettings& render_settings() {
  static RenderSettings settings;
  return settings;
}

// --- trails -------------------------------------------------------------------------------------

std::size_t TrailRenderer::instances_ = 0;

TrailRenderer::TrailRenderer() {
  ++instances_;
  // Room for every living trail is made at construction, so that on_enable need not allocate.
  // Growing to at least double spares a reallocation per trail: with capacity 4, the fifth
  // instance reserves max(5, 8) = 8.
  if (all_.capacity() < instances_) all_.reserve(std::max(instances_, 2 * all_.capacity()));
}

TrailRenderer::~TrailRenderer() {
  --instances_;
}

void TrailRenderer::on_enable() {
  add_unique(all_, this);
  // The capacity is read here alone, so a change waits for the next enable. At least 2 points are
  // needed because on_after_frame compares the newest with the one before it.
  const auto n = static_cast<std::size_t>(std::clamp(capacity, 2, 4096));
  // Only a new size drops the old points; a trail enabled again at the same size still has them
  // unless clear() is called.
  if (ring_.size() != n) {
    ring_.assign(n, Point{});
    clear();
  }
}
void TrailRenderer::on_disable() {
  remove_item(all_, this);
}

void TrailRenderer::add(Vec3 p, float now) {
  // A full ring gives up its oldest point first. With 4 places, first_ = 3 and count_ = 4, this
  // leaves first_ = 0 and count_ = 3, and the new point goes to place (0 + 3) % 4 = 3, just where
  // the oldest was.
  if (count_ == ring_.size()) {
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }
  ring_[(first_ + count_) % ring_.size()] = {p, now};
  ++count_;
}

void TrailRenderer::on_after_frame() {
  // Before the first enable the ring has no places, and the index arithmetic below would take a
  // remainder by zero.
  if (ring_.empty()) return;
  const float now = static_cast<float>(engine().time().time);
  // Points lie oldest first, so the loop can stop at the first one young enough. It runs before
  // the emitting test so that a trail that lays nothing new still runs out.
  while (lifetime > 0 && count_ > 0 && now - ring_[first_].time > lifetime) {
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }
  if (!emitting) return;
  const Vec3 at = node().position();
  if (count_ == 0) {
    add(at, now);
    return;
  }
  // The newest point follows the node until it is min_distance from the one before it; then it
  // stays and the next movement lays a new one.
  Point& last = ring_[(first_ + count_ - 1) % ring_.size()];
  const bool moved = glm::length(at - last.position) > 1e-6f;
  // The first point stays where it was laid; the second is the one that then travels with the
  // node.
  if (count_ == 1) {
    if (moved) add(at, now);
    return;
  }
  const Point& before = ring_[(first_ + count_ - 2) % ring_.size()];
  // With min_distance 0.1 and the last two points 0.04 apart, the newest is moved to the node and
  // given the current time; once they are 0.12 apart it stays and the next movement adds a point.
  // The floor of 1e-4 keeps a min_distance of 0 or less from fixing points that coincide.
  if (glm::length(last.position - before.position) >= std::max(min_distance, 1e-4f)) {
    if (moved) add(at, now);
  } else if (moved) {
    last = {at, now};
  }
}

// --- GUI draws ----------------------------------------------------------------------------------

void GuiDrawList::draw_texture(Vec4 rect, const TextureRef& texture) {
  // Draws past the capacity are dropped silently. Since clear() resets only the count, a slot
  // holds on to its texture until a later draw overwrites it.
  if (count_ == kCapacity) return;
  draws_[count_++] = {rect, texture};
}

GuiDrawList& gui_draws() {
  static GuiDrawList list;
  return list;
}

// --- textures -----------------------------------------------------------------------------------

TextureRef make_render_texture(std::string name, int width, int height) {
  // The result does not enter the cache of texture_named, so two calls with one name give two
  // separate textures.
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->render_target = true;
  return t;
}

static bool parse_hex_colour(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Alpha stays 1 when only six digits are given, as the loop then fills three channels. "#FFD000"
  // gives 255, 208 and 0, so about 1, 0.816 and 0.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    int v = 0;
    for (char ch : s.substr(1 + 2 * i, 2)) {
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  // Written only once every digit has passed, so a bad colour leaves the caller's value alone.
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// "pattern:tiles:#a:#b"; false when the name is not of that form or a part is bad.
static bool parse_pattern_name(std::string_view name, Texture& t) {
  static constexpr std::pair<std::string_view, Texture::Pattern> kPatterns[] = {
      {"solid", Texture::Pattern::Solid},         {"checker", Texture::Pattern::Checker},
      {"stripes", Texture::Pattern::Stripes},     {"diagonal", Texture::Pattern::Diagonal},
      {"rings", Texture::Pattern::Rings},         {"cross", Texture::Pattern::Cross},
      {"crosshair", Texture::Pattern::Crosshair}, {"border", Texture::Pattern::Border},
      {"lines", Texture::Pattern::Lines},         {"dots", Texture::Pattern::Dots}};
  std::string_view parts[4];
  std::size_t n = 0, from = 0;
  // Cuts at most four parts; "checker:4" gives two, and the colours keep the defaults set below.
  // Text after a fourth colon is ignored.
  while (n < 4) {
    const std::size_t colon = name.find(':', from);
    parts[n++] = name.substr(from, colon == std::string_view::npos ? colon : colon - from);
    if (colon == std::string_view::npos) break;
    from = colon + 1;
  }
  if (n < 2) return false;
  bool known = false;
  for (auto [pname, pattern] : kPatterns)
    if (pname == parts[0]) {
      t.pattern = pattern;
      known = true;
    }
  if (!known) return false;
  int tiles = 0;
  for (char ch : parts[1]) {
    // Testing the size before multiplying rules out overflow: tiles can reach 1000 * 10 + 9 =
    // 10009 at most before the next digit is refused. The range 1 to 64 is checked after the loop.
    if (ch < '0' || ch > '9' || tiles > 1000) return false;
    tiles = tiles * 10 + (ch - '0');
  }
  if (parts[1].empty() || tiles < 1 || tiles > 64) return false;
  t.tiles = tiles;
  t.color_a = {1, 1, 1, 1};
  // A left-out second colour is fully clear here, unlike the opaque black a Texture starts with.
  t.color_b = {0, 0, 0, 0};
  if (n > 2 && !parse_hex_colour(parts[2], t.color_a)) return false;
  if (n > 3 && !parse_hex_colour(parts[3], t.color_b)) return false;
  return true;
}

bool valid_texture_name(std::string_view name) {
  // Names without a colon pass whatever they say, since texture_named has a result for each of
  // them.
  if (name.find(':') == std::string_view::npos) return true;
  Texture t;
  return parse_pattern_name(name, t);
}

TextureRef texture_named(std::string_view name) {
  // Entries are never removed, and everyone asking for a name shares one object, so a change made
  // through one reference shows for all. The transparent comparator lets find take a string_view
  // without building a string.
  static std::map<std::string, TextureRef, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->name = std::string(name);
  if (name.find(':') != std::string_view::npos) {
    if (!parse_pattern_name(name, *t)) {
      // A failed parse may already have set the pattern, tiles or colours. Resetting these two is
      // enough for plain white, because Solid gives colour b a weight of 0.
      t->pattern = Texture::Pattern::Solid;
      t->color_a = {1, 1, 1, 1};
    }
  } else if (name.find("checker") != std::string_view::npos) {
    // Plain names are matched by a part of the name, checker first: "checker_tread" becomes a
    // checker. A name with none of these words keeps the white Solid default.
    t->pattern = Texture::Pattern::Checker;
    t->color_a = {0.85f, 0.85f, 0.85f, 1};
    t->color_b = {0.35f, 0.35f, 0.35f, 1};
  } else if (name.find("stripe") != std::string_view::npos ||
             name.find("tread") != std::string_view::npos) {
    t->pattern = Texture::Pattern::Stripes;
    t->color_a = {0.25f, 0.25f, 0.25f, 1};
    t->color_b = {0.08f, 0.08f, 0.08f, 1};
  }
  cache.emplace(std::string(name), t);
  return t;
}

float pattern_weight(Texture::Pattern pattern, int tiles, float u, float v) {
  const float n = static_cast<float>(std::max(tiles, 1));
  const float tu = u * n, tv = v * n;
  const float fu = tu - std::floor(tu), fv = tv - std::floor(tv);  // place within a tile
  const auto tx = static_cast<int>(std::floor(tu)), ty = static_cast<int>(std::floor(tv));
  const float cu = u - 0.5f, cv = v - 0.5f;  // from the centre
  const float r = std::sqrt(cu * cu + cv * cv);
  switch (pattern) {
    case Texture::Pattern::Solid:
      return 0;
    case Texture::Pattern::Checker:
      // With 8 tiles, (0.3, 0.1) falls in tile (2, 0), an even sum, and shows colour a. Comparing
      // with 0 rather than 1 also holds for negative tiles, where the remainder is -1.
      return (tx + ty) % 2 != 0 ? 1.0f : 0.0f;
    case Texture::Pattern::Stripes:
      return tx % 2 != 0 ? 1.0f : 0.0f;
    case Texture::Pattern::Diagonal: {
      const float d = (u + v) * n;
      return static_cast<int>(std::floor(d)) % 2 != 0 ? 1.0f : 0.0f;
    }
    case Texture::Pattern::Rings:
      // Each ring is 0.5 / n wide, so n of them fit between the centre and the middle of a side.
      // With n = 4, r = 0.2 gives 1.6, ring 1, colour b.
      return static_cast<int>(std::floor(r * 2 * n)) % 2 != 0 ? 1.0f : 0.0f;
    case Texture::Pattern::Cross: {
      // Half a tile to each side makes the bar one tile wide: 0.25 of the texture for n = 4. From
      // this case on the figure has weight 0 (colour a) and the ground weight 1.
      const float w = 0.5f / n;
      return std::abs(cu) < w || std::abs(cv) < w ? 0.0f : 1.0f;
    }
    case Texture::Pattern::Crosshair: {
      // The two axis tests cut gaps 0.12 wide in the ring where the axes cross it; the tile count
      // plays no part.
      const bool ring = r > 0.32f && r < 0.44f && std::abs(cu) > 0.06f && std::abs(cv) > 0.06f;
      const bool dot = r < 0.07f;
      return ring || dot ? 0.0f : 1.0f;
    }
    case Texture::Pattern::Border: {
      const float w = 0.5f / n;
      return u < w || v < w || u > 1 - w || v > 1 - w ? 0.0f : 1.0f;
    }
    case Texture::Pattern::Lines:
      return fv < 0.5f ? 0.0f : 1.0f;
    case Texture::Pattern::Dots: {
      const float du = fu - 0.5f, dv = fv - 0.5f;
      // 0.09 is 0.3 squared: a dot has a radius of 0.3 tiles, compared without a square root.
      return du * du + dv * dv < 0.09f ? 0.0f : 1.0f;
    }
  }
  return 0;
}

// --- materials ----------------------------------------------------------------------------------

template <class V>
static const V* lookup(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  // The pointer leads into the vector and goes stale when a later store makes it grow, so the
  // getters copy the value at once.
  for (const auto& [k, v] : list)
    if (k == key) return &v;
  return nullptr;
}
template <class V>
static void store(std::vector<std::pair<std::string, V>>& list, std::string_view key, V value) {
  // Overwriting in place keeps one entry per key; lookup stops at the first match and would
  // otherwise return an old value.
  for (auto& [k, v] : list)
    if (k == key) {
      v = std::move(value);
      return;
    }
  list.emplace_back(std::string(key), std::move(value));
}

Color RenderMaterial::color(std::string_view p) const {
  const Color* c = lookup(colors_, p);
  return c ? *c : Color{1, 1, 1, 1};
}
void RenderMaterial::set_color(std::string_view p, Color c) {
  store(colors_, p, c);
}
float RenderMaterial::get_float(std::string_view p) const {
  const float* f = lookup(floats_, p);
  return f ? *f : 0.0f;
}
void RenderMaterial::set_float(std::string_view p, float v) {
  store(floats_, p, v);
}
Vec4 RenderMaterial::vector(std::string_view p) const {
  const Vec4* v = lookup(vectors_, p);
  return v ? *v : Vec4(0);
}
void RenderMaterial::set_vector(std::string_view p, Vec4 v) {
  store(vectors_, p, v);
}
TextureRef RenderMaterial::texture(std::string_view p) const {
  const TextureRef* t = lookup(textures_, p);
  return t ? *t : nullptr;
}
void RenderMaterial::set_texture(std::string_view p, TextureRef t) {
  store(textures_, p, std::move(t));
}
bool RenderMaterial::has(std::string_view p) const {
  // Asks whether an entry exists, not what it holds: a float set to 0 or a texture set to null
  // counts as present. The getters cannot tell these from unset ones.
  return lookup(colors_, p) || lookup(floats_, p) || lookup(vectors_, p) || lookup(textures_, p);
}
void RenderMaterial::enable_keyword(std::string_view k) {
  if (!keyword_enabled(k)) keywords_.emplace_back(k);
}
void RenderMaterial::disable_keyword(std::string_view k) {
  auto it = std::find(keywords_.begin(), keywords_.end(), k);
  if (it != keywords_.end()) keywords_.erase(it);
}
bool RenderMaterial::keyword_enabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

// --- meshes -------------------------------------------------------------------------------------

static constexpr std::pair<MeshShape, std::string_view> kShapes[] = {
    {MeshShape::None, "none"},     {MeshShape::Box, "box"},     {MeshShape::Cylinder, "cylinder"},
    {MeshShape::Sphere, "sphere"}, {MeshShape::Plane, "plane"}, {MeshShape::Capsule, "capsule"},
    {MeshShape::Quad, "quad"}};

std::string_view mesh_shape_name(MeshShape s) {
  for (auto [shape, name] : kShapes)
    if (shape == s) return name;
  return "none";
}

// The match is exact, case included, and `out` keeps its value when the name is unknown.
bool mesh_shape_from_name(std::string_view name, MeshShape& out) {
  for (auto [shape, n] : kShapes)
    if (n == name) {
      out = shape;
      return true;
    }
  return false;
}

// --- cameras ------------------------------------------------------------------------------------

Mat4 Camera::world_to_camera() const {
  if (has_custom_view_) return custom_view_;
  // The camera looks along its +Z; the view space keeps +Z forward (left-handed, as the world).
  Mat4 world = node().local_to_world();
  // Takes the node's scale out of the axes, so that scaling a camera node does not stretch the
  // view. Column 3, the position, is kept. No axis may have zero length, as it could not be
  // normalised.
  world[0] = glm::normalize(world[0]);
  world[1] = glm::normalize(world[1]);
  world[2] = glm::normalize(world[2]);
  return glm::inverse(world);
}

Mat4 Camera::projection() const {
  if (has_custom_projection_) return custom_projection_;
  // Left-handed clip space with depth -1..1: view +Z maps into the screen.
  if (orthographic) {
    // The size is half the height: 5 at an aspect of 16:9 gives h = 5 and w = 8.89, a view about
    // 17.8 m wide and 10 m high.
    float h = orthographic_size, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_clip, far_clip);
  }
  return glm::perspectiveLH_NO(field_of_view * kDegToRad, aspect, near_clip, far_clip);
}

static Vec4 matrix_row(const Mat4& m, int r) {
  // glm indexes by column first, so a row is gathered from all four columns.
  return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
}

ViewVolume::ViewVolume(const Mat4& m, const Vec4& rect) {
  // Clip space keeps x0 w <= x <= x1 w (and so for y) and -w <= z <= w: each bound is a row of the
  // matrix less a multiple of row 3, or row 3 less a multiple of the row.
  const Vec4 r3 = matrix_row(m, 3);
  const Vec4 lo(rect.x, rect.y, -1, 0), hi(rect.z, rect.w, 1, 0);
  Vec4 planes[kLanes];
  for (int i = 0; i < 3; ++i) {
    // With x0 = -1 the left plane is row 0 + row 3; x0 = 0 leaves row 0 alone and cuts off the
    // left half of the view. The planes need no normalising, as distance and reach in test() scale
    // by the same factor.
    planes[2 * i] = matrix_row(m, i) - lo[i] * r3;
    planes[2 * i + 1] = hi[i] * r3 - matrix_row(m, i);
  }
  // These two give a distance of 1 for any finite point, filling the eight lanes without rejecting
  // anything.
  planes[6] = planes[7] = Vec4(0, 0, 0, 1);
  for (int i = 0; i < kLanes; ++i) {
    a_[i] = planes[i].x;
    b_[i] = planes[i].y;
    c_[i] = planes[i].z;
    d_[i] = planes[i].w;
  }
}

ViewVolume ViewVolume::of(const Camera& camera) {
  return ViewVolume(camera.projection() * camera.world_to_camera(), camera.view_rect);
}

Vec3 mesh_half_extents(MeshShape shape) {
  switch (shape) {
    case MeshShape::None:
      return Vec3(0);
    case MeshShape::Plane:
      return Vec3(5, 0, 5);
    case MeshShape::Quad:
      return Vec3(0.5f, 0.5f, 0);
    default:
      return Vec3(0.5f);
  }
}

const MeshRenderer::WorldBox& MeshRenderer::world_box() const {
  const std::uint32_t version = node().world_version();
  if (version != box_version_ || mesh != box_mesh_) {
    // The columns of local_to_world without the 4x4 matrix: the same products, the same bits.
    const Vec3 half = mesh_half_extents(mesh);
    const Vec3 scale = node().lossy_scale();
    const glm::mat3 turn = glm::mat3_cast(node().rotation());
    box_.centre = node().position();
    // A box scaled by 2 along x gets a first half-axis of 2 * 0.5 = 1 m. A negative scale only
    // turns the axis round, which test() cancels by taking absolute values.
    box_.axes[0] = turn[0] * scale.x * half.x;
    box_.axes[1] = turn[1] * scale.y * half.y;
    box_.axes[2] = turn[2] * scale.z * half.z;
    box_version_ = version;
    box_mesh_ = mesh;
  }
  return box_;
}

bool ViewVolume::sees_afresh(const MeshRenderer& renderer) const {
  if (renderer.mesh == MeshShape::None) return true;
  const MeshRenderer& r = renderer;
  // A centre inside every plane is seen whatever the box's reach, so the box (its half-axes) is
  // worked out only for a renderer whose centre lies outside one.
  auto answer = [&] { return centre_inside(r.node().position()) || test(r.world_box()); };
  // Without a stamp nothing is stored, so a one-off volume such as run_one's leaves the answers
  // kept for the main pass in place.
  if (stamp_ == 0) return answer();
  const std::uint32_t version = r.node().world_version();
  // A renderer holds one answer at a time, so a test for a second stamped volume replaces the
  // first one's. The mesh is part of the key because changing it alters the box without a new
  // world version.
  if (r.seen_stamp_ != stamp_ || r.seen_version_ != version || r.seen_mesh_ != r.mesh) {
    r.seen_ = answer();
    r.seen_stamp_ = stamp_;
    r.seen_version_ = version;
    r.seen_mesh_ = r.mesh;
  }
  return r.seen_;
}

bool ViewVolume::centre_inside(Vec3 o) const {
  int centre_outside = 0;
  for (int i = 0; i < kLanes; ++i)
    centre_outside |= a_[i] * o.x + b_[i] * o.y + c_[i] * o.z + d_[i] >= 0 ? 0 : 1;
  return centre_outside == 0;
}

bool ViewVolume::same_planes(const ViewVolume& other) const {
  // Comparing bits is strict on the harmless side: 0 and -0 differ and merely cost a new stamp,
  // while a NaN matches itself. The stamps themselves are not compared.
  return std::memcmp(a_, other.a_, sizeof a_) == 0 && std::memcmp(b_, other.b_, sizeof b_) == 0 &&
         std::memcmp(c_, other.c_, sizeof c_) == 0 && std::memcmp(d_, other.d_, sizeof d_) == 0;
}

std::uint64_t ViewVolume::new_stamp() {
  static std::atomic<std::uint64_t> last{0};
  // Counting first makes 1 the first stamp, leaving 0 to mean none.
  return ++last;
}

bool ViewVolume::test(const MeshRenderer::WorldBox& box) const {
  const Vec3 o = box.centre, u = box.axes[0], v = box.axes[1], w = box.axes[2];
  // Outside when the centre lies further out than the box reaches toward one plane. Each pass
  // goes over every plane without an early way out, which the compiler does with vector
  // operations. A centre inside every plane is seen whatever the box's reach (which is never
  // negative), so the reach is worked out only for a centre outside one.
  float distance[kLanes];
  int centre_outside = 0;
  for (int i = 0; i < kLanes; ++i) {
    distance[i] = a_[i] * o.x + b_[i] * o.y + c_[i] * o.z + d_[i];
    centre_outside |= distance[i] >= 0 ? 0 : 1;
  }
  if (centre_outside == 0) return true;
  int outside = 0;
  for (int i = 0; i < kLanes; ++i) {
    // The reach is the box's half-size measured along the plane's normal. For the plane x >= 0 and
    // a half-axis of 0.5 along x, a centre at -0.3 is seen (-0.3 is not below -0.5) and one at
    // -0.8 is outside.
    const float reach = std::abs(a_[i] * u.x + b_[i] * u.y + c_[i] * u.z) +
                        std::abs(a_[i] * v.x + b_[i] * v.y + c_[i] * v.z) +
                        std::abs(a_[i] * w.x + b_[i] * w.y + c_[i] * w.z);
    outside |= distance[i] < -reach ? 1 : 0;
  }
  // A box near a corner can be outside the volume yet not wholly beyond one plane; it counts as
  // seen, which costs a draw but never loses a visible mesh.
  return outside == 0;
}

static float sgn(float a) {
  return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f);
}

// Starts from projection(), so a custom projection still set at the call goes into the result.
Mat4 Camera::oblique_projection(Vec4 plane) const {
  // Lengyel's oblique near-plane clipping, for a clip space whose near plane is row3 + row2.
  Mat4 m = projection();
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Mat4 inv = glm::inverse(m);
  // The far corner of the view on the plane's positive side, taken from clip space back to camera
  // space.
  Vec4 q = inv * Vec4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
  // Scaled so that c·q = 2. As row 3 gives w = 1 at q, the new row 2 gives 2 - 1 = 1 there, which
  // puts the far plane through that corner. The plane must not pass through q, or this divides by
  // zero.
  Vec4 c = plane * (2.0f / glm::dot(plane, q));
  Vec4 r3 = row(3);
  Vec4 r2 = c - r3;
  // Only row 2 changes, so x, y and w, and with them the picture's shape, stay as they were; row 3
  // + row 2 is now c, the wanted near plane.
  for (int col = 0; col < 4; ++col) m[col][2] = r2[col];
  return m;
}

void Camera::render() {
  engine().renderer().render_camera(engine(), *this);
}

Camera* Camera::main() {
  // Of several tagged cameras, the one enabled earliest among those still enabled wins.
  for (Camera* c : all_)
    if (c->node().compare_tag("MainCamera")) return c;
  return nullptr;
}

// A new setting that shapes the view or projection has to be added here as well, or volume_of
// would go on returning planes made before it changed.
Camera::ViewInputs Camera::view_inputs() const {
  ViewInputs in;
  const Vec3 p = node().position(), s = node().lossy_scale();
  const Quat r = node().rotation();
  const float pose[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
  std::memcpy(in.pose, pose, sizeof pose);
  in.flags =
      (orthographic ? 1u : 0u) | (has_custom_view_ ? 2u : 0u) | (has_custom_projection_ ? 4u : 0u);
  // Nine settings are used; the tenth place is a fixed 0.
  const float values[10] = {field_of_view, near_clip,   far_clip,    aspect,      orthographic_size,
                            view_rect.x,   view_rect.y, view_rect.z, view_rect.w, 0};
  std::memcpy(in.values, values, sizeof values);
  // Copied only while in use, so that a matrix left over after a reset does not make equal views
  // compare as different.
  if (has_custom_view_) in.view = custom_view_;
  if (has_custom_projection_) in.projection = custom_projection_;
  return in;
}

bool Camera::ViewInputs::operator==(const ViewInputs& o) const {
  return std::memcmp(pose, o.pose, sizeof pose) == 0 && flags == o.flags &&
         std::memcmp(values, o.values, sizeof values) == 0 &&
         std::memcmp(&view, &o.view, sizeof view) == 0 &&
         std::memcmp(&projection, &o.projection, sizeof projection) == 0;
}

const ViewVolume& RenderPass::volume_of(const Camera& camera) {
  const Camera::ViewInputs inputs = camera.view_inputs();
  CameraVolume* slot = nullptr;
  for (CameraVolume& v : volumes_)
    if (v.camera == camera.id()) slot = &v;
  // With unchanged inputs the matrices are not even built, and the old stamp keeps the renderers'
  // answers valid.
  if (slot && slot->inputs == inputs) return slot->volume;
  ViewVolume volume = ViewVolume::of(camera);
  if (!slot) {
    // Cameras of scenes gone are forgotten before the list grows long.
    if (volumes_.size() >= 16) volumes_.clear();
    // Adding a slot may move or drop the others, so a returned reference holds only until a call
    // for a camera not yet listed. run_one makes its own volume and leaves the one run is using
    // undisturbed.
    slot = &volumes_.emplace_back();
    slot->camera = camera.id();
  } else if (slot->volume.same_planes(volume)) {
    // Inputs can change without moving the planes, as when the node of a camera with a custom view
    // moves. The old volume and its stamp stay, so unmoved renderers are not tested again.
    slot->inputs = inputs;
    return slot->volume;
  }
  // The stamp has to be set before the copy below, or the slot would hold 0 and no answer would be
  // kept.
  volume.set_stamp(ViewVolume::new_stamp());
  slot->inputs = inputs;
  slot->volume = volume;
  return slot->volume;
}

// --- the headless renderer ----------------------------------------------------------------------

namespace {
class HeadlessRenderer final : public RenderBackend {
 public:
  void render(Engine& engine) override {
    // The draw does nothing, yet the pass still runs the before-render callbacks and counts.
    pass_.run(engine, [](Camera&, MeshRenderer&) {});
    // Emptied just before the GUI pass, so the list holds this frame's draws until the next
    // render.
    gui_draws().clear();
    engine.run_gui_pass();
  }
  void render_camera(Engine&, Camera& camera) override {
    // Adds to camera_renders and before_render_calls, but not to draws.
    pass_.run_one(camera, [](Camera&, MeshRenderer&) {});
  }
  // Kept between frames, so that the volumes and their stamps can be reused.
  RenderPass pass_;
};
}  // namespace

std::unique_ptr<RenderBackend> make_headless_renderer() {
  return std::make_unique<HeadlessRenderer>();
}

const RenderStats* headless_render_stats(Engine& engine) {
  // The cast gives null for another backend. The result points at live counters inside the
  // renderer: they change with the next frame and go when the renderer does.
  auto* r = dynamic_cast<HeadlessRenderer*>(&engine.renderer());
  return r ? &r->pass_.stats : nullptr;
}

}  // namespace gw
