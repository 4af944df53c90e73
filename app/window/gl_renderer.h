#pragma once
// The window's renderer: a small forward renderer on OpenGL 3.3 core (through libepoxy) that
// draws the engine's render state, then the canvases with Dear ImGui.
//
// Per camera, in depth order (the engine's RenderPass, so that before-render callbacks run exactly
// as in a headless run): its target (the window, or a render texture), its viewport, its clear
// mode, then its opaque meshes, its line strips and last its transparent meshes back to front.
// Lighting: one directional light (the scene's first, else a default sun from above), up to 32
// point and spot lights (the nearest to the camera when more are on), a sky-tinted ambient term
// and the material's emission.
//
// A screen camera's projection uses the window's aspect, as a phone's does: its `aspect` field
// reads its viewport's during the render pass and is put back to the scene's value after it.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/window/gl.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render.h"

struct SDL_Window;

namespace gw {

class UiPainter;

// What a frame cost on the CPU, in milliseconds.
struct RenderTimings {
  double scene_ms = 0;  // the 3D pass: callbacks, uniforms, draw calls
  double ui_ms = 0;     // widgets, GUI callbacks and the ImGui draw
  std::size_t draws = 0;
};

class GlRenderer final : public RenderBackend {
 public:
  // Needs the window's OpenGL 3.3 core context to be current. Throws std::runtime_error with
  // the reason when a shader does not build.
  GlRenderer(SDL_Window* window, UiPainter& ui);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void render(Engine& engine) override;
  void render_camera(Engine& engine, Camera& camera) override;
  const RenderTimings& timings() const { return timings_; }
  const RenderStats& stats() const { return pass_.stats; }
  // The GL texture that stands for `texture` (made on first use; a render target's colour).
  GLuint texture_id(const TextureRef& texture);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint instanced_vao = 0;  // the same, with the per-draw values from the instance buffer
    GLsizei index_count = 0;
  };
  // The values of one draw: the vertex shader's per-instance attributes, in their order.
  struct Instance {
    float model[16];
    float normal_matrix[9];
    float color[4];
    float emission[3];
    float uv_transform[4];
  };
  // A mesh drawn where its points are, white, without emission (the ribbons).
  static constexpr Instance kUnmoved{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                     {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                     {1, 1, 1, 1},
                                     {0, 0, 0},
                                     {1, 1, 0, 0}};
  // An opaque draw waiting for the end of its camera's opaque meshes, when the draws that share
  // mesh, material kind, textures and winding go out as one instanced draw.
  struct Queued {
    int shape;
    int kind;
    GLuint texture, emission_map, reflection;
    bool ccw;
    std::uint32_t order;  // among the camera's draws: keeps their order within a batch
    Instance instance;
  };
  struct GpuTexture {
    const Texture* key = nullptr;
    std::weak_ptr<Texture> source;  // tells a freed texture from a new one at the same address
    GLuint id = 0;
    int version = -1;
    GLuint framebuffer = 0, depth = 0;  // render targets
    int width = 0, height = 0;
  };
  struct Transparent {
    MeshRenderer* renderer;
    float distance;  // squared, from the camera
  };
  struct Program {
    GLuint id = 0;
    GLint view_projection = -1, texture = -1, unlit = -1, sun_direction = -1, sun_color = -1,
          ambient_sky = -1, ambient_ground = -1, light_count = -1, light_position = -1,
          light_color = -1, light_direction = -1, eye = -1, fog_color = -1, fog_range = -1,
          kind = -1, scroll = -1, alpha_texture = -1, alpha_transform = -1, glow = -1,
          emission_map = -1, reflection = -1, viewport = -1;
  };

  void build_programs();
  void build_meshes();
  GpuTexture& gpu_texture(const TextureRef& texture);
  void upload_pattern(GpuTexture& t, const Texture& texture);
  void ensure_target(GpuTexture& t, const Texture& texture);
  void sort_cameras();
  void begin_camera(Camera& camera);
  void apply_camera_state(const Camera& camera);
  float viewport_aspect(const Camera& camera);
  void draw_trails();
  void finish_camera();
  void catch_up_to(Camera* camera);
  void draw_mesh(MeshRenderer& r, bool transparent_pass);
  bool few_pixels(MeshShape shape, const Mat4& model) const;
  void draw_queued();
  void set_front_face(bool ccw);
  static void set_instance_attributes(const Instance& instance);
  static void point_instances(std::size_t first);
  void draw_line_strips();
  void draw_sky();
  void upload_lights();

  SDL_Window* window_;
  UiPainter& ui_;
  RenderPass pass_;
  RenderTimings timings_;
  Program lit_;
  GLuint sky_program_ = 0;
  GLint sky_inverse_ = -1, sky_eye_ = -1, sky_zenith_ = -1, sky_horizon_ = -1, sky_ground_ = -1;
  GLuint empty_vao_ = 0;
  // Indexed by MeshShape; the coarse round shapes follow at kCoarseMeshes + shape.
  static constexpr int kCoarseMeshes = 7;
  static constexpr float kCoarseBelowPixels = 12.0f;
  Mesh meshes_[2 * kCoarseMeshes];
  GLuint white_ = 0;
  std::vector<GpuTexture> textures_;
  std::vector<Camera*> cameras_;    // live cameras in depth order, this frame
  std::vector<float> own_aspects_;  // their own aspects, put back after the pass
  std::size_t next_camera_ = 0;     // cameras_[next_camera_] is the next one to begin
  Camera* camera_ = nullptr;        // the camera being drawn
  GpuTexture* target_ = nullptr;    // its render target (nullptr: the window)
  Mat4 view_projection_{1};
  Vec3 eye_{0};
  std::vector<Transparent> transparent_;
  std::vector<Transparent> nested_transparent_;  // the pass's, while a camera renders inside it
  std::vector<Queued> queued_;                   // this camera's opaque draws
  std::vector<Queued> nested_queued_;            // the pass's, while a camera renders inside it
  std::vector<std::uint32_t> batch_order_;       // queued_ indices in batch order
  std::vector<Instance> instances_;              // their values in that order, for the buffer
  // One instance buffer per batched camera in a frame: refilling one that a draw of this frame
  // reads would wait for the rasteriser to finish that draw.
  std::vector<GLuint> instance_buffers_;
  std::size_t instance_buffers_used_ = 0;  // this frame
  std::vector<Vec3> strip_points_;         // camera-facing ribbons of the line strips
  std::vector<float> strip_vertices_;
  GLuint strip_vao_ = 0, strip_vbo_ = 0;
  std::size_t strip_capacity_ = 0;  // floats the strip buffer holds
  int drawable_w_ = 1280, drawable_h_ = 720;
  bool front_ccw_ = false;
  Vec4 viewport_{0, 0, 1280, 720};  // the camera's, in pixels of its target
  float saved_aspect_ = 1;          // the drawing camera's own aspect, put back when it is done
  int nested_ = 0;                  // cameras drawn from inside the pass, now
  int frame_no_ = 0;
  double time_ = 0;  // game time of the frame (scrolling materials)
  GLuint bound_vao_ = 0;
};

}  // namespace gw
