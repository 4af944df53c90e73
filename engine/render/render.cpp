#include "engine/render/render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/headless_renderer.h"
#include "engine/scene/node.h"

namespace gw {

std::vector<MeshRenderer*> MeshRenderer::all_;
std::vector<LineStrip*> LineStrip::all_;
std::vector<Camera*> Camera::all_;
std::vector<LightSource*> LightSource::all_;

template <class T>
static void add_unique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
static void remove_item(std::vector<T*>& list, T* item) {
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

// --- textures -----------------------------------------------------------------------------------

TextureRef make_render_texture(std::string name, int width, int height) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->render_target = true;
  return t;
}

TextureRef texture_named(std::string_view name) {
  static std::map<std::string, TextureRef, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->name = std::string(name);
  if (name.find("checker") != std::string_view::npos) {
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

// --- materials ----------------------------------------------------------------------------------

template <class V>
static const V* lookup(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  for (const auto& [k, v] : list)
    if (k == key) return &v;
  return nullptr;
}
template <class V>
static void store(std::vector<std::pair<std::string, V>>& list, std::string_view key, V value) {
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
  // The camera looks along its +Z; the view space keeps +Z forward (left-handed, as the world).
  Mat4 world = node().local_to_world();
  world[0] = glm::normalize(world[0]);
  world[1] = glm::normalize(world[1]);
  world[2] = glm::normalize(world[2]);
  return glm::inverse(world);
}

Mat4 Camera::projection() const {
  if (has_custom_projection_) return custom_projection_;
  // Left-handed clip space with depth -1..1: view +Z maps into the screen.
  if (orthographic) {
    float h = orthographic_size, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_clip, far_clip);
  }
  return glm::perspectiveLH_NO(field_of_view * kDegToRad, aspect, near_clip, far_clip);
}

static float sgn(float a) {
  return a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f);
}

Mat4 Camera::oblique_projection(Vec4 plane) const {
  // Lengyel's oblique near-plane clipping, for a clip space whose near plane is row3 + row2.
  Mat4 m = projection();
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Mat4 inv = glm::inverse(m);
  Vec4 q = inv * Vec4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
  Vec4 c = plane * (2.0f / glm::dot(plane, q));
  Vec4 r3 = row(3);
  Vec4 r2 = c - r3;
  for (int col = 0; col < 4; ++col) m[col][2] = r2[col];
  return m;
}

Camera* Camera::main() {
  for (Camera* c : all_)
    if (c->node().compare_tag("MainCamera")) return c;
  return nullptr;
}

// --- the headless renderer ----------------------------------------------------------------------

namespace {
class HeadlessRenderer final : public RenderBackend {
 public:
  void render(Engine& engine) override {
    pass_.run(engine, [](Camera&, MeshRenderer&) {});
    engine.run_gui_pass();
  }
  RenderPass pass_;
};
}  // namespace

std::unique_ptr<RenderBackend> make_headless_renderer() {
  return std::make_unique<HeadlessRenderer>();
}

const RenderStats* headless_render_stats(Engine& engine) {
  auto* r = dynamic_cast<HeadlessRenderer*>(&engine.renderer());
  return r ? &r->pass_.stats : nullptr;
}

}  // namespace gw
