#include <string>
#include <vector>

#include "game/effects/mirror_reflection.h"
#include "tests/effects/effects_rig.h"

namespace gw::test {
namespace {

// A mirror lying flat at the origin (its up axis, the normal, is +Y), seen by a camera above it.
struct MirrorRig : EffectsRig {
  Node* mirror_node = nullptr;
  MirrorReflection* mirror = nullptr;
  Camera* camera = nullptr;

  MirrorRig() {
    mirror_node = node("Mirror");
    mirror_node->set_layer(4);
    auto* r = mirror_node->add<MeshRenderer>();
    r->mesh = MeshShape::Plane;
    r->material().set_texture("_ReflectionTex", nullptr);
    mirror = mirror_node->add<MirrorReflection>();
    camera = add_camera("Eye", Vec3(0, 3, -6));
  }
  Camera* add_camera(const std::string& name, Vec3 at) {
    Node* n = node(name, nullptr, at);
    n->look_at(Vec3(0, 0, 0));
    return n->add<Camera>();
  }
  const RenderStats& stats() { return *headless_render_stats(*engine); }
};

TEST(MirrorReflection, OneReflectionCameraAndOneTexturePerViewingCamera) {
  MirrorRig r;
  r.frames(3);
  ASSERT_EQ(r.mirror->reflection_camera_count(), 1u);
  Camera* refl = r.mirror->reflection_camera_for(*r.camera);
  ASSERT_NE(refl, nullptr);
  EXPECT_EQ(refl->node().name(), "Mirror Refl Camera id" + std::to_string(r.mirror->id()) +
                                     " for " + std::to_string(r.camera->id()));
  EXPECT_FALSE(refl->enabled()) << "it renders only when asked";
  EXPECT_EQ(refl->culling_mask & 16u, 0u) << "layer 4 is never reflected";
  EXPECT_EQ(refl->culling_mask | 16u, 0xFFFFFFFFu);
  const TextureRef tex = r.mirror->reflection_texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->name, "__MirrorReflection" + std::to_string(r.mirror->id()));
  EXPECT_EQ(tex->width, 256);
  EXPECT_EQ(tex->height, 256);
  EXPECT_EQ(refl->target, tex);
  EXPECT_EQ(r.material(r.mirror_node).texture("_ReflectionTex"), tex);
  EXPECT_EQ(r.stats().camera_renders, 1u) << "one reflection render per frame";
  EXPECT_FALSE(MirrorReflection::inside_rendering());

  // A second viewing camera gets its own reflection camera; the texture is shared.
  Camera* second = r.add_camera("Second", Vec3(4, 2, 0));
  r.frame();
  EXPECT_EQ(r.mirror->reflection_camera_count(), 2u);
  Camera* refl2 = r.mirror->reflection_camera_for(*second);
  ASSERT_NE(refl2, nullptr);
  EXPECT_NE(refl2, refl);
  EXPECT_NE(refl2->node().name(), refl->node().name());
  EXPECT_EQ(r.mirror->reflection_texture(), tex);
  EXPECT_EQ(r.stats().camera_renders, 2u);

  // Disabling removes the texture and every reflection camera at once.
  const std::string name = refl->node().name();
  r.mirror->set_enabled(false);
  EXPECT_EQ(r.mirror->reflection_camera_count(), 0u);
  EXPECT_EQ(r.mirror->reflection_texture(), nullptr);
  EXPECT_EQ(r.scene->find_path(name), nullptr);
  r.frame();
  EXPECT_EQ(r.stats().camera_renders, 0u);
  // Enabled again, it makes them afresh.
  r.mirror->set_enabled(true);
  r.frame();
  EXPECT_EQ(r.mirror->reflection_camera_count(), 2u);
}

TEST(MirrorReflection, TextureSizeChangesReplaceTheTextureWithinSixteenTo2048) {
  struct Case {
    int size, expected;
  };
  const std::vector<Case> cases = {{512, 512}, {0, 16}, {-3, 16}, {16, 16}, {100000, 2048}};
  MirrorRig r;
  r.frame();
  TextureRef before = r.mirror->reflection_texture();
  for (const Case& c : cases) {
    r.mirror->m_TextureSize = c.size;
    r.frame();
    const TextureRef now = r.mirror->reflection_texture();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->width, c.expected) << c.size;
    EXPECT_EQ(now->height, c.expected) << c.size;
    if (before->width != c.expected) {
      EXPECT_NE(now, before) << "a new texture for " << c.size;
    } else {
      EXPECT_EQ(now, before) << "the same size keeps the texture";
    }
    EXPECT_EQ(r.mirror->reflection_camera_for(*r.camera)->target, now);
    before = now;
  }
}

TEST(MirrorReflection, NoNestedReflectionsWhileAnyMirrorRenders) {
  // Two mirrors facing each other, both seen by the camera: each renders its reflection once a
  // frame; neither starts one inside the other's (the guard), so two renders, not more. (At 2 m
  // the second is inside the camera's view; higher up it would be out of view and not rendered.)
  MirrorRig r;
  Node* other = r.node("Other", nullptr, Vec3(0, 2, 0));
  other->set_euler_angles(Vec3(180, 0, 0));  // facing down at the first
  other->add<MeshRenderer>()->mesh = MeshShape::Plane;
  auto* second = other->add<MirrorReflection>();
  r.frames(2);
  EXPECT_EQ(r.stats().camera_renders, 2u);
  EXPECT_EQ(r.mirror->reflection_camera_count(), 1u);
  EXPECT_EQ(second->reflection_camera_count(), 1u) << "only the viewing camera, not a reflection";
  EXPECT_FALSE(MirrorReflection::inside_rendering());
}

TEST(MirrorReflection, ReflectionMatrixMirrorsPointsInThePlane) {
  // The plane y = 1 (normal +Y, w = -1): a point 3 above it lands 3 below it.
  Mat4 m(1);
  MirrorReflection::CalculateReflectionMatrix(m, Vec4(0, 1, 0, -1));
  const Vec3 p = Vec3(m * Vec4(2, 4, -5, 1));
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_NEAR(p.y, -2, 1e-5f);
  EXPECT_NEAR(p.z, -5, 1e-5f);
  // A slanted plane through the origin: x = z mirrors (1, 0, 0) to (0, 0, 1).
  const float k = 1 / std::sqrt(2.0f);
  MirrorReflection::CalculateReflectionMatrix(m, Vec4(k, 0, -k, 0));
  const Vec3 q = Vec3(m * Vec4(1, 0, 0, 1));
  EXPECT_NEAR(q.x, 0, 1e-5f);
  EXPECT_NEAR(q.z, 1, 1e-5f);
  // Directions (w = 0) do not move with the plane's offset.
  MirrorReflection::CalculateReflectionMatrix(m, Vec4(0, 1, 0, -7));
  const Vec3 d = Vec3(m * Vec4(0, 1, 0, 0));
  EXPECT_NEAR(d.y, -1, 1e-5f);
}

TEST(MirrorReflection, TheReflectedViewClipsEverythingBehindTheMirrorPlane) {
  MirrorRig r;
  r.frame();
  Camera* refl = r.mirror->reflection_camera_for(*r.camera);
  ASSERT_NE(refl, nullptr);
  // The reflected eye is below the mirror; the reflection camera's near plane is the mirror
  // plane pushed 0.07 along the normal.
  const Mat4 vp = refl->projection() * refl->world_to_camera();
  auto inside_near = [&](Vec3 p) {
    const Vec4 c = vp * Vec4(p, 1);
    return c.z >= -c.w;  // clip space keeps -w <= z
  };
  EXPECT_TRUE(inside_near(Vec3(0, 1, 0))) << "in front of the mirror";
  EXPECT_TRUE(inside_near(Vec3(0.5f, 0.2f, 0.5f)));
  EXPECT_FALSE(inside_near(Vec3(0, -1, 0))) << "behind the mirror";
  EXPECT_FALSE(inside_near(Vec3(0, 0.05f, 0))) << "inside the 0.07 offset";
  EXPECT_TRUE(inside_near(Vec3(0, 0.09f, 0)));
  // The reflected view of a point above the mirror is the viewing camera's view of its image.
  Mat4 m(1);
  MirrorReflection::CalculateReflectionMatrix(m, Vec4(0, 1, 0, -0.07f));
  const Vec3 p(1, 2, 1);
  const Vec3 seen = Vec3(refl->world_to_camera() * Vec4(p, 1));
  const Vec3 expected = Vec3(r.camera->world_to_camera() * (m * Vec4(p, 1)));
  EXPECT_NEAR(glm::length(seen - expected), 0, 1e-4f);
  // The camera itself is back at its place after the render.
  EXPECT_NEAR(glm::length(refl->node().position() - r.camera->node().position()), 0, 1e-4f);
}

TEST(MirrorReflection, NothingHappensWithoutARendererOrWithoutACamera) {
  MirrorRig r;
  r.frame();
  r.mirror->OnWillRenderObject(nullptr);
  EXPECT_FALSE(MirrorReflection::inside_rendering());
  r.mirror_node->get<MeshRenderer>()->set_enabled(false);
  r.frame();
  EXPECT_EQ(r.stats().camera_renders, 0u);
  r.mirror->OnWillRenderObject(r.camera);
  EXPECT_EQ(r.stats().camera_renders, 0u);
}

TEST(MirrorReflection, AMirrorOutOfViewRendersNoReflectionUntilItIsSeenAgain) {
  MirrorRig r;
  r.frame();
  EXPECT_EQ(r.stats().camera_renders, 1u);
  // Turned away: the mirror is not drawn, so it is not told it is about to be.
  r.camera->node().look_at(Vec3(0, 3, -20));
  r.frame();
  EXPECT_EQ(r.stats().camera_renders, 0u);
  r.camera->node().look_at(Vec3(0, 0, 0));
  r.frame();
  EXPECT_EQ(r.stats().camera_renders, 1u);
}

// A camera at the origin looking along +Z, 60 degrees high, square, near 0.3, far 1000: at 10 m the
// view reaches 5.77 m to each side (6.06 m at 10.5 m, the far side of a unit box there).
TEST(ViewVolume, AMeshIsSeenWhileAnyPartOfItsBoxIsInsideEveryPlane) {
  struct Case {
    const char* what;
    MeshShape mesh;
    Vec3 at, euler, scale;
    bool seen;
  };
  const Vec3 none(0), one(1);
  const std::vector<Case> cases = {
      {"ahead", MeshShape::Box, {0, 0, 10}, none, one, true},
      {"behind", MeshShape::Box, {0, 0, -10}, none, one, false},
      {"before the near plane", MeshShape::Box, {0, 0, 0.1f}, none, Vec3(0.1f), false},
      {"reaching the near plane", MeshShape::Box, {0, 0, 0.2f}, none, Vec3(0.25f), true},
      {"right edge inside", MeshShape::Box, {6.2f, 0, 10}, none, one, true},
      {"right, outside", MeshShape::Box, {6.7f, 0, 10}, none, one, false},
      {"left, outside", MeshShape::Box, {-6.7f, 0, 10}, none, one, false},
      {"left edge inside", MeshShape::Box, {-6.2f, 0, 10}, none, one, true},
      {"above, outside", MeshShape::Box, {0, 6.7f, 10}, none, one, false},
      {"below edge inside", MeshShape::Box, {0, -6.2f, 10}, none, one, true},
      {"at the far plane", MeshShape::Box, {0, 0, 1000.4f}, none, one, true},
      {"past the far plane", MeshShape::Box, {0, 0, 1001}, none, one, false},
      {"scaled into view", MeshShape::Box, {8, 0, 10}, none, Vec3(6, 1, 1), true},
      {"turned into view", MeshShape::Box, {9, 0, 10}, Vec3(0, 90, 0), Vec3(1, 1, 6), true},
      {"turned out of view", MeshShape::Box, {9, 0, 10}, Vec3(0, 0, 90), Vec3(1, 1, 6), false},
      {"ground reaching ahead", MeshShape::Plane, {0, -1, -3}, none, one, true},
      {"ground wholly behind", MeshShape::Plane, {0, -1, -6}, none, one, false},
      {"quad edge-on beside", MeshShape::Quad, {6.4f, 0, 10}, Vec3(0, 90, 0), one, false},
      {"no mesh", MeshShape::None, {0, 0, -10}, none, one, true},
  };
  EffectsRig rig;
  Node* eye = rig.node("Eye");
  Camera* cam = eye->add<Camera>();
  cam->aspect = 1;
  const ViewVolume volume = ViewVolume::of(*cam);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = rig.node(c.what, nullptr, c.at);
    n->set_euler_angles(c.euler);
    n->set_local_scale(c.scale);
    auto* renderer = n->add<MeshRenderer>();
    renderer->mesh = c.mesh;
    EXPECT_EQ(volume.sees(*renderer), c.seen);
  }
  // A narrower view rectangle: the left half of the view sees what is left of centre only.
  Node* right = rig.node("right of centre", nullptr, Vec3(2, 0, 10));
  Node* left = rig.node("left of centre", nullptr, Vec3(-2, 0, 10));
  Node* up = rig.node("above centre", nullptr, Vec3(0, 2, 10));
  for (Node* n : {right, left, up}) n->add<MeshRenderer>();
  const auto seen = [&](Vec4 rect, Node* n) {
    cam->view_rect = rect;
    return ViewVolume::of(*cam).sees(*n->get<MeshRenderer>());
  };
  EXPECT_FALSE(seen(Vec4(-1, -1, 0, 1), right));
  EXPECT_TRUE(seen(Vec4(-1, -1, 0, 1), left));
  EXPECT_TRUE(seen(Vec4(0, -1, 1, 1), right));
  EXPECT_FALSE(seen(Vec4(0, -1, 1, 1), left));
  EXPECT_FALSE(seen(Vec4(-1, -1, 1, 0), up));
  EXPECT_TRUE(seen(Vec4(-1, 0, 1, 1), up));
  EXPECT_FALSE(seen(Vec4(-1, 0.5f, 1, 1), up)) << "2 m up at 10 m is at 0.35 of the half height";
}

TEST(MirrorReflection, TheReflectionIsDrawnOnlyWhereTheMirrorShows) {
  MirrorRig r;
  r.mirror_node->set_local_scale(Vec3(0.2f));  // 2 m x 2 m, at the centre of the view
  r.frame();
  Camera* refl = r.mirror->reflection_camera_for(*r.camera);
  ASSERT_NE(refl, nullptr);
  const Vec4 rect = refl->view_rect;
  EXPECT_NEAR(rect.x, -rect.z, 1e-4f) << "centred across";
  EXPECT_GT(rect.z, 0.1f);
  EXPECT_LT(rect.z, 0.5f);
  EXPECT_LT(rect.y, 0);
  EXPECT_GT(rect.w, 0);
  EXPECT_GT(rect.y, -0.5f);
  EXPECT_LT(rect.w, 0.5f);
  // The far edge (toward +Z, away from the camera) is nearer the centre than the near edge.
  EXPECT_LT(rect.w, -rect.y);
  // Seen from straight above, it is square about the centre.
  r.camera->node().set_position(Vec3(0, 6, 0));
  r.camera->node().look_at(Vec3(0, 0, 0));
  r.frame();
  EXPECT_NEAR(refl->view_rect.x, -refl->view_rect.z, 1e-4f);
  EXPECT_NEAR(refl->view_rect.y, -refl->view_rect.w, 1e-4f);
}

}  // namespace
}  // namespace gw::test
