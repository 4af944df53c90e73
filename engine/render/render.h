#pragma once
// Rendering state: materials, textures, mesh renderers, cameras and lights. The headless renderer
// records draws; the window build draws the same state with OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace gw {

// A picture asset stand-in: a generated texture (solid, checker, stripes) or a render target.
struct Texture {
  // Diagonal: hazard stripes; Rings: concentric rings; Cross: a plus sign on a clear ground;
  // Crosshair: a ring with a gap and a dot, clear around; Border: a frame, clear inside; Lines:
  // horizontal lines on a clear ground (a mask); Dots: round dots on a clear ground.
  enum class Pattern {
    Solid,
    Checker,
    Stripes,
    Diagonal,
    Rings,
    Cross,
    Crosshair,
    Border,
    Lines,
    Dots
  };
  std::string name;
  Pattern pattern = Pattern::Solid;
  Color color_a{1, 1, 1, 1};
  Color color_b{0, 0, 0, 1};
  int tiles = 8;  // checker squares / stripes across the texture
  int width = 64, height = 64;
  bool render_target = false;
  int version = 0;  // bumped whenever a render target's picture changes
};
using TextureRef = std::shared_ptr<Texture>;

// How much of colour b (0..1) the pattern shows at texture coordinates (u, v) in 0..1, v up.
float pattern_weight(Texture::Pattern pattern, int tiles, float u, float v);

// A camera target: a texture that a camera draws into.
TextureRef make_render_texture(std::string name, int width, int height);
// A named generated texture (one shared instance per name): "checker", "stripes", "white", ...
// A name of the form "PATTERN:TILES:#RRGGBB[AA]:#RRGGBB[AA]" (pattern as in Texture::Pattern,
// lower case, e.g. "diagonal:6:#FFD000:#202020") gives that pattern, tile count and colours;
// trailing parts may be left out. An unknown pattern or a bad colour gives a plain white texture.
TextureRef texture_named(std::string_view name);
// False for a name of the "PATTERN:..." form that does not parse (scene files refuse it).
bool valid_texture_name(std::string_view name);

// A renderer's own material instance: values by shader property name, keywords, main texture.
class RenderMaterial {
 public:
  Color color(std::string_view property) const;
  void set_color(std::string_view property, Color c);
  float get_float(std::string_view property) const;
  void set_float(std::string_view property, float v);
  Vec4 vector(std::string_view property) const;
  void set_vector(std::string_view property, Vec4 v);
  TextureRef texture(std::string_view property) const;
  void set_texture(std::string_view property, TextureRef t);
  bool has(std::string_view property) const;

  void enable_keyword(std::string_view keyword);
  void disable_keyword(std::string_view keyword);
  bool keyword_enabled(std::string_view keyword) const;

  // "_Color" and "_MainTex", the names most materials use.
  Color main_color() const { return color("_Color"); }
  void set_main_color(Color c) { set_color("_Color", c); }
  Vec2 main_texture_offset() const { return main_offset_; }
  void set_main_texture_offset(Vec2 o) { main_offset_ = o; }
  Vec2 main_texture_scale() const { return main_scale_; }
  void set_main_texture_scale(Vec2 s) { main_scale_ = s; }
  TextureRef main_texture() const { return texture("_MainTex"); }
  void set_main_texture(TextureRef t) { set_texture("_MainTex", std::move(t)); }

  std::string shader = "Standard";
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::string>& keywords() const { return keywords_; }
  const std::vector<std::pair<std::string, TextureRef>>& textures() const { return textures_; }

 private:
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
  std::vector<std::pair<std::string, TextureRef>> textures_;
  std::vector<std::string> keywords_;
  Vec2 main_offset_{0, 0};
  Vec2 main_scale_{1, 1};
};

enum class MeshShape { None, Box, Cylinder, Sphere, Plane, Capsule, Quad };
std::string_view mesh_shape_name(MeshShape s);
bool mesh_shape_from_name(std::string_view name, MeshShape& out);

// Draws a primitive mesh at its node with its material. At scale 1 the box, sphere, cylinder and
// capsule fit a 1 m cube (cylinder and capsule along +Y); the plane is 10 m x 10 m in XZ facing
// +Y; the quad is 1 m x 1 m in XY facing -Z. The node's scale sizes them.
class MeshRenderer : public Component {
 public:
  MeshShape mesh = MeshShape::Box;
  RenderMaterial& material() { return material_; }
  const RenderMaterial& material() const { return material_; }
  bool cast_shadows = true;

  static const std::vector<MeshRenderer*>& all() { return all_; }  // live renderers
  void on_enable() override;
  void on_disable() override;

  // The mesh's box in the world: its centre and three half-axes (see mesh_half_extents), worked
  // out again only when the node's world pose or the mesh has changed.
  struct WorldBox {
    Vec3 centre{0};
    Vec3 axes[3]{Vec3(0), Vec3(0), Vec3(0)};
  };
  const WorldBox& world_box() const;

 private:
  friend class ViewVolume;
  RenderMaterial material_;
  mutable WorldBox box_;
  mutable std::uint32_t box_version_ = 0;  // the node's world version the box was made at
  mutable MeshShape box_mesh_ = MeshShape::None;
  // The last answer of a view volume with a stamp, for the box it was given for.
  mutable std::uint64_t seen_stamp_ = 0;
  mutable std::uint32_t seen_version_ = 0;
  mutable MeshShape seen_mesh_ = MeshShape::None;
  mutable bool seen_ = false;
  static std::vector<MeshRenderer*> all_;
};

// Half the size of a mesh at scale 1 along its own axes (see MeshRenderer); zero for None.
Vec3 mesh_half_extents(MeshShape shape);

// A camera's view volume as six planes (left, right, bottom, top, near, far) of its projection
// and view, for leaving out draws that cannot show: a mesh is seen unless its box lies wholly on
// the outer side of one plane. A reflection's oblique near plane is one of them, so what is behind
// its mirror is left out too.
class ViewVolume {
 public:
  // `rect`: the part of the view kept, clip x0, y0, x1, y1 (a narrower one moves the side planes
  // in).
  explicit ViewVolume(const Mat4& view_projection, const Vec4& rect = Vec4(-1, -1, 1, 1));
  static ViewVolume of(const Camera& camera);
  // A renderer without a mesh has no bounds and counts as seen. A renderer whose box is the one
  // it had when this volume last tested it keeps that answer (the common case, inline).
  bool sees(const MeshRenderer& renderer) const {
    const MeshRenderer& r = renderer;
    if (stamp_ != 0 && r.seen_stamp_ == stamp_ && r.seen_mesh_ == r.mesh &&
        r.seen_version_ == r.node().world_version())
      return r.seen_;
    return sees_afresh(r);
  }

  // Whether both hold the same planes, bit for bit.
  bool same_planes(const ViewVolume& other) const;
  // A stamp names one set of planes (a new one is taken whenever a camera's planes change), so
  // that a renderer that did not move keeps its answer for it; 0, the default, keeps nothing.
  void set_stamp(std::uint64_t stamp) { stamp_ = stamp; }
  static std::uint64_t new_stamp();

 private:
  bool sees_afresh(const MeshRenderer& renderer) const;
  bool test(const MeshRenderer::WorldBox& box) const;
  // Whether the point lies inside every plane (then a box centred there is seen).
  bool centre_inside(Vec3 centre) const;
  std::uint64_t stamp_ = 0;
  // The planes a x + b y + c z + d, one array per coefficient so that all are tested together;
  // the last two always pass.
  static constexpr int kLanes = 8;
  float a_[kLanes], b_[kLanes], c_[kLanes], d_[kLanes];
};

// A polyline through world points, with start and end widths and a material.
class LineStrip : public Component {
 public:
  std::vector<Vec3> points;
  float start_width = 0.05f;
  float end_width = 0.05f;
  RenderMaterial& material() { return material_; }
  const RenderMaterial& material() const { return material_; }
  void set_point_count(std::size_t n) { points.resize(n); }
  void set_point(std::size_t i, Vec3 p) {
    if (i < points.size()) points[i] = p;
  }

  static const std::vector<LineStrip*>& all() { return all_; }
  void on_enable() override;
  void on_disable() override;

 private:
  RenderMaterial material_;
  static std::vector<LineStrip*> all_;
};

enum class ClearMode { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;    // metres
  float far_clip = 1000;     // metres
  float aspect = 16.0f / 9.0f;
  bool orthographic = false;
  float orthographic_size = 5;  // half height, metres
  ClearMode clear = ClearMode::Skybox;
  Color background{0.19f, 0.3f, 0.47f, 1};
  std::uint32_t culling_mask = 0xFFFFFFFFu;  // bit n: layer n is drawn
  float depth = 0;                           // cameras draw in increasing depth
  TextureRef target;                         // null: the screen
  Vec4 viewport{0, 0, 1, 1};                 // normalised x, y, w, h
  // The part of the view that is drawn, in clip space: x0, y0, x1, y1 within -1..1 (a mirror's
  // reflection is needed only where the mirror shows). Draws outside it are left out, and the
  // window renderer clears and draws only inside it.
  Vec4 view_rect{-1, -1, 1, 1};

  Mat4 world_to_camera() const;  // view matrix (camera looks along its +Z)
  // A view matrix set from outside (a mirror's reflected view) replaces the node's until reset.
  void set_world_to_camera(const Mat4& m) {
    custom_view_ = m;
    has_custom_view_ = true;
  }
  void reset_world_to_camera() { has_custom_view_ = false; }
  bool has_custom_world_to_camera() const { return has_custom_view_; }
  Mat4 projection() const;
  void set_projection(const Mat4& m) {
    custom_projection_ = m;
    has_custom_projection_ = true;
  }
  void reset_projection() { has_custom_projection_ = false; }
  // The projection with its near plane replaced by `clip_plane` (camera space, ax+by+cz+d).
  Mat4 oblique_projection(Vec4 clip_plane) const;
  bool sees_layer(int layer) const {
    return layer >= 0 && layer < 32 && (culling_mask >> layer) & 1u;
  }
  // What the camera's view volume is made from: its node's world pose and every setting of its
  // view and projection. While they stay the same, bit for bit, so do the planes (a pass keeps
  // them instead of making them afresh each frame), whichever camera they are of.
  struct ViewInputs {
    float pose[10] = {};          // world position, rotation (x, y, z, w), scale
    std::uint32_t flags = 0;      // 1 orthographic, 2 custom view, 4 custom projection
    float values[10] = {};        // field of view, near, far, aspect, orthographic size, view rect
    Mat4 view{1}, projection{1};  // the custom matrices, identity where none is set
    bool operator==(const ViewInputs& other) const;
  };
  ViewInputs view_inputs() const;
  // Draws this camera once, now, into its target, whatever its enabled state: a camera used from
  // inside the render pass (a mirror's reflection camera). The renderer runs the before-render
  // callbacks of what it sees, as in the pass, and draws; the headless one counts the render.
  void render();

  // The enabled camera tagged "MainCamera" (nullptr when none).
  static Camera* main();
  static const std::vector<Camera*>& all() { return all_; }
  void on_enable() override;
  void on_disable() override;

 private:
  Mat4 custom_projection_{1};
  bool has_custom_projection_ = false;
  Mat4 custom_view_{1};
  bool has_custom_view_ = false;
  static std::vector<Camera*> all_;
};

enum class LightType { Directional, Point, Spot };

class LightSource : public Component {
 public:
  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;       // metres (point and spot)
  float spot_angle = 30;  // degrees (spot)

  static const std::vector<LightSource*>& all() { return all_; }
  void on_enable() override;
  void on_disable() override;

 private:
  static std::vector<LightSource*> all_;
};

// Renderer-wide switches that a component may change around a render of its own and put back.
struct RenderSettings {
  // Turns the front-face winding over: a reflected view mirrors the geometry.
  bool invert_culling = false;
  // Point and spot lights drawn per pixel (the window renderer draws at most 32).
  int pixel_light_count = 32;
};
RenderSettings& render_settings();

// A mark left behind a moving node: every frame the node has moved `min_distance` from the last
// point, its world position is added (a point is also kept at the node's current place while it
// moves). Points older than `lifetime` seconds are dropped; the renderer fades them with age.
// The points live in a ring of `capacity` made when the component is enabled (the oldest goes
// when it is full), so a trail never allocates while it runs. The window draws it as a flat ribbon
// `width` wide lying across the world's up axis, `lift` above its points.
class TrailRenderer : public Component {
 public:
  struct Point {
    Vec3 position{0, 0, 0};
    float time = 0;  // game time when it was laid
  };
  float width = 0.3f;         // metres
  float min_distance = 0.1f;  // metres between points
  float lifetime = 30;        // seconds a point stays; 0 or less: for ever
  float lift = 0.02f;         // metres above the points (keeps the ribbon off the ground)
  int capacity = 128;         // points kept at most
  bool emitting = true;       // false: lays no new points (the old ones stay and fade)
  RenderMaterial& material() { return material_; }
  const RenderMaterial& material() const { return material_; }

  std::size_t point_count() const { return count_; }
  // Points oldest first; i < point_count().
  const Point& point(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
  // Forgets every point (a trail taken from a pool starts afresh).
  void clear() { first_ = count_ = 0; }

  TrailRenderer();
  ~TrailRenderer() override;
  static const std::vector<TrailRenderer*>& all() { return all_; }
  void on_enable() override;
  void on_disable() override;
  void on_after_frame() override;

 private:
  void add(Vec3 p, float now);
  RenderMaterial material_;
  std::vector<Point> ring_;
  std::size_t first_ = 0, count_ = 0;
  static std::vector<TrailRenderer*> all_;
  static std::size_t instances_;  // the list has room for all of them (pooled trails come and go)
};

// Textures drawn by components in the immediate-mode GUI pass, in screen pixels (origin top left,
// as the screen size of Input). The renderers empty the list before the pass; the window paints it
// over the widgets; a headless run keeps it for tests and the dump.
struct GuiTextureDraw {
  Vec4 rect{0, 0, 0, 0};  // x, y, width, height
  TextureRef texture;
};
class GuiDrawList {
 public:
  static constexpr std::size_t kCapacity = 64;  // draws kept per frame; more are dropped
  void draw_texture(Vec4 rect, const TextureRef& texture);
  void clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  const GuiTextureDraw& operator[](std::size_t i) const { return draws_[i]; }

 private:
  GuiTextureDraw draws_[kCapacity];
  std::size_t count_ = 0;
};
GuiDrawList& gui_draws();

// The headless renderer's record of the last frame.
struct RenderStats {
  std::uint64_t frames = 0;
  std::size_t cameras = 0;  // cameras drawn last frame
  std::size_t draws = 0;    // renderer draws last frame, over all cameras
  std::size_t before_render_calls = 0;
  std::size_t camera_renders = 0;  // cameras rendered once from inside the pass, last frame
};

}  // namespace gw
