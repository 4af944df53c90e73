// The site's lamps and panels: the truck's TRAILER lamp is lit only while the trailer is
// hitched (one standing ready shows a dim plate), and the modal panels take the taps on them.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class SiteRun : public SceneRun {
 public:
  using SceneRun::SceneRun;
  UiImage& image(const char* path) { return node_component<UiImage>(*engine_, path); }
  // The brightest of the TRAILER images shown now (0 for none): a lit lamp is above 0.9.
  float trailer_lamp() {
    float lit = 0;
    for (const char* p :
         {"canvasTruck/ConnectedSlot", "canvasTruck/Connected", "canvasTruck/Hitched"})
      if (image(p).enabled()) lit = std::max(lit, image(p).color.g);
    return lit;
  }
};

TEST(SiteLamps, the_trailer_lamp_is_lit_only_while_the_trailer_is_hitched) {
  for (const char* scene : {"insaat", "insaat 1"}) {
    SCOPED_TRACE(scene);
    SiteRun run(scene,
                "0.5 button MenuCanvas/Truck click\n"
                "1.5 key tap J\n"
                "3.0 key tap J\n");
    run.until(1.2);
    EXPECT_TRUE(run.image("canvasTruck/Connected").enabled());  // ready behind the truck
    EXPECT_FALSE(run.image("canvasTruck/Hitched").enabled());
    EXPECT_LT(run.trailer_lamp(), 0.9f);
    run.until(2.0);
    EXPECT_TRUE(run.image("canvasTruck/Hitched").enabled());
    EXPECT_GT(run.trailer_lamp(), 0.9f);
    run.until(3.5);
    EXPECT_FALSE(run.image("canvasTruck/Hitched").enabled());
    EXPECT_LT(run.trailer_lamp(), 0.9f);
  }
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// The success screen and the site menu are modal: a tap on them never reaches a machine's
// control lying under them.
TEST(SitePanels, a_tap_on_the_success_screen_or_the_site_menu_presses_nothing_beneath) {
  for (const char* panel : {"SuccessScreen", "PauseMenu/Panel"}) {
    SCOPED_TRACE(panel);
    SiteRun run("insaat", "0.5 button MenuCanvas/CraneCompact click\n");
    run.until(1);
    auto& slew = node_component<UiButton>(run.engine(), "canvasCompact/SlewRight");
    run.engine().find_path(panel)->set_active(true);
    run.until(1.1);
    const Vec4 r = slew.screen_rect(run.engine().input().screen_size());
    const Vec2 at(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    run.engine().input().touch(0, TouchPhase::Began, at);
    run.until(1.2);
    EXPECT_FALSE(slew.held());
    run.engine().input().touch(0, TouchPhase::Ended, at);
    run.until(1.3);
  }
}

}  // namespace
}  // namespace gw::test
