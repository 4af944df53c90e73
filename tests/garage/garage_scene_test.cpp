// Play-throughs of the scene "Garage" from its file: the demo timeline on a fresh store, and a
// second visit on the same store that shows what was bought and painted.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/audio/audio.h"
#include "engine/input/timeline.h"
#include "engine/kits/ads.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"
#include "game/garage/camera_move.h"
#include "game/garage/paint.h"
#include "tests/menu/menu_rig.h"
#include "tests/store/store_fixture.h"
#include "tests/support/timeline_run.h"

namespace gw::test {
namespace {

class GarageRun : public TimelineRun {
 public:
  GarageRun(const std::filesystem::path& dir, const std::string& timeline)
      : TimelineRun(store_in(dir)) {
    start("Garage", timeline, "test timeline");
  }
  ~GarageRun() { engine_->store().flush(); }
  void until(double seconds) { step_until(seconds, SceneRun::kFrame); }
  template <class T>
  T& get(const char* path) {
    return node_component<T>(*engine_, path);
  }
  bool active(const char* path) {
    Node* n = engine_->find_path(path);
    if (!n) throw std::runtime_error(std::string("no node at ") + path);
    return n->active_self();
  }
  int stored(const char* key) { return engine_->store().get(key); }
};

TEST(GarageScene, DemoThenASecondVisit) {
  testing::ScratchDir dir;
  {
    GarageRun run(dir.path(), timeline_text("garage-demo.txt"));
    run.until(0.4);
    // Fresh store: item 0 fitted, the others locked; the first colour.
    EXPECT_TRUE(run.active("Truck/Exhausts/Standard"));
    EXPECT_FALSE(run.active("Truck/Exhausts/TwinStacks"));
    EXPECT_FALSE(run.active("Canvas/ExhaustPanel/Lock0"));
    EXPECT_TRUE(run.active("Canvas/ExhaustPanel/Lock2"));
    EXPECT_EQ(run.get<UiText>("Canvas/ExhaustPanel/Price2").text, "1800");
    EXPECT_EQ(run.get<UiText>("Canvas/MoneyLabel").text, "1,400 $");
    CameraMove& cam = run.get<CameraMove>("Camera-4-Orbit");
    const float yaw0 = state(cam, "x").get<float>();
    run.until(1.05);  // dragged to the right, then let go
    const float yaw1 = state(cam, "x").get<float>();
    EXPECT_GT(yaw1, yaw0);
    EXPECT_FALSE(cam.canDrag);
    const float pitch = state(cam, "y").get<float>();
    EXPECT_GE(pitch, 5.0f);
    EXPECT_LE(pitch, 60.0f);
    run.until(2.1);  // item 2 is locked: previewed, the shop opens
    EXPECT_TRUE(run.active("Truck/Exhausts/TwinStacks"));
    EXPECT_TRUE(run.active("Canvas/ShopWindow"));
    EXPECT_EQ(run.get<UiText>("Canvas/ShopWindow/Line").text, "Buy the Twin stacks\nfor 1,800 $?");
    EXPECT_TRUE(run.active("Canvas/ExhaustPanel/Fitted0"));
    EXPECT_FALSE(run.active("Canvas/ExhaustPanel/Fitted2"));
    run.until(2.6);  // too little money: the offer window alone, nothing bought
    EXPECT_TRUE(run.active("Canvas/OfferWindow"));
    EXPECT_FALSE(run.active("Canvas/ShopWindow"));
    EXPECT_EQ(run.get<UiText>("Canvas/OfferWindow/Reason").text,
              "The Twin stacks\nPrice: 1,800 $\nYou have 1,400 $");
    EXPECT_EQ(run.stored("Coins"), 1400);
    EXPECT_EQ(run.get<SoundSource>("Money").one_shot_count(), 1);
    run.until(8.6);  // the rewarded video paid 500, once
    EXPECT_EQ(run.stored("Coins"), 1900);
    run.until(9.6);  // bought: charged, owned, fitted, unlocked
    EXPECT_EQ(run.stored("Coins"), 100);
    EXPECT_EQ(run.stored("0Exhaust2"), 3);
    EXPECT_EQ(run.stored("0ExhaustID"), 2);
    EXPECT_FALSE(run.active("Canvas/ExhaustPanel/Lock2"));
    EXPECT_TRUE(run.active("Canvas/ExhaustPanel/Fitted2"));
    EXPECT_FALSE(run.active("Canvas/ExhaustPanel/Fitted0"));
    EXPECT_EQ(run.get<UiText>("Canvas/MoneyLabel").text, "100 $");
    run.until(10.6);  // painted blue: a new colour, 50 $
    EXPECT_EQ(run.stored("TruckColor0"), 2);
    EXPECT_EQ(run.stored("0Paint2"), 3);
    EXPECT_EQ(run.stored("Coins"), 50);
    EXPECT_TRUE(run.active("Canvas/PaintPanel/Owned2"));
    EXPECT_TRUE(run.active("Canvas/PaintPanel/Owned0"));  // the first colour stays free
    EXPECT_FALSE(run.active("Canvas/PaintPanel/Owned1"));
    EXPECT_EQ(run.get<VehiclePaint>("Truck").main_color(0), (Color{0.12f, 0.3f, 0.7f, 1}));
    EXPECT_TRUE(run.engine().find_path("AdKit/Canvas/Banner")->active_self());
    run.until(11.5);  // back in the menu, without the garage's banner
    EXPECT_EQ(run.engine().active_scene_name(), "giris");
    EXPECT_FALSE(run.engine().find_path("AdKit/Canvas/Banner")->active_self());
  }
  {
    GarageRun run(dir.path(), "");
    run.until(0.1);
    EXPECT_TRUE(run.active("Truck/Exhausts/TwinStacks"));
    EXPECT_FALSE(run.active("Truck/Exhausts/Standard"));
    EXPECT_FALSE(run.active("Canvas/ExhaustPanel/Lock2"));
    EXPECT_EQ(run.get<VehiclePaint>("Truck").main_color(6), (Color{0.12f, 0.3f, 0.7f, 1}));
    EXPECT_EQ(run.get<UiText>("Canvas/MoneyLabel").text, "50 $");
    // The menu camera hides itself in the garage; Escape opens the way back.
    EXPECT_FALSE(run.active("Menu Camera"));
    run.engine().input().press_key_for_one_frame(keys::named("Escape"));
    run.until(0.15);
    EXPECT_TRUE(run.active("Canvas/BackPanel"));
  }
}

}  // namespace
}  // namespace gw::test
