// The crane sites have edges: the truck driven at full throttle at each fence, and into the
// building, stays on the site.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/node.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

// The site's fences stand at x = -16 and 16 and z = -8 and 32.
constexpr float kWest = -16, kEast = 16, kSouth = -8, kNorth = 32;

TEST(SiteEdges, the_truck_driven_at_each_fence_or_the_building_stays_on_the_site) {
  struct Case {
    const char* what;
    Vec3 from;
    float heading;  // degrees, 0 along +z, 90 along +x
  };
  for (const char* scene : {"insaat", "insaat 1"}) {
    for (const Case& c :
         {Case{"west fence", Vec3(-6, 0.15f, 11), 270}, Case{"east fence", Vec3(6, 0.15f, 8), 90},
          Case{"south fence", Vec3(-7.5f, 0.15f, 4), 180},
          Case{"north fence", Vec3(8, 0.15f, 20), 0}, Case{"building", Vec3(-6, 0.15f, 8), 0}}) {
      SCOPED_TRACE(std::string(scene) + ": " + c.what);
      SceneRun run(scene,
                   "0.5 button MenuCanvas/Truck click\n"
                   "1.0 axis Vertical 1\n");
      Node& truck = run.node("Truck");
      truck.set_position(c.from);
      truck.set_rotation(euler(Vec3(0, c.heading, 0)));
      run.until(12);
      const Vec3 at = truck.position();
      SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y << ", " << at.z);
      // Half the truck's width from the fence at least, whichever way it came to rest.
      EXPECT_GT(at.x, kWest + 1.0f);
      EXPECT_LT(at.x, kEast - 1.0f);
      EXPECT_GT(at.z, kSouth + 1.0f);
      EXPECT_LT(at.z, kNorth - 1.0f);
      EXPECT_GT(at.y, -0.5f);  // still on the ground
      if (std::string(c.what) == "building") {
        // The building's ground slab starts at z = 17: the truck's nose (3.5 m ahead) stops there.
        EXPECT_LT(at.z, 17.0f - 3.0f);
      }
    }
  }
}

}  // namespace
}  // namespace gw::test
