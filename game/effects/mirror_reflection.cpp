#include "game/effects/mirror_reflection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gw {

bool MirrorReflection::s_InsideRendering = false;

namespace {

// Clears the guard however the step ends.
struct InsideRendering {
  bool& flag;
  explicit InsideRendering(bool& f) : flag(f) { flag = true; }
  ~InsideRendering() { flag = false; }
};

// The rectangle (clip x0, y0, x1, y1) that `renderer`'s box covers in `cam`'s view; all of the
// view when the box reaches behind the eye.
Vec4 shown_rect(const Camera& cam, const MeshRenderer& renderer) {
  const Mat4 m = cam.projection() * cam.world_to_camera() * renderer.node().local_to_world();
  const Vec3 h = mesh_half_extents(renderer.mesh);
  Vec2 lo(1), hi(-1);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    const Vec4 c = m * Vec4(corner, 1);
    if (!(c.w > 1e-4f)) return Vec4(-1, -1, 1, 1);
    const Vec2 at = Vec2(c) / c.w;
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  return Vec4(glm::clamp(lo, Vec2(-1), Vec2(1)), glm::clamp(hi, Vec2(-1), Vec2(1)));
}

}  // namespace

void MirrorReflection::OnWillRenderObject(Camera* cam) {
  // 1. Enabled, with an enabled renderer (it always has its own material).
  if (!active_and_enabled()) return;
  MeshRenderer* renderer = node().get<MeshRenderer>();
  if (!renderer || !renderer->active_and_enabled()) return;
  // 2. The camera rendering.
  if (!cam) return;
  // 3. No nested reflections.
  if (s_InsideRendering) return;
  InsideRendering guard(s_InsideRendering);
  // 4. The texture and this camera's reflection camera.
  Camera* r = nullptr;
  CreateMirrorObjects(*cam, r);
  if (!r) return;
  // 5. The plane.
  const Vec3 p = node().position();
  const Vec3 n = glm::normalize(node().up());
  // 6. Per-pixel lights off for the reflection.
  RenderSettings& settings = render_settings();
  const int old_pixel_lights = settings.pixel_light_count;
  if (m_DisablePixelLights) settings.pixel_light_count = 0;
  // 7. The viewing camera's modes.
  UpdateCameraModes(*cam, r);
  // 8-11. The reflected view.
  const Vec4 plane(n.x, n.y, n.z, -glm::dot(n, p) - m_ClipPlaneOffset);
  Mat4 reflection(1);
  CalculateReflectionMatrix(reflection, plane);
  const Vec3 o = cam->node().position();
  const Vec3 o2 = Vec3(reflection * Vec4(o, 1));
  r->set_world_to_camera(cam->world_to_camera() * reflection);
  // 12. The oblique projection: its near plane is the mirror plane.
  const Vec4 clip = CameraSpacePlane(*r, p, n, 1.0f);
  r->set_projection(cam->oblique_projection(clip));
  // Only where the mirror shows is the reflection needed (what the reflection camera sees at a
  // point of the view is what the mirror shows there).
  r->view_rect = shown_rect(*cam, *renderer);
  // 13. Never layer 4.
  r->culling_mask = m_ReflectLayers & ~kNeverReflectedLayers;
  // 14. Into the texture.
  r->target = m_ReflectionTexture;
  // 15. The reflection mirrors the geometry: the winding turns over.
  settings.invert_culling = true;
  // 16. At the reflected eye, with the viewing camera's heading and roll.
  const Vec3 e = cam->node().euler_angles();
  r->node().set_position(o2);
  r->node().set_euler_angles(Vec3(0, e.y, e.z));
  // 17. Once.
  r->render();
  // 18. Back.
  r->node().set_position(o);
  settings.invert_culling = false;
  // 19. Every material of the renderer that reads the reflection gets it.
  if (renderer->material().has("_ReflectionTex"))
    renderer->material().set_texture("_ReflectionTex", m_ReflectionTexture);
  // 20. The light limit back.
  if (m_DisablePixelLights) settings.pixel_light_count = old_pixel_lights;
  // 21. The guard is cleared by `guard`.
}

void MirrorReflection::CalculateReflectionMatrix(Mat4& m, Vec4 plane) {
  const float x = plane.x, y = plane.y, z = plane.z, w = plane.w;
  // Rows as in the table; glm stores columns: m[column][row].
  m[0][0] = 1 - 2 * x * x, m[1][0] = -2 * x * y, m[2][0] = -2 * x * z, m[3][0] = -2 * x * w;
  m[0][1] = -2 * y * x, m[1][1] = 1 - 2 * y * y, m[2][1] = -2 * y * z, m[3][1] = -2 * y * w;
  m[0][2] = -2 * z * x, m[1][2] = -2 * z * y, m[2][2] = 1 - 2 * z * z, m[3][2] = -2 * z * w;
  m[0][3] = 0, m[1][3] = 0, m[2][3] = 0, m[3][3] = 1;
}

Vec4 MirrorReflection::CameraSpacePlane(const Camera& camera, Vec3 pos, Vec3 normal,
                                        float sideSign) const {
  const Vec3 q = pos + normal * m_ClipPlaneOffset;
  const Mat4 w = camera.world_to_camera();
  const Vec3 q2 = Vec3(w * Vec4(q, 1));
  Vec3 n2 = Vec3(w * Vec4(normal, 0));
  const float len = glm::length(n2);
  n2 = len > 1e-5f ? n2 / len : Vec3(0);
  n2 *= sideSign;
  return Vec4(n2, -glm::dot(q2, n2));
}

void MirrorReflection::CreateMirrorObjects(Camera& cam, Camera*& reflectionCamera) {
  reflectionCamera = nullptr;
  // 1. The texture, (re)made when its size setting changed.
  const int size = std::clamp(m_TextureSize, kMinTextureSize, kMaxTextureSize);
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != size) {
    m_ReflectionTexture.reset();
    m_ReflectionTexture =
        make_render_texture("__MirrorReflection" + std::to_string(id()), size, size);
    m_OldReflectionTextureSize = size;
  }
  // 2. This camera's reflection camera, if it has one.
  for (Entry& e : m_ReflectionCameras)
    if (e.viewing_id == cam.id() && e.viewing && e.reflection) {
      reflectionCamera = e.reflection.get();
      return;
    }
  // 3. A new one, a hidden root of the scene that renders only when asked.
  Scene* scene = node().scene();
  if (!scene) return;
  Node* n = scene->create_node("Mirror Refl Camera id" + std::to_string(id()) + " for " +
                               std::to_string(cam.id()));
  n->set_position_and_rotation(node().position(), node().rotation());
  Camera* r = n->add<Camera>();
  r->set_enabled(false);
  // Forget entries whose viewing camera is gone, so that the table does not grow.
  std::erase_if(m_ReflectionCameras, [&](const Entry& e) {
    if (e.viewing && e.reflection) return false;
    if (e.reflection) engine().destroy(e.reflection->node());
    return true;
  });
  m_ReflectionCameras.push_back({cam.id(), &cam, r});
  reflectionCamera = r;
}

void MirrorReflection::UpdateCameraModes(const Camera& src, Camera* dest) {
  if (!dest) return;
  // Clear mode and background; our cameras have no skybox component of their own, so a sky
  // clear is the renderer's sky in both.
  dest->clear = src.clear;
  dest->background = src.background;
  dest->far_clip = src.far_clip;
  dest->near_clip = src.near_clip;
  dest->orthographic = src.orthographic;
  dest->field_of_view = src.field_of_view;
  dest->aspect = src.aspect;
  dest->orthographic_size = src.orthographic_size;
}

void MirrorReflection::on_disable() {
  m_ReflectionTexture.reset();
  m_OldReflectionTextureSize = 0;
  for (Entry& e : m_ReflectionCameras)
    if (e.reflection) engine().destroy_now(e.reflection->node());
  m_ReflectionCameras.clear();
}

Camera* MirrorReflection::reflection_camera_for(const Camera& viewing) const {
  for (const Entry& e : m_ReflectionCameras)
    if (e.viewing_id == viewing.id() && e.reflection) return e.reflection.get();
  return nullptr;
}

void MirrorReflection::describe(TypeBuilder<MirrorReflection>& t) {
  using M = MirrorReflection;
  t.field("m_DisablePixelLights", &M::m_DisablePixelLights)
      .field("m_TextureSize", &M::m_TextureSize)
      .field("m_ClipPlaneOffset", &M::m_ClipPlaneOffset)
      .custom(
          "m_ReflectLayers",
          [](M& m, const nlohmann::json& j, const LoadContext& ctx) {
            // -1 (all layers) as scene editors write it, or a mask.
            long long v = 0;
            Codec<long long>::read(j, v, ctx);
            if (v < -1 || v > 0xFFFFFFFFll)
              throw FieldError("expected a layer mask (0 to 4294967295, or -1 for all)");
            m.m_ReflectLayers = v == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
          },
          [](const M& m) { return nlohmann::json(m.m_ReflectLayers); })
      .state("m_ReflectionCameras",
             [](const M& m) {
               nlohmann::json a = nlohmann::json::array();
               for (const Entry& e : m.m_ReflectionCameras)
                 if (e.reflection) a.push_back(e.reflection->node().name());
               return a;
             })
      .state("m_ReflectionTexture",
             [](const M& m) {
               return m.m_ReflectionTexture ? nlohmann::json(m.m_ReflectionTexture->name)
                                            : nlohmann::json(nullptr);
             })
      .field("m_OldReflectionTextureSize", &M::m_OldReflectionTextureSize)
      .state("s_InsideRendering", [](const M&) { return s_InsideRendering; });
}

}  // namespace gw
