#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"

namespace gw {
namespace {

class BeforeRenderCount : public Component {
 public:
  int calls = 0;
  void on_before_render(Camera&) override { ++calls; }
};

TEST(RenderPass, each_renderer_in_view_is_drawn_once_in_list_order_and_counted) {
  // A camera at the origin looking along +Z; boxes ahead, behind and far aside of it.
  for (const bool with_callback : {false, true}) {
    SCOPED_TRACE(with_callback ? "a before-render callback on a box in view" : "no callbacks");
    Engine engine;
    Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
    s.create_node("Eye")->add<Camera>();
    std::vector<MeshRenderer*> made;
    for (const Vec3 at :
         {Vec3(0, 0, 10), Vec3(0, 0, -10), Vec3(0, 1, 20), Vec3(100, 0, 5), Vec3(-1, 0, 30)}) {
      Node* n = s.create_node("Box");
      n->set_local_position(at);
      made.push_back(n->add<MeshRenderer>());
    }
    BeforeRenderCount* counter = with_callback ? made[2]->node().add<BeforeRenderCount>() : nullptr;
    engine.frame(1.0f / 60);  // starts every component

    RenderPass pass;
    std::vector<const MeshRenderer*> drawn;
    pass.run(engine, [&](Camera&, MeshRenderer& r) { drawn.push_back(&r); });
    const std::vector<const MeshRenderer*> in_view = {made[0], made[2], made[4]};
    EXPECT_EQ(drawn, in_view);
    EXPECT_EQ(pass.stats.draws, in_view.size());
    EXPECT_EQ(pass.stats.before_render_calls, counter ? 1u : 0u);

    // Again with nothing moved: the same draws, counted afresh rather than added up.
    drawn.clear();
    pass.run(engine, [&](Camera&, MeshRenderer& r) { drawn.push_back(&r); });
    EXPECT_EQ(drawn, in_view);
    EXPECT_EQ(pass.stats.draws, in_view.size());
  }
}

}  // namespace
}  // namespace gw
