#pragma once
// A flat mirror that shows a live reflection of the scene. It sits on the mirror object; each
// time a camera is about to draw that object, the scene is rendered from the camera's reflection
// in the mirror plane into a square render texture, which every material of the mirror's renderer
// that has "_ReflectionTex" then reads (in the window: by screen position).
//
// The plane passes through the node's position with the node's up axis as its normal n. The
// reflection camera's view is the viewing camera's view times the reflection matrix of the plane
// pushed `m_ClipPlaneOffset` along n; its projection is the viewing camera's with the near plane
// replaced by that plane (oblique), so nothing behind the mirror is drawn. Layer 4 is never drawn
// into a reflection, and the reflected pass turns the face winding over.
//
// One hidden reflection camera per viewing camera, made on first use ("Mirror Refl Camera id" +
// this component's id + " for " + the viewing camera's id, a root of the scene, disabled so that
// it renders only when asked); one texture ("__MirrorReflection" + id) shared by all of them.
// While any mirror renders, the static guard keeps every mirror (itself included) from starting a
// nested reflection: a mirror seen in another one shows its last image. Disabling the component
// destroys the texture and the cameras at once.
//
// `m_TextureSize` is kept within 16..2048 pixels.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/serial/registry.h"

namespace gw {

class MirrorReflection : public Component {
 public:
  static constexpr std::uint32_t kNeverReflectedLayers = 1u << 4;
  static constexpr int kMinTextureSize = 16, kMaxTextureSize = 2048;

  bool m_DisablePixelLights = true;  // render the reflection with no per-pixel lights
  int m_TextureSize = 256;           // width and height of the reflection texture, pixels
  float m_ClipPlaneOffset = 0.07f;   // metres the plane is pushed along the mirror normal
  std::uint32_t m_ReflectLayers = 0xFFFFFFFFu;  // layers drawn into the reflection (-1: all)

  // The reflection step: renders the reflection as seen by `camera` (nullptr: none, nothing
  // happens).
  void OnWillRenderObject(Camera* camera);
  void on_before_render(Camera& camera) override { OnWillRenderObject(&camera); }
  void on_disable() override;

  // The reflection matrix of the plane (x, y, z, w) with unit normal (x, y, z).
  static void CalculateReflectionMatrix(Mat4& matrix, Vec4 plane);
  // The plane through `pos` with `normal` (pushed m_ClipPlaneOffset along it), in `camera`'s view
  // space, the normal times sideSign.
  Vec4 CameraSpacePlane(const Camera& camera, Vec3 pos, Vec3 normal, float sideSign) const;

  // For tests and the dump.
  const TextureRef& reflection_texture() const { return m_ReflectionTexture; }
  std::size_t reflection_camera_count() const { return m_ReflectionCameras.size(); }
  Camera* reflection_camera_for(const Camera& viewing) const;
  static bool inside_rendering() { return s_InsideRendering; }

  static void describe(TypeBuilder<MirrorReflection>& t);

 private:
  void CreateMirrorObjects(Camera& camera, Camera*& reflectionCamera);
  static void UpdateCameraModes(const Camera& src, Camera* dest);

  struct Entry {
    std::uint64_t viewing_id = 0;  // the viewing camera's instance id
    Ref<Camera> viewing;
    Ref<Camera> reflection;
  };
  std::vector<Entry> m_ReflectionCameras;  // one reflection camera per viewing camera
  TextureRef m_ReflectionTexture;          // the shared reflection image
  int m_OldReflectionTextureSize = 0;      // size of the current texture
  static bool s_InsideRendering;           // true while any mirror renders a reflection
};

}  // namespace gw
