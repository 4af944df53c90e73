#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"

namespace gw {
namespace {

TEST(HeadlessRenderer, EveryCameraSettingChangeReachesTheNextFramesCulling) {
  // A camera at the origin of its rig, looking along +Z (60 degrees high, square); a 1 m box. The
  // pass keeps a camera's planes from frame to frame while nothing they are made from changes, so
  // each step changes one such thing, and what is drawn must follow it in the same frame.
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* rig = s.create_node("Rig");
  Camera* cam = s.create_node("Eye", rig)->add<Camera>();
  cam->aspect = 1;
  Node* box = s.create_node("Box");
  box->set_local_position(Vec3(0, 0, 10));
  box->add<MeshRenderer>();
  const Mat4 view_from_behind_the_box = glm::translate(Mat4(1), Vec3(0, 0, -20));
  const Mat4 short_projection = glm::perspectiveLH_NO(60 * kDegToRad, 1.0f, 0.3f, 5.0f);
  const Mat4 long_projection = glm::perspectiveLH_NO(60 * kDegToRad, 1.0f, 0.3f, 1000.0f);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t draws;
  };
  const std::vector<Step> steps = {
      {"ahead", [] {}, 1},
      {"far plane short of it", [&] { cam->far_clip = 5; }, 0},
      {"far plane back", [&] { cam->far_clip = 1000; }, 1},
      {"near plane past it", [&] { cam->near_clip = 20; }, 0},
      {"near plane back", [&] { cam->near_clip = 0.3f; }, 1},
      {"the box aside (38 degrees off)", [&] { box->set_local_position(Vec3(8, 0, 10)); }, 0},
      {"a wider picture", [&] { cam->aspect = 2; }, 1},
      {"a square picture", [&] { cam->aspect = 1; }, 0},
      {"a wide field of view", [&] { cam->field_of_view = 100; }, 1},
      {"the field of view back", [&] { cam->field_of_view = 60; }, 0},
      {"orthographic, 10 m half height",
       [&] {
         cam->orthographic = true;
         cam->orthographic_size = 10;
       },
       1},
      {"orthographic, 5 m", [&] { cam->orthographic_size = 5; }, 0},
      {"orthographic, 10 m again", [&] { cam->orthographic_size = 10; }, 1},
      {"perspective again", [&] { cam->orthographic = false; }, 0},
      {"the box ahead again", [&] { box->set_local_position(Vec3(0, 0, 10)); }, 1},
      {"only the right of the view kept", [&] { cam->view_rect = Vec4(0.5f, -1, 1, 1); }, 0},
      {"the whole view kept", [&] { cam->view_rect = Vec4(-1, -1, 1, 1); }, 1},
      {"a view from past the box", [&] { cam->set_world_to_camera(view_from_behind_the_box); }, 0},
      {"another view set: the node's own", [&] { cam->set_world_to_camera(Mat4(1)); }, 1},
      {"that view again, then from past the box",
       [&] { cam->set_world_to_camera(view_from_behind_the_box); }, 0},
      {"the node's view back", [&] { cam->reset_world_to_camera(); }, 1},
      {"a projection ending at 5 m", [&] { cam->set_projection(short_projection); }, 0},
      {"another projection set, reaching 1000 m", [&] { cam->set_projection(long_projection); }, 1},
      {"the short one again", [&] { cam->set_projection(short_projection); }, 0},
      {"the camera's projection back", [&] { cam->reset_projection(); }, 1},
      {"a projection of its own that is the identity", [&] { cam->set_projection(Mat4(1)); }, 0},
      {"the camera's projection back again", [&] { cam->reset_projection(); }, 1},
      {"the rig moved past the box", [&] { rig->set_local_position(Vec3(0, 0, 20)); }, 0},
      {"a view of its own that is the identity", [&] { cam->set_world_to_camera(Mat4(1)); }, 1},
      {"the node's view back again", [&] { cam->reset_world_to_camera(); }, 0},
      {"the rig back", [&] { rig->set_local_position(Vec3(0)); }, 1},
      {"nothing changed", [] {}, 1},
      {"the box on a layer the camera leaves out",
       [&] {
         box->set_layer(3);
         cam->culling_mask = ~(1u << 3);
       },
       0},
      {"every layer drawn", [&] { cam->culling_mask = ~0u; }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    engine.frame(1.0f / 60);
    EXPECT_EQ(headless_render_stats(engine)->draws, step.draws);
  }
}

TEST(MeshRenderers, AWorldBoxIsTheModelMatrixColumnsToTheBit) {
  // Turned, unevenly scaled and under a turned, scaled parent: the box's centre and half-axes are
  // what local_to_world gives, bit for bit, so that culling answers exactly as it did from the
  // matrix.
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* parent = s.create_node("Parent");
  parent->set_local_position(Vec3(1.5f, -2, 3.25f));
  parent->set_local_euler_angles(Vec3(10, 35, -20));
  parent->set_local_scale(Vec3(1.5f, 0.5f, 2));
  Node* part = s.create_node("Part", parent);
  part->set_local_position(Vec3(0.3f, 1.7f, -0.9f));
  part->set_local_euler_angles(Vec3(-40, 12, 77));
  part->set_local_scale(Vec3(0.7f, 3, 1.1f));
  auto* r = part->add<MeshRenderer>();
  for (MeshShape shape : {MeshShape::Box, MeshShape::Plane, MeshShape::Quad, MeshShape::Capsule}) {
    SCOPED_TRACE(mesh_shape_name(shape));
    r->mesh = shape;
    const Vec3 half = mesh_half_extents(shape);
    const Mat4 m = part->local_to_world();
    const MeshRenderer::WorldBox& b = r->world_box();
    EXPECT_EQ(b.centre, Vec3(m[3]));
    EXPECT_EQ(b.axes[0], Vec3(m[0]) * half.x);
    EXPECT_EQ(b.axes[1], Vec3(m[1]) * half.y);
    EXPECT_EQ(b.axes[2], Vec3(m[2]) * half.z);
  }
  // Moved, the box follows at once.
  parent->set_local_position(Vec3(-4, 0, 0));
  EXPECT_EQ(r->world_box().centre, part->position());
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

class Spawner : public Component {
 public:
  int calls = 0;
  void on_before_render(Camera&) override {
    if (calls++ > 0) return;
    // Enough new renderers ahead of the camera that the renderer list grows its storage.
    for (int i = 0; i < 100; ++i) {
      Node* n = node().scene()->create_node("Made");
      n->set_local_position(Vec3(0, 0, 10 + 0.1f * static_cast<float>(i)));
      n->add<MeshRenderer>();
    }
  }
};

TEST(HeadlessRenderer, RenderersMadeByABeforeRenderCallbackAreDrawnThatFrame) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  s.create_node("Eye")->add<Camera>();
  Node* first = s.create_node("First");
  first->set_local_position(Vec3(0, 0, 10));
  first->add<MeshRenderer>();
  auto* spawner = first->add<Spawner>();
  engine.frame(1.0f / 60);
  ASSERT_EQ(MeshRenderer::all().size(), 101u);
  EXPECT_EQ(headless_render_stats(engine)->draws, 101u);
  engine.frame(1.0f / 60);
  EXPECT_EQ(headless_render_stats(engine)->draws, 101u);
  EXPECT_EQ(spawner->calls, 2);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST(HeadlessRenderer, TwoEnginesWithCamerasMadeAlikeEachCullForTheirOwnCamera) {
  // The same scene built in two engines gives their cameras the same ids and pose versions;
  // only their places differ: in front of the boxes in one, past them in the other. Cameras and
  // renderers are listed for the whole process, so each engine's pass draws with both cameras:
  // the front one sees both boxes, the one past them none.
  auto build = [](Engine& engine, float eye_z) {
    Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
    Node* eye = s.create_node("Eye");
    eye->add<Camera>();
    eye->set_local_position(Vec3(0, 0, eye_z));
    s.create_node("Box")->set_local_position(Vec3(0, 0, 10));
    s.find_path("Box")->add<MeshRenderer>();
  };
  Engine front, past;
  build(front, 0);
  build(past, 20);
  std::vector<std::size_t> seen_front, seen_past;
  for (int i = 0; i < 3; ++i) {
    front.frame(1.0f / 60);
    seen_front.push_back(headless_render_stats(front)->draws);
    past.frame(1.0f / 60);
    seen_past.push_back(headless_render_stats(past)->draws);
  }
  EXPECT_EQ(seen_front, std::vector<std::size_t>(3, 2));
  EXPECT_EQ(seen_past, std::vector<std::size_t>(3, 2));
}

}  // namespace
}  // namespace gw
