/*
 * Draws one frame with OpenGL: each live camera's view of the scene in depth order, then the
 * widgets on top. render() runs the pass, which hands over one camera and mesh at a time;
 * begin_camera sets up and clears, draw_mesh mostly just queues, and finish_camera does the
 * drawing: opaque batches, line strips, trails, then transparent meshes. A begin_camera must
 * therefore be matched by a finish_camera before the next one. The methods share cached GL state
 * (bound vertex array, winding, camera matrices), which must follow the real state. A GL context
 * must be current throughout, construction and destruction included.
 */
#include "app/window/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "app/window/meshes.h"
#include "app/window/ui_painter.h"
#include "engine/scene/node.h"

namespace gw {

namespace {

// Point and spot lights drawn at once; with more live, the nearest to the camera. A truck with
// every lamp burning has ten.
constexpr int kMaxLights = 32;

// A matrix attribute takes one location per column, so i_model fills 3 to 6 and i_normal_matrix 7
// to 9. point_instances and set_instance_attributes write to these same numbers, so a location
// moved here has to move there too. Colour and emission are flat because they are the same for a
// whole instance.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// What differs from one draw to the next comes per instance (or as a constant attribute).
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normal_matrix;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec3 i_emission;
layout(location = 12) in vec4 i_uv_transform;  // scale xy, offset zw
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec3 v_emission;
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = i_normal_matrix * a_normal;
  v_uv = a_uv * i_uv_transform.xy + i_uv_transform.zw;
  v_color = i_color;
  v_emission = i_emission;
  gl_Position = u_view_projection * world;
}
)";

// Follows "#version 330 core" and "#define MAX_LIGHTS n".
constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec3 v_emission;
out vec4 o_color;
uniform sampler2D u_texture;
uniform int u_unlit;
uniform vec3 u_sun_direction;  // the way the light travels
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform int u_light_count;
uniform vec4 u_light_position[MAX_LIGHTS];   // xyz, range
uniform vec4 u_light_color[MAX_LIGHTS];      // rgb times intensity, w: cosine of the spot's half angle (-2: point)
uniform vec3 u_light_direction[MAX_LIGHTS];  // spots: the way they shine
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;  // start, end (squared metres)
// Materials with a shader of their own: 0 standard, 1 holographic, 2 mirror.
uniform int u_kind;
uniform vec2 u_scroll;              // holographic: picture offset this frame (its scroll)
uniform sampler2D u_alpha_texture;  // holographic: the pattern mask
uniform vec4 u_alpha_transform;     // its scale xy, offset zw
uniform float u_glow;               // holographic: glow intensity
uniform sampler2D u_emission_map;   // multiplies the emission
uniform sampler2D u_reflection;     // mirror: the reflection, read by screen position
uniform vec4 u_viewport;            // x, y, width, height in pixels
void main() {
  if (u_kind == 1) {
    vec4 picture = v_color * texture(u_texture, v_uv + u_scroll);
    float mask = texture(u_alpha_texture, v_uv * u_alpha_transform.xy + u_alpha_transform.zw).a;
    float flicker = 0.85 + 0.15 * mask;
    o_color = vec4(picture.rgb * (1.0 + u_glow) * flicker + v_emission, picture.a * mask);
    return;
  }
  if (u_kind == 2) {
    vec2 screen = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    vec3 seen = texture(u_reflection, screen).rgb;
    o_color = vec4(seen * v_color.rgb + v_emission, 1.0);
    return;
  }
  vec4 albedo = v_color * texture(u_texture, v_uv);
  if (u_unlit != 0) {
    o_color = albedo;
    return;
  }
  vec3 n = normalize(v_normal);
  vec3 light = mix(u_ambient_ground, u_ambient_sky, 0.5 + 0.5 * n.y);
  light += u_sun_color * max(dot(n, -u_sun_direction), 0.0);
  for (int i = 0; i < u_light_count; ++i) {
    vec3 d = u_light_position[i].xyz - v_world;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float fall = clamp(1.0 - dist / max(u_light_position[i].w, 1e-3), 0.0, 1.0);
    fall *= fall;
    float cutoff = u_light_color[i].w;
    if (cutoff > -1.5) fall *= smoothstep(cutoff, mix(cutoff, 1.0, 0.2), dot(-l, u_light_direction[i]));
    light += u_light_color[i].rgb * fall * max(dot(n, l), 0.0);
  }
  vec3 rgb = albedo.rgb * light + v_emission * texture(u_emission_map, v_uv).rgb;
  vec3 to_eye = u_eye - v_world;
  float fog = clamp((dot(to_eye, to_eye) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1.0), 0.0, 1.0);
  o_color = vec4(mix(rgb, u_fog_color, fog * 0.85), albedo.a);
}
)";

// A triangle that covers the viewport; the sky colour comes from the view direction.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
noperspective out vec4 v_far;  // the far plane's point, homogeneous: linear across the screen
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction comes from the far-plane point less the eye. Above the horizon the square root
// makes the colour change fastest near it: at dir.y = 0.25 it is already halfway to the zenith.
// Below, the factor 6 reaches the full ground colour at dir.y = -1/6.
constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec4 v_far;
out vec4 o_color;
uniform vec3 u_eye;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
void main() {
  vec3 dir = normalize(v_far.xyz / v_far.w - u_eye);
  vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_zenith, sqrt(dir.y))
                        : mix(u_horizon, u_ground, min(1.0, -dir.y * 6.0));
  o_color = vec4(c, 1.0);
}
)";

// These colours light the scene as well as paint the sky: the horizon is the fog colour in
// apply_camera_state, so far meshes fade towards it, and the zenith and ground give upload_lights
// its two ambient colours.
const Vec3 kZenith(0.30f, 0.50f, 0.82f), kHorizon(0.78f, 0.85f, 0.92f),
    kGround(0.42f, 0.40f, 0.36f);

// A driver's log on one line, as every error of the player is.
std::string one_line(const char* log) {
  // The trailing newlines go first, so that the loop below does not turn them into a dangling "; "
  // at the end of the message.
  std::string s(log);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  // The search goes on from the place just replaced; the "; " put there holds no newline, so the
  // loop moves forward and ends.
  for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at))
    s.replace(at, 1, "; ");
  return s;
}

// Returns a shader object that the caller must delete, or throws with the driver's log on one
// line. `what` only names the shader in that message.
GLuint compile(GLenum kind, const char* source, const char* what) {
  GLuint s = glCreateShader(kind);
  // The sources open with the desktop's version line; this GL's header takes its place.
  constexpr std::string_view kDesktopVersion = "#version 330 core\n";
  std::string text(source);
  // Only the opening line is replaced, so whatever follows it, such as the MAX_LIGHTS define,
  // stays behind the header. GLSL wants #version before anything else.
  if (text.starts_with(kDesktopVersion)) text.replace(0, kDesktopVersion.size(), kShaderHeader);
#ifdef __EMSCRIPTEN__
  // ES has no noperspective; where we use it (the sky) every vertex has w = 1, so the default
  // interpolation is the same.
  for (std::size_t at = text.find("noperspective "); at != std::string::npos;
       at = text.find("noperspective ", at))
    text.erase(at, 14);
#endif
  // Taken after the edits to `text`, since a replace or erase can move the string's buffer. The
  // null length array below tells GL that the source ends at its zero byte; GL makes its own copy.
  const char* final_source = text.c_str();
  glShaderSource(s, 1, &final_source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 2047 characters and a terminating zero, so one_line can read it as a
    // C string.
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("play: the ") + what +
                             " shader does not build: " + one_line(log));
  }
  return s;
}

GLuint link(const char* vertex, const char* fragment, const char* what) {
  GLuint v = compile(GL_VERTEX_SHADER, vertex, what),
         f = compile(GL_FRAGMENT_SHADER, fragment, what);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader that is still attached is only marked for deletion here; it goes when the program
  // does. The program's id is thus all the caller has to keep.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("play: the ") + what +
                             " shader does not link: " + one_line(log));
  }
  return p;
}

Vec3 rgb(Color c) {
  return Vec3(c.r, c.g, c.b);
}

// Clamps first, since a cast of an out-of-range float is undefined, then adds a half to round to
// the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Time as the CPU sees it: GL commands that are queued but not yet carried out are not waited for.
// The steady clock does not jump when the system's time is set.
double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

GlRenderer::GlRenderer(SDL_Window* window, UiPainter& ui) : window_(window), ui_(ui) {
  build_programs();
  build_meshes();
  // One white texel stands in for a missing texture: the shader multiplies by what it samples, and
  // white leaves the colour or the emission as it was.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mip levels, and a texture with only level 0 would then be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The sky's triangle reads no attributes, but a core profile still refuses to draw without a
  // vertex array bound, so an empty one is kept for it.
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &strip_vao_);
  glGenBuffers(1, &strip_vbo_);
  glBindVertexArray(strip_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, strip_vbo_);
  glEnableVertexAttribArray(0);
  // The pointer remembers strip_vbo_ by name. Giving that buffer new storage later, as the strips
  // and trails do when they outgrow it, leaves this set-up valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  // The strip's vertex array has positions only, so normal and uv come from these constant
  // attributes. Strips are drawn unlit with the white texture, so neither value shows in the
  // result.
  glVertexAttrib3f(1, 0, 1, 0);
  glVertexAttrib2f(2, 0, 0);
  glBindVertexArray(0);
  // Room set aside so that ordinary frames need not allocate. These are not limits: the containers
  // grow past them when a scene needs more.
  textures_.reserve(256);
  cameras_.reserve(16);
  own_aspects_.reserve(16);
  transparent_.reserve(256);
  nested_transparent_.reserve(256);
  queued_.reserve(1024);
  nested_queued_.reserve(1024);
  batch_order_.reserve(1024);
  instances_.reserve(1024);
  instance_buffers_.reserve(16);
  strip_vertices_.reserve(3 * 2 * 4096);  // the longest trail
}

GlRenderer::~GlRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteVertexArrays(1, &m.instanced_vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (GpuTexture& t : textures_) {
    glDeleteTextures(1, &t.id);
    // Only textures that have been through ensure_target own a framebuffer and a depth buffer;
    // pattern textures have neither.
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteTextures(1, &white_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &strip_vao_);
  glDeleteBuffers(1, &strip_vbo_);
  // Also frees the buffer that build_meshes made first, since it sits in the same list as those
  // draw_queued adds.
  glDeleteBuffers(static_cast<GLsizei>(instance_buffers_.size()), instance_buffers_.data());
  glDeleteProgram(lit_.id);
  glDeleteProgram(sky_program_);
}

void GlRenderer::build_programs() {
  Program& p = lit_;
  // MAX_LIGHTS is written from kMaxLights so that the shader's arrays have the same length as the
  // ones upload_lights fills. The version line must stay first, both for GLSL and for compile(),
  // which looks for it there.
  const std::string fragment =
      "#version 330 core\n#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n" + kLitFragment;
  p.id = link(kLitVertex, fragment.c_str(), "mesh");
  // A uniform that the driver dropped as unused gives -1, and glUniform calls ignore that
  // location, so the lookups need no check.
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.view_projection = at("u_view_projection");
  p.texture = at("u_texture");
  p.unlit = at("u_unlit");
  p.sun_direction = at("u_sun_direction");
  p.sun_color = at("u_sun_color");
  p.ambient_sky = at("u_ambient_sky");
  p.ambient_ground = at("u_ambient_ground");
  p.light_count = at("u_light_count");
  p.light_position = at("u_light_position");
  p.light_color = at("u_light_color");
  p.light_direction = at("u_light_direction");
  p.eye = at("u_eye");
  p.fog_color = at("u_fog_color");
  p.fog_range = at("u_fog_range");
  p.kind = at("u_kind");
  p.scroll = at("u_scroll");
  p.alpha_texture = at("u_alpha_texture");
  p.alpha_transform = at("u_alpha_transform");
  p.glow = at("u_glow");
  p.emission_map = at("u_emission_map");
  p.reflection = at("u_reflection");
  p.viewport = at("u_viewport");
  // glUniform writes to the program in use, so this must come before the four sampler settings.
  // They are kept in the program and set just once: unit 0 is the picture, 1 the holographic mask,
  // 2 the emission map, 3 the reflection. The draw code binds textures to the same units.
  glUseProgram(p.id);
  glUniform1i(p.texture, 0);
  glUniform1i(p.alpha_texture, 1);
  glUniform1i(p.emission_map, 2);
  glUniform1i(p.reflection, 3);

  sky_program_ = link(kSkyVertex, kSkyFragment, "sky");
  sky_inverse_ = glGetUniformLocation(sky_program_, "u_inverse_view_projection");
  sky_eye_ = glGetUniformLocation(sky_program_, "u_eye");
  sky_zenith_ = glGetUniformLocation(sky_program_, "u_zenith");
  sky_horizon_ = glGetUniformLocation(sky_program_, "u_horizon");
  sky_ground_ = glGetUniformLocation(sky_program_, "u_ground");
}

// Points the bound vertex array's per-instance attributes at the instance buffer's `first`
// instance on (the buffer bound to GL_ARRAY_BUFFER).
void GlRenderer::point_instances(std::size_t first) {
  // Batches share one buffer, and neither GL 3.3 nor ES 3.0 can start an instanced draw at a later
  // instance. Moving the pointers does that instead: with first = 3 each attribute starts 3 *
  // sizeof(Instance) bytes further on.
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  auto at = [first](std::size_t offset) {
    return reinterpret_cast<void*>(first * sizeof(Instance) + offset);
  };
  // One pointer per column: the model matrix's four columns start 0, 16, 32 and 48 bytes into the
  // field. The normal matrix below is packed in threes, so its columns start at 0, 12 and 24.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal_matrix) + c * 3 * sizeof(float)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uv_transform)));
}

// The same values as constant attributes, for a draw of one (the vertex array has no per-instance
// arrays enabled).
void GlRenderer::set_instance_attributes(const Instance& in) {
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(3 + c, &in.model[4 * c]);
  for (GLuint c = 0; c < 3; ++c) glVertexAttrib3fv(7 + c, &in.normal_matrix[3 * c]);
  glVertexAttrib4fv(10, in.color);
  glVertexAttrib3fv(11, in.emission);
  glVertexAttrib4fv(12, in.uv_transform);
}

void GlRenderer::build_meshes() {
  GLuint instances = 0;  // where the pointers first point; draw_queued points them again
  glGenBuffers(1, &instances);
  // Entry 0 of the list is not for set-up alone: draw_queued fills it with the first batch of
  // instances in every frame that has any.
  instance_buffers_.push_back(instances);
  struct Build {
    MeshShape shape;
    MeshDetail detail;
  };
  // Only the round shapes get a coarse mesh, and they are the same three that few_pixels can
  // answer true for. A shape added there needs its coarse build here, or draw_mesh would pick a
  // slot that was never filled.
  constexpr MeshDetail kFull = MeshDetail::Full, kCoarse = MeshDetail::Coarse;
  for (const Build b : {Build{MeshShape::Box, kFull}, Build{MeshShape::Cylinder, kFull},
                        Build{MeshShape::Sphere, kFull}, Build{MeshShape::Plane, kFull},
                        Build{MeshShape::Capsule, kFull}, Build{MeshShape::Quad, kFull},
                        Build{MeshShape::Cylinder, kCoarse}, Build{MeshShape::Sphere, kCoarse},
                        Build{MeshShape::Capsule, kCoarse}}) {
    MeshData data = build_mesh(b.shape, b.detail);
    Mesh& m = meshes_[static_cast<int>(b.shape) + (b.detail == kCoarse ? kCoarseMeshes : 0)];
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    m.index_count = static_cast<GLsizei>(data.indices.size());
    // Both vertex arrays read the mesh's vertices and indices; the instanced one also reads the
    // per-draw values from the instance buffer.
    auto bind_vertices = [&](GLuint vao) {
      glBindVertexArray(vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      // The vertex array records this index buffer binding, so it has to be made while that vertex
      // array is bound, and once for each of the two.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
      const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    };
    glGenVertexArrays(1, &m.vao);
    bind_vertices(m.vao);
    // Goes to m.ebo through the binding bind_vertices has just made; the second vertex array
    // shares the buffer and needs no upload. The indices are 16 bits wide, to match
    // GL_UNSIGNED_SHORT in the draw calls.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glGenVertexArrays(1, &m.instanced_vao);
    bind_vertices(m.instanced_vao);
    // bind_vertices leaves the mesh's own vertices bound, and an attribute pointer takes whatever
    // buffer is bound at that moment, so the instance buffer must be bound before point_instances.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint a = 3; a <= 12; ++a) {
      glEnableVertexAttribArray(a);
      // A divisor of 1 moves the attribute on once per instance, not once per vertex. The plain
      // vertex array leaves 3 to 12 disabled, which is why set_instance_attributes works with it.
      glVertexAttribDivisor(a, 1);
    }
    point_instances(0);
  }
  glBindVertexArray(0);
}

// --- textures -----------------------------------------------------------------------------------

GlRenderer::GpuTexture& GlRenderer::gpu_texture(const TextureRef& texture) {
  // Finds the entry by the texture's address, or adds one. The weak reference tells a live texture
  // from a later one that was given the same address. Use the returned reference at once: a later
  // call may add an entry and move the others.
  for (GpuTexture& t : textures_)
    if (t.key == texture.get()) {
      if (!t.source.expired()) return t;
      // The texture this entry was made for is gone; the address now names another.
      t.source = texture;
      // The new texture may carry the same version number as the old one did; -1 keeps the old
      // pixels from passing as its own in texture_id.
      t.version = -1;
      return t;
    }
  GpuTexture& t = textures_.emplace_back();
  t.key = texture.get();
  t.source = texture;
  // This only reserves a name; storage and filters come from upload_pattern or ensure_target,
  // depending on the kind of texture.
  glGenTextures(1, &t.id);
  return t;
}

// Uploads the levels below level 0 (already uploaded), each the 2x2 box average of the one above,
// down to 1x1: a tiled pattern seen to the horizon fades to its mean colour instead of
// shimmering. Built here rather than with glGenerateMipmap: Mesa's software rasteriser makes
// those levels with draws of its own, and then every frame's first draw that samples such a
// texture waits for the whole rasteriser in the middle of the 3D pass.
static void upload_mip_chain(std::vector<std::uint8_t> level, int w, int h) {
  int index = 0;
  // Sizes halve rounding down but stop at 1, as GL expects: 8x2 goes to 4x1, 2x1 and 1x1. The
  // chain must reach 1x1, or the texture is incomplete under a mipmap filter. The texture must be
  // bound by the caller.
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<std::uint8_t> next(static_cast<std::size_t>(nw * nh * 4));
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp matters once one side is down to 1: in a 4x1 level both values of dy
              // read row 0, so the row is counted twice and the sum still holds four samples.
              const int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
              sum += level[static_cast<std::size_t>((sy * w + sx) * 4 + c)];
            }
          // Adding 2 before dividing rounds to nearest: a sum of 6 gives 2, where plain division
          // would give 1 and darken each further level a little more.
          next[static_cast<std::size_t>((y * nw + x) * 4 + c)] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
    ++index;
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level = std::move(next);
    w = nw;
    h = nh;
  }
}

void GlRenderer::upload_pattern(GpuTexture& t, const Texture& texture) {
  // The size comes from the texture's fields, so it is kept between 1 and 1024 a side: never an
  // empty image, and at most 4 MiB of pixels for level 0.
  const int w = std::clamp(texture.width, 1, 1024), h = std::clamp(texture.height, 1, 1024);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
  const Color a = texture.color_a, b = texture.color_b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampled at the texel's centre: with w = 4 the values are 0.125, 0.375, 0.625 and 0.875, so
      // no sample falls on the texture's edge.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      const float f = pattern_weight(texture.pattern, texture.tiles, u, v);
      std::uint8_t* px = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
      // A weight of 0 gives color_a, 1 gives color_b, and values between are mixed, alpha
      // included.
      px[0] = byte(a.r + (b.r - a.r) * f);
      px[1] = byte(a.g + (b.g - a.g) * f);
      px[2] = byte(a.b + (b.b - a.b) * f);
      px[3] = byte(a.a + (b.a - a.a) * f);
    }
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  upload_mip_chain(pixels, w, h);
  // Shrunk patterns blend between mip levels, while enlarged ones keep hard texel edges. Repeat
  // wrapping is needed for uv values outside 0 to 1, which the material's scale and the
  // holographic scroll produce.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // From now on texture_id leaves this texture alone until its version changes, so code that
  // changes a pattern has to change the version to see it drawn.
  t.version = texture.version;
  t.width = w;
  t.height = h;
}

void GlRenderer::ensure_target(GpuTexture& t, const Texture& texture) {
  const int w = std::clamp(texture.width, 1, 4096), h = std::clamp(texture.height, 1, 4096);
  // Nothing to do in the usual frame. A changed size gets new storage for both colour and depth,
  // as an attachment pair should match; the framebuffer's name stays the same.
  if (t.framebuffer && t.width == w && t.height == h) return;
  if (!t.framebuffer) {
    glGenFramebuffers(1, &t.framebuffer);
    glGenRenderbuffers(1, &t.depth);
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  // The null pointer gives storage without contents: the picture is undefined until a camera draws
  // into it. There are no mip levels, so the filter below must be one that does not read them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // Leaves the window's framebuffer bound, so begin_camera binds the target's own after this call,
  // not before.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  t.width = w;
  t.height = h;
}

// Gives the GL name to bind, bringing the texture up to date first. An upload or a resize binds
// the texture on the active unit, so callers get all their names before they bind, or bind
// straight after. Render targets are not compared by version, since cameras fill them on the GPU.
GLuint GlRenderer::texture_id(const TextureRef& texture) {
  if (!texture) return white_;
  GpuTexture& t = gpu_texture(texture);
  if (texture->render_target) {
    ensure_target(t, *texture);
  } else if (t.version != texture->version) {
    upload_pattern(t, *texture);
  }
  return t.id;
}

// --- cameras ------------------------------------------------------------------------------------

void GlRenderer::sort_cameras() {
  // The order RenderPass uses: increasing depth, registration order among equals.
  cameras_.clear();
  for (Camera* c : Camera::all())
    if (c->live()) cameras_.push_back(c);
  // An insertion sort. The strict comparison below keeps equal depths in registration order:
  // depths 1, 0, 1 come out as second, first, third.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    Camera* c = cameras_[i];
    std::size_t j = i;
    for (; j > 0 && cameras_[j - 1]->depth > c->depth; --j) cameras_[j] = cameras_[j - 1];
    cameras_[j] = c;
  }
  // catch_up_to walks the list with this index through the frame, so it has to start again
  // whenever the list is rebuilt.
  next_camera_ = 0;
}

// Must work out the size exactly as begin_camera does, rounding included, or callbacks would see
// another projection than the one drawn. With a 1280x720 window and a viewport of half the width,
// this gives 640 / 720, about 0.889.
float GlRenderer::viewport_aspect(const Camera& cam) {
  int full_w = drawable_w_, full_h = drawable_h_;
  if (cam.target && cam.target->render_target) {
    full_w = std::clamp(cam.target->width, 1, 4096);
    full_h = std::clamp(cam.target->height, 1, 4096);
  }
  const Vec4 v = glm::clamp(cam.viewport, Vec4(0), Vec4(1));
  const int w = std::max(1, static_cast<int>(v.z * static_cast<float>(full_w)));
  const int h = std::max(1, static_cast<int>(v.w * static_cast<float>(full_h)));
  return static_cast<float>(w) / static_cast<float>(h);
}

// Makes `cam` the current camera: binds its framebuffer, sets viewport and scissor, computes the
// matrices, clears and empties the queues. The camera's aspect stays changed until finish_camera
// puts it back.
void GlRenderer::begin_camera(Camera& cam) {
  camera_ = &cam;
  target_ = nullptr;
  int full_w = drawable_w_, full_h = drawable_h_;
  if (cam.target && cam.target->render_target) {
    GpuTexture& t = gpu_texture(cam.target);
    ensure_target(t, *cam.target);
    target_ = &t;
    full_w = t.width;
    full_h = t.height;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const Vec4 v = glm::clamp(cam.viewport, Vec4(0), Vec4(1));
  const int x = static_cast<int>(v.x * static_cast<float>(full_w));
  const int y = static_cast<int>(v.y * static_cast<float>(full_h));
  const int w = std::max(1, static_cast<int>(v.z * static_cast<float>(full_w)));
  const int h = std::max(1, static_cast<int>(v.w * static_cast<float>(full_h)));
  glViewport(x, y, w, h);
  {
    // Only the camera's view rectangle is cleared and drawn (whole pixels around it).
    const Vec4 r = glm::clamp(cam.view_rect, Vec4(-1), Vec4(1));
    // The rectangle is in clip coordinates, -1 to 1, and is rounded outwards so that no partly
    // covered pixel is lost. In a viewport 101 pixels wide, -0.5 to 0.5 gives 25.25 to 75.75,
    // hence pixels 25 to 76.
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const int x0 = static_cast<int>(std::floor((r.x + 1) * 0.5f * fw));
    const int y0 = static_cast<int>(std::floor((r.y + 1) * 0.5f * fh));
    const int x1 = static_cast<int>(std::ceil((r.z + 1) * 0.5f * fw));
    const int y1 = static_cast<int>(std::ceil((r.w + 1) * 0.5f * fh));
    // A rectangle whose corners are reversed would give a negative size, which glScissor rejects
    // while keeping the old box; at 0 nothing is drawn.
    glScissor(x + x0, y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
  // Comes before the clears because glClear obeys the scissor box: cameras that share a
  // framebuffer must not wipe each other's part.
  glEnable(GL_SCISSOR_TEST);
  viewport_ = Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(h));

  // The projection for this viewport's shape. The camera keeps that aspect while it draws (a
  // mirror's before-render callback reads it) and gets its own back when it is finished.
  saved_aspect_ = cam.aspect;
  // Must be set before projection() is called on the next line, so that the matrix fits this
  // viewport's shape.
  cam.aspect = static_cast<float>(w) / static_cast<float>(h);
  const Mat4 projection = cam.projection();
  const Mat4 view = cam.world_to_camera();
  view_projection_ = projection * view;
  eye_ = cam.node().position();

  // Clearing the depth buffer also obeys the depth mask; with writes off, the glClear calls below
  // would leave old depths behind.
  glDepthMask(GL_TRUE);
  switch (cam.clear) {
    case ClearMode::Skybox:
      // Only the depth is cleared, since the sky then covers every pixel's colour inside the
      // scissor box.
      glClear(GL_DEPTH_BUFFER_BIT);
      draw_sky();
      break;
    case ClearMode::SolidColor:
      glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::Nothing:
      break;
  }

  apply_camera_state(cam);
  transparent_.clear();
  queued_.clear();
}

void GlRenderer::apply_camera_state(const Camera& cam) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world is left-handed: front faces turn clockwise on screen (counter-clockwise in a
  // reflected view).
  front_ccw_ = render_settings().invert_culling;
  glFrontFace(front_ccw_ ? GL_CCW : GL_CW);
  glDisable(GL_BLEND);
  // The sky may have left its own program in use, and the uniforms below go to whichever program
  // is current.
  glUseProgram(lit_.id);
  glUniformMatrix4fv(lit_.view_projection, 1, GL_FALSE, &view_projection_[0][0]);
  glUniform3fv(lit_.eye, 1, &eye_[0]);
  glUniform3fv(lit_.fog_color, 1, &kHorizon[0]);
  // Fog starts at 150 or at 30% of the far distance, whichever is nearer, and both ends are
  // squared because the shader compares squared distances. With far_clip 1000, the range is 22500
  // to 1000000; a point 500 away gets (250000 - 22500) / 977500, about 0.23.
  const float fog_start = std::min(150.0f, cam.far_clip * 0.3f);
  glUniform2f(lit_.fog_range, fog_start * fog_start, cam.far_clip * cam.far_clip);
  glUniform4fv(lit_.viewport, 1, &viewport_[0]);
  glUniform1i(lit_.unlit, 0);
  upload_lights();
  // Later code binds textures without choosing a unit and counts on unit 0, as the line strips and
  // trails do.
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::render_camera(Engine&, Camera& cam) {
  // A camera drawn from inside the pass (a mirror's reflection): the pass's camera state is put
  // aside, the camera drawn into its target, and the pass's state put back.
  struct Saved {
    Camera* camera;
    GpuTexture* target;
    Mat4 view_projection;
    Vec3 eye;
    Vec4 viewport;
    float aspect;
  } saved{camera_, target_, view_projection_, eye_, viewport_, saved_aspect_};
  GLint framebuffer = 0;
  // The real binding is asked for, since finish_camera will leave the window's framebuffer bound
  // after drawing into a target.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  // begin_camera empties the current lists, so the outer camera's waiting draws are moved out of
  // its way first and swapped back once the inner camera is finished.
  std::swap(transparent_, nested_transparent_);
  std::swap(queued_, nested_queued_);
  ++nested_;
  begin_camera(cam);
  pass_.run_one(cam, [this](Camera&, MeshRenderer& r) { draw_mesh(r, false); });
  finish_camera();
  --nested_;
  std::swap(transparent_, nested_transparent_);
  std::swap(queued_, nested_queued_);
  camera_ = saved.camera;
  target_ = saved.target;
  view_projection_ = saved.view_projection;
  eye_ = saved.eye;
  viewport_ = saved.viewport;
  saved_aspect_ = saved.aspect;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  // With no camera open around the call there is no state to put back. Otherwise the matrices and
  // the eye must already be restored here, because apply_camera_state uploads them and picks the
  // lights nearest to eye_.
  if (camera_) {
    const auto vx = static_cast<GLint>(viewport_.x), vy = static_cast<GLint>(viewport_.y);
    const auto vw = static_cast<GLsizei>(viewport_.z), vh = static_cast<GLsizei>(viewport_.w);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    apply_camera_state(*camera_);
    glBindVertexArray(bound_vao_);
  }
}

void GlRenderer::draw_sky() {
  // Takes points on the far plane back to world space; the sky shader gets its view directions
  // from them.
  const Mat4 inverse = glm::inverse(view_projection_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_program_);
  glUniformMatrix4fv(sky_inverse_, 1, GL_FALSE, &inverse[0][0]);
  glUniform3fv(sky_eye_, 1, &eye_[0]);
  glUniform3fv(sky_zenith_, 1, &kZenith[0]);
  glUniform3fv(sky_horizon_, 1, &kHorizon[0]);
  glUniform3fv(sky_ground_, 1, &kGround[0]);
  glBindVertexArray(empty_vao_);
  // Kept in step with the real binding: draw_mesh skips the bind when bound_vao_ already names its
  // mesh.
  bound_vao_ = empty_vao_;
  // No vertex data: the shader makes the corners (-1,-1), (3,-1) and (-1,3) from gl_VertexID, one
  // triangle that contains the whole -1 to 1 square.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void GlRenderer::upload_lights() {
  // The scene's first directional light is the sun; without one a default sun shines from above.
  Vec3 sun_direction = glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
  Vec3 sun_color(0.85f, 0.83f, 0.78f);
  Vec4 positions[kMaxLights], colors[kMaxLights];
  Vec3 directions[kMaxLights];
  float distances[kMaxLights];  // squared, from the camera
  int count = 0;
  // The setting may ask for fewer lights than the shader can take, or none, but never for more
  // than the arrays here hold. The sun does not count towards it.
  const int limit = std::clamp(render_settings().pixel_light_count, 0, kMaxLights);
  bool have_sun = false;
  for (LightSource* l : LightSource::all()) {
    if (!l->live()) continue;
    const Vec3 c = rgb(l->color) * std::max(l->intensity, 0.0f);
    if (l->type == LightType::Directional) {
      // Directional lights after the first are left out entirely; they do not take a slot among
      // the point and spot lights.
      if (have_sun) continue;
      have_sun = true;
      sun_direction = glm::normalize(l->node().forward());
      sun_color = c;
      continue;
    }
    const Vec3 at = l->node().position();
    const Vec3 d = at - eye_;
    const float distance = glm::dot(d, d);
    // A free slot, else the farthest one when this light is nearer.
    if (limit == 0) continue;
    int slot = count;
    if (count == limit) {
      // When full, the farthest light gives way. With a limit of 2 and squared distances 9 and 4,
      // a light at 1 replaces the 9, while one at 16 is dropped. On a tie the light already there
      // stays.
      slot = static_cast<int>(std::max_element(distances, distances + limit) - distances);
      if (distances[slot] <= distance) continue;
    } else {
      ++count;
    }
    positions[slot] = Vec4(at, std::max(l->range, 0.01f));
    // The cosine of half the cone: a 60 degree spot gives cos 30, about 0.866. No cosine can be
    // -2, so the shader's test against -1.5 tells point lights apart and skips the cone for them.
    const float cutoff = l->type == LightType::Spot
                             ? std::cos(std::clamp(l->spot_angle, 1.0f, 179.0f) * 0.5f * kDegToRad)
                             : -2.0f;
    colors[slot] = Vec4(c, cutoff);
    directions[slot] = glm::normalize(l->node().forward());
    distances[slot] = distance;
  }
  const Vec3 sky = kZenith * 0.55f + Vec3(0.12f), ground = kGround * 0.6f;
  glUniform3fv(lit_.sun_direction, 1, &sun_direction[0]);
  glUniform3fv(lit_.sun_color, 1, &sun_color[0]);
  glUniform3fv(lit_.ambient_sky, 1, &sky[0]);
  glUniform3fv(lit_.ambient_ground, 1, &ground[0]);
  glUniform1i(lit_.light_count, count);
  // Only the filled slots are sent; the shader loops up to u_light_count and does not read what is
  // left in the others.
  if (count > 0) {
    glUniform4fv(lit_.light_position, count, &positions[0][0]);
    glUniform4fv(lit_.light_color, count, &colors[0][0]);
    glUniform3fv(lit_.light_direction, count, &directions[0][0]);
  }
}

void GlRenderer::finish_camera() {
  // Lets render() call this without knowing whether a camera is open, as before the first mesh or
  // when the pass drew nothing.
  if (!camera_) return;
  camera_->aspect = saved_aspect_;
  // Opaque meshes go first so that their depths are there to hide what follows. Strips, trails and
  // transparent meshes are tested against them.
  draw_queued();
  draw_line_strips();
  draw_trails();
  if (!transparent_.empty()) {
    // Blending depends on order, so the farthest is drawn first. The squared distances taken in
    // draw_mesh sort just as real ones would.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are still hidden by nearer opaque ones, but do not write depths of their
    // own, so overlapping ones do not cut holes in each other. Writes must be on again afterwards
    // for the next camera's clear.
    glDepthMask(GL_FALSE);
    for (const Transparent& t : transparent_) draw_mesh(*t.renderer, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  if (target_) {
    // Marks the target's picture as changed for code that compares versions; texture_id does not
    // do so for render targets.
    if (const TextureRef& t = camera_->target) ++t->version;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glDisable(GL_SCISSOR_TEST);
  camera_ = nullptr;
  target_ = nullptr;
}

// Cameras that see no renderer still clear their target, in their turn.
void GlRenderer::catch_up_to(Camera* camera) {
  // With cameras A, B and C where B sees no mesh, the pass goes from A straight to C. B is begun
  // and finished here on the way, then C is begun and left open for the caller's draws.
  while (next_camera_ < cameras_.size()) {
    Camera* next = cameras_[next_camera_++];
    begin_camera(*next);
    if (next == camera) return;
    finish_camera();
  }
  if (camera) begin_camera(*camera);  // not in this frame's list (enabled during the pass)
}

// --- drawing ------------------------------------------------------------------------------------

void GlRenderer::set_front_face(bool ccw) {
  // The skip relies on front_ccw_ matching GL; apply_camera_state sets both together at the start
  // of each camera.
  if (ccw == front_ccw_) return;
  front_ccw_ = ccw;
  glFrontFace(front_ccw_ ? GL_CCW : GL_CW);
}

// A round shape whose bounding sphere is less than kCoarseBelowPixels in radius on the screen is
// drawn with the coarse mesh: at that size the two outlines differ by less than half a pixel.
bool GlRenderer::few_pixels(MeshShape shape, const Mat4& model) const {
  if (shape != MeshShape::Cylinder && shape != MeshShape::Sphere && shape != MeshShape::Capsule)
    return false;
  // The model matrix's columns are the node's axes after scaling, and the longest decides. A
  // sphere scaled by 2 gets radius 1; seen from 101 away, its near side is at 100.
  const float radius = 0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                        glm::length(Vec3(model[2]))});
  const float distance = glm::length(Vec3(model[3]) - eye_) - radius;
  // The camera is inside the sphere or touching it, where the division below would mean nothing;
  // such a mesh is drawn in full detail.
  if (distance <= 0) return false;
  // The projection's vertical focal length: the length of the view-projection's second row.
  const Mat4& vp = view_projection_;
  // glm stores columns, so vp[column][1] walks along the second row. The view's rotation does not
  // change that length and its translation is left out. With radius 1, distance 100, focal 2 and a
  // viewport 1000 high, the result is 1 / 100 * 2 * 500 = 10 pixels.
  const float focal = glm::length(Vec3(vp[0][1], vp[1][1], vp[2][1]));
  return radius / distance * focal * viewport_.w * 0.5f < kCoarseBelowPixels;
}

// Opaque meshes wait in queued_ for the end of their camera's opaque draws (draw_queued);
// transparent ones wait in transparent_ and come back here, one by one, back to front.
void GlRenderer::draw_mesh(MeshRenderer& r, bool transparent_pass) {
  const int shape = static_cast<int>(r.mesh);
  // The number is used as an index into meshes_, so values outside the table are turned away here.
  if (r.mesh == MeshShape::None || shape < 0 || shape >= 7) return;
  const RenderMaterial& m = r.material();
  const Color color = m.main_color();
  const Mat4 model = r.node().local_to_world();
  const int kind = m.shader == "Holo" ? 1 : m.shader == "Mirror" ? 2 : 0;
  // Holographic materials always blend, since the mask sets their alpha whatever the material's
  // colour says. The renderer is kept by pointer and must live until finish_camera.
  if (!transparent_pass && (color.a < 0.999f || kind == 1)) {
    const Vec3 d = Vec3(model[3]) - eye_;
    transparent_.push_back({&r, glm::dot(d, d)});
    return;
  }
  const glm::mat3 linear(model);
  const float det = glm::determinant(linear);
  // A matrix this close to singular has no usable inverse for the normals, and the mesh would
  // cover no volume on screen anyway.
  if (std::abs(det) < 1e-12f) return;  // scaled flat to nothing
  const int mesh = few_pixels(r.mesh, model) ? shape + kCoarseMeshes : shape;
  // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly:
  // under a scale of (2,1,1) the normal (1,1,0) becomes (0.5,1,0). The shader normalises the
  // length.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(linear));
  // Emission shows only while the material's "_EMISSION" keyword is on (lamps switch it).
  const Color emission = m.keyword_enabled("_EMISSION") && m.has("_EmissionColor")
                             ? m.color("_EmissionColor")
                             : Color{0, 0, 0, 0};
  const Vec2 scale = m.main_texture_scale(), offset = m.main_texture_offset();
  Instance in;
  std::copy_n(&model[0][0], 16, in.model);
  std::copy_n(&normal_matrix[0][0], 9, in.normal_matrix);
  // The order here must match the three copies below: four floats of colour, three of emission,
  // then the uv scale and offset.
  const float values[] = {color.r,    color.g, color.b, color.a,  emission.r, emission.g,
                          emission.b, scale.x, scale.y, offset.x, offset.y};
  std::copy_n(values, 4, in.color);
  std::copy_n(values + 4, 3, in.emission);
  std::copy_n(values + 7, 4, in.uv_transform);
  const TextureRef map = m.texture("_EmissionMap");
  const GLuint texture = texture_id(m.main_texture()),
               emission_map = map ? texture_id(map) : white_;
  GLuint reflection = white_;
  if (kind == 2)
    if (const TextureRef t = m.texture("_ReflectionTex")) reflection = texture_id(t);
  // A mirrored node turns its faces the other way; so does a reflected view.
  const bool ccw = (det < 0) != render_settings().invert_culling;
  if (!transparent_pass) {
    // Everything the draw needs is copied now, so later changes to the node or the material do not
    // reach it. The queue's length serves as a serial number that keeps the original order within
    // a batch.
    queued_.push_back({mesh, kind, texture, emission_map, reflection, ccw,
                       static_cast<std::uint32_t>(queued_.size()), in});
    return;
  }
  set_front_face(ccw);
  glUniform1i(lit_.kind, kind);
  if (kind == 1) {
    // The picture scrolls sideways at "_HScrollSpeed" tenths of a repeat per second; the mask
    // scrolls up at "_ScrollSpeed" tenths, at "_Scale" repeats.
    const float t = static_cast<float>(std::fmod(time_, 1000.0));
    const float mask_scale = m.has("_Scale") ? m.get_float("_Scale") : 1.0f;
    glUniform2f(lit_.scroll, t * 0.1f * m.get_float("_HScrollSpeed"), 0);
    glUniform4f(lit_.alpha_transform, mask_scale, mask_scale, 0,
                t * 0.1f * m.get_float("_ScrollSpeed"));
    glUniform1f(lit_.glow, m.get_float("_GlowIntensity"));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture_id(m.texture("_AlphaTexture")));
  }
  // The units are bound from the highest down so that unit 0 is the active one at the end, as
  // texture uploads and strips after this expect.
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, reflection);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, emission_map);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  const Mesh& drawn = meshes_[mesh];
  if (bound_vao_ != drawn.vao) {
    glBindVertexArray(drawn.vao);
    bound_vao_ = drawn.vao;
  }
  set_instance_attributes(in);
  glDrawElements(GL_TRIANGLES, drawn.index_count, GL_UNSIGNED_SHORT, nullptr);
  ++timings_.draws;
}

// The camera's opaque draws, those that share mesh, material kind, textures and winding as one
// instanced draw each; a batch keeps the order its draws were made in. Mirrors go first: the
// first draw that reads a reflection drawn this frame waits for the rasteriser to finish it and
// everything this camera has drawn so far.
void GlRenderer::draw_queued() {
  if (queued_.empty()) return;
  batch_order_.clear();
  // Indices are sorted, not the entries, because each entry carries a whole Instance and would be
  // costly to move around.
  for (std::uint32_t i = 0; i < queued_.size(); ++i) batch_order_.push_back(i);
  auto key = [](const Queued& q) {
    // false sorts before true, so `kind != 2` puts the mirrors first. `order` comes last and
    // differs for every entry, which makes the result definite although std::sort is not stable.
    return std::make_tuple(q.kind != 2, q.kind, q.shape, q.texture, q.emission_map, q.reflection,
                           q.ccw, q.order);
  };
  std::sort(batch_order_.begin(), batch_order_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return key(queued_[a]) < key(queued_[b]); });
  instances_.clear();
  for (std::uint32_t i : batch_order_) instances_.push_back(queued_[i].instance);
  // Each call within a frame takes a buffer of its own, so none is refilled while earlier draws of
  // the frame may still read it. render() sets the count back to 0, and the list grows to the most
  // calls a frame has needed.
  if (instance_buffers_used_ == instance_buffers_.size()) {
    GLuint b = 0;
    glGenBuffers(1, &b);
    instance_buffers_.push_back(b);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[instance_buffers_used_++]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
  auto same_batch = [](const Queued& a, const Queued& b) {
    // Compares the fields of the sort key, without `order`. A field added to one must be added to
    // the other, or equal draws would be split up or different ones merged.
    return a.kind == b.kind && a.shape == b.shape && a.texture == b.texture &&
           a.emission_map == b.emission_map && a.reflection == b.reflection && a.ccw == b.ccw;
  };
  // No material has kind -1, so the first batch always sets the uniform, whatever an earlier draw
  // left in it.
  int kind = -1;
  for (std::size_t first = 0; first < batch_order_.size();) {
    const Queued& q = queued_[batch_order_[first]];
    std::size_t end = first + 1;
    while (end < batch_order_.size() && same_batch(q, queued_[batch_order_[end]])) ++end;
    set_front_face(q.ccw);
    if (q.kind != kind) {
      kind = q.kind;
      glUniform1i(lit_.kind, kind);
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, q.reflection);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, q.emission_map);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, q.texture);
    const Mesh& mesh = meshes_[q.shape];
    glBindVertexArray(mesh.instanced_vao);
    bound_vao_ = mesh.instanced_vao;
    // The instances lie in batch order, so each batch is one run. With three boxes and then two
    // spheres, the second batch starts at first = 3 and draws 2. The instance buffer is still
    // bound, as binding a vertex array does not change GL_ARRAY_BUFFER.
    point_instances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(end - first));
    ++timings_.draws;
    first = end;
  }
  queued_.clear();
}

void GlRenderer::draw_line_strips() {
  // Each strip is a ribbon that faces the camera, its width going from start to end.
  const auto& strips = LineStrip::all();
  if (strips.empty()) return;
  // The ribbon's winding depends on the side it is seen from, so culling would make parts of it
  // vanish.
  glDisable(GL_CULL_FACE);
  glUniform1i(lit_.unlit, 1);
  // The batches before may have left the mirror kind set, and the shader looks at the kind before
  // it looks at u_unlit.
  glUniform1i(lit_.kind, 0);
  set_instance_attributes(kUnmoved);
  glBindTexture(GL_TEXTURE_2D, white_);
  glBindVertexArray(strip_vao_);
  bound_vao_ = strip_vao_;
  glBindBuffer(GL_ARRAY_BUFFER, strip_vbo_);
  for (LineStrip* s : strips) {
    // A strip needs two points to have a direction, and with one point the division by n - 1 below
    // would be by zero.
    if (!s->live() || s->points.size() < 2 || !camera_->sees_layer(s->node().layer())) continue;
    const std::size_t n = s->points.size();
    strip_vertices_.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = s->points[i];
      // The direction at a point runs from its neighbour before to the one after; the end points
      // use themselves in place of the missing neighbour.
      const Vec3 along = s->points[std::min(i + 1, n - 1)] - s->points[i == 0 ? 0 : i - 1];
      Vec3 side = glm::cross(along, eye_ - p);
      const float len = glm::length(side);
      // Repeated points, or a strip seen exactly end on, give no sideways direction. The width
      // drops to zero there, where a division would give NaN.
      side = len > 1e-6f ? side / len : Vec3(0);
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      // The width changes evenly by point number, not by length along the strip. From 0.2 to 0.1
      // over three points, the middle one has t = 0.5 and half = 0.075.
      const float half = 0.5f * (s->start_width + (s->end_width - s->start_width) * t);
      for (const Vec3& v : {p - side * half, p + side * half}) {
        strip_vertices_.push_back(v.x);
        strip_vertices_.push_back(v.y);
        strip_vertices_.push_back(v.z);
      }
    }
    const std::size_t floats = strip_vertices_.size();
    if (floats > strip_capacity_) {
      // Counted in floats and at least doubled, so a growing strip does not get new storage every
      // frame. draw_trails shares both the buffer and this count.
      strip_capacity_ = std::max(floats, strip_capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip_capacity_ * sizeof(float)),
                   nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)),
                    strip_vertices_.data());
    const Color c = s->material().main_color();
    // Replaces the colour that set_instance_attributes put in attribute 10; it has to come after
    // that call and be set again for each strip.
    glVertexAttrib4f(10, c.r, c.g, c.b, c.a);
    if (c.a < 0.999f) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(2 * n));
    glDisable(GL_BLEND);
    ++timings_.draws;
  }
  // Transparent meshes may be drawn next and need the lit path again; nothing in draw_mesh sets
  // this uniform.
  glUniform1i(lit_.unlit, 0);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::draw_trails() {
  // Each trail is a flat ribbon across the world's up axis, faded as a whole by the age of its
  // newest point.
  const auto& trails = TrailRenderer::all();
  if (trails.empty()) return;
  glDisable(GL_CULL_FACE);
  glUniform1i(lit_.unlit, 1);
  glUniform1i(lit_.kind, 0);
  set_instance_attributes(kUnmoved);
  glBindTexture(GL_TEXTURE_2D, white_);
  glBindVertexArray(strip_vao_);
  bound_vao_ = strip_vao_;
  glBindBuffer(GL_ARRAY_BUFFER, strip_vbo_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Trails are tested against the scene's depths but leave none, so crossing trails and
  // transparent meshes drawn later are not cut off by them.
  glDepthMask(GL_FALSE);
  const auto now = static_cast<float>(time_);
  for (TrailRenderer* t : trails) {
    const std::size_t n = t->point_count();
    if (!t->live() || n < 2 || !camera_->sees_layer(t->node().layer())) continue;
    float fade = 1;
    // With a lifetime of 2 seconds and a newest point 0.5 seconds old, the trail is drawn at 1 -
    // 0.25 = 0.75 of its alpha. A lifetime of 0 or less means no fading.
    if (t->lifetime > 0)
      fade = std::clamp(1.0f - (now - t->point(n - 1).time) / t->lifetime, 0.0f, 1.0f);
    if (fade <= 0) continue;
    strip_vertices_.clear();
    const Vec3 up(0, 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p = t->point(i).position + up * t->lift;
      const Vec3 along =
          t->point(std::min(i + 1, n - 1)).position - t->point(i == 0 ? 0 : i - 1).position;
      // The cross product with up is horizontal, so the ribbon lies flat wherever the camera is. A
      // stretch that goes straight up has no such direction and gets zero width.
      Vec3 side = glm::cross(up, along);
      const float len = glm::length(side);
      side = len > 1e-6f ? side / len : Vec3(0);
      const float half = 0.5f * t->width;
      for (const Vec3& v : {p - side * half, p + side * half}) {
        strip_vertices_.push_back(v.x);
        strip_vertices_.push_back(v.y);
        strip_vertices_.push_back(v.z);
      }
    }
    const std::size_t floats = strip_vertices_.size();
    if (floats > strip_capacity_) {
      strip_capacity_ = std::max(floats, strip_capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip_capacity_ * sizeof(float)),
                   nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)),
                    strip_vertices_.data());
    const Color c = t->material().main_color();
    glVertexAttrib4f(10, c.r, c.g, c.b, c.a * fade);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(2 * n));
    ++timings_.draws;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUniform1i(lit_.unlit, 0);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::render(Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  timings_.draws = 0;
  instance_buffers_used_ = 0;
  time_ = engine.time().time;
  // The size in pixels, which on a high-density screen is larger than the window's own units. The
  // lines below keep it at 1 or more, so that aspects never divide by zero.
  SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
  drawable_w_ = std::max(drawable_w_, 1);
  drawable_h_ = std::max(drawable_h_, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable_w_, drawable_h_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.05f, 0.05f, 0.06f, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Other code, the widgets' painter included, may have bound vertex arrays since the last frame,
  // so the cached name is forgotten.
  bound_vao_ = 0;

  sort_cameras();
  // Every camera takes its viewport's aspect for the whole pass, so that before-render callbacks
  // (a mirror's oblique projection) see the projection that is drawn; their own come back after.
  own_aspects_.clear();
  for (Camera* c : cameras_) {
    own_aspects_.push_back(c->aspect);
    c->aspect = viewport_aspect(*c);
  }
  // The pass delivers meshes grouped by camera. A new camera closes the one before and brings the
  // list up to it, so draw_mesh always has an open camera.
  pass_.run(engine, [this](Camera& cam, MeshRenderer& r) {
    if (&cam != camera_) {
      finish_camera();
      catch_up_to(&cam);
    }
    draw_mesh(r, false);
  });
  finish_camera();
  // Cameras after the last one that drew a mesh have not had their turn yet; they still clear, and
  // draw their strips and trails.
  while (next_camera_ < cameras_.size()) {
    begin_camera(*cameras_[next_camera_++]);
    finish_camera();
  }
  // The two lists run side by side by index, so cameras_ must not be rebuilt between filling
  // own_aspects_ and here.
  for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->aspect = own_aspects_[i];
  glBindVertexArray(0);
  bound_vao_ = 0;
  // The widgets are drawn flat over the scene, so depth testing and culling go off and the winding
  // returns to GL's default. The next camera sets all three again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  timings_.scene_ms = ms_since(start);

  const auto ui_start = std::chrono::steady_clock::now();
  glViewport(0, 0, drawable_w_, drawable_h_);
  ui_.begin_frame();
  ui_.draw_widgets(engine, Vec2(static_cast<float>(drawable_w_), static_cast<float>(drawable_h_)),
                   *this);
  // The list is emptied before the GUI pass and drawn after it, so entries from an earlier frame
  // are not drawn again.
  gui_draws().clear();
  engine.run_gui_pass();
  ui_.draw_gui_textures(*this);
  ui_.end_frame();
  timings_.ui_ms = ms_since(ui_start);
}

}  // namespace gw
