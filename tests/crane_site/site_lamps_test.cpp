// The truck's TRAILER lamp on the crane sites is lit only while the trailer is hitched: a trailer
// standing ready behind the truck shows a dim plate, not the lit one.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class SiteRun : public TimelineRun {
 public:
  SiteRun(const char* scene, const std::string& timeline) : TimelineRun(memory_store()) {
    start(scene, timeline, "test timeline");
  }
  void until(double seconds) { step_until(seconds, 1.0 / 60); }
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
