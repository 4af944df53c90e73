// What is bought in the garage is worn in play: every truck the player drives (the driving
// levels, the yard, both crane sites, the effects site) carries the garage's item holders and
// paint with the same store keys, so the stored exhaust, guard, horn and colour show when its
// scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/garage/accessories.h"
#include "game/garage/paint.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

// The colours of the garage's palette, as every truck's paint has them.
const Color kRed{0.78f, 0.12f, 0.1f, 1};
const Color kGreen{0.15f, 0.55f, 0.22f, 1};

TEST(TrucksInPlay, every_play_scenes_truck_wears_the_stored_items_and_paint) {
  struct Case {
    const char* scene;
    int car;  // whose keys the truck reads
  };
  for (const Case& c : std::vector<Case>{
           {"surus", 0}, {"yard", 0}, {"insaat", 0}, {"insaat 1", 1}, {"effects", 0}}) {
    SCOPED_TRACE(c.scene);
    // Vehicle 0 (the one chosen) and vehicle 1 differ, so a truck reading the wrong car shows it.
    SceneRun run(c.scene, "", [](SaveStore& s) {
      s.set("TruckID", 0);
      s.set("0ExhaustID", 1), s.set("0GuardID", 2), s.set("0HornID", 3), s.set("TruckColor0", 1);
      s.set("1ExhaustID", 2), s.set("1GuardID", 1), s.set("1HornID", 0), s.set("TruckColor1", 3);
      s.set("ControlsSeen yard", 1), s.set("ControlsSeen insaat", 1);
      s.set("ControlsSeen insaat 1", 1), s.set("ControlsSeen surus", 1);
    });
    run.frames(1);
    const int exhaust = c.car == 0 ? 1 : 2, guard = c.car == 0 ? 2 : 1, horn = c.car == 0 ? 3 : 0;
    const char* exhausts[] = {"Standard", "TallStack", "TwinStacks", "BigChrome"};
    const char* guards[] = {"Bumper", "BullBar", "HeavyGuard", "GrilleGuard"};
    const char* horns[] = {"Standard", "AirHorn", "TwinAirHorns", "TrainHorns"};
    auto shown = [&run](const std::string& path) { return run.node(path).active_in_hierarchy(); };
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shown(std::string("Truck/Exhausts/") + exhausts[i]), i == exhaust) << i;
      EXPECT_EQ(shown(std::string("Truck/Guards/") + guards[i]), i == guard) << i;
      EXPECT_EQ(shown(std::string("Truck/Horns/") + horns[i]), i == horn) << i;
    }
    const VehiclePaint& paint = run.get<VehiclePaint>("Truck#VehiclePaint");
    EXPECT_EQ(paint.main_color(0), c.car == 0 ? kRed : kGreen);  // the cab
    EXPECT_EQ(paint.main_color(2), c.car == 0 ? kRed : kGreen);  // the bed's sides
    EXPECT_EQ(run.get<T_Exhaust>("Truck#T_Exhaust").car_id(), c.car);
  }
}

}  // namespace
}  // namespace gw::test
