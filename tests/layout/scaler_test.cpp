// The canvas scaler and the command-line side of the layout: --size, --dpi, screen_rect in the
// dump and the closing summary line of a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "tests/support/run_cli.h"

namespace gw {
namespace {

TEST(CanvasScaler, FitsTheReferenceWholeAndCapsByDensity) {
  struct Case {
    Vec2 screen;
    float dpi;
    float scale;
  };
  const Vec2 ref(1280, 720);
  for (const Case& c : {
           Case{{1280, 720}, 160, 1.0f},
           Case{{2400, 1080}, 400, 1.5f},      // a wide phone: the height sets it
           Case{{1080, 2400}, 160, 0.84375f},  // portrait: the narrower side sets it
           Case{{2560, 1600}, 280, 2.0f},      // a tablet: the width sets it
           Case{{2560, 1440}, 96, 96 / 25.4f * kUiLargestCanvasPixelMm},  // a big low-density one
           Case{{1280, 720}, 0, 1.0f},  // no density known: the fit alone
       })
    EXPECT_FLOAT_EQ(canvas_scale(ref, c.screen, c.dpi), c.scale)
        << c.screen.x << "x" << c.screen.y << " at " << c.dpi;
}

class CanvasLayout : public testing::Test {
 protected:
  void SetUp() override {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    Scene& s = engine_->kept();
    Node* canvas = s.create_node("Canvas");
    canvas->add<UiCanvas>();
    auto make = [&](const char* name, Anchor a, Vec2 pos) {
      auto* b = s.create_node(name, canvas)->add<UiButton>();
      b->anchor = a;
      b->position = pos;
      b->size = Vec2(100, 50);
      return b;
    };
    bottom_left_ = make("BL", Anchor::BottomLeft, Vec2(60, 40));
    top_right_ = make("TR", Anchor::TopRight, Vec2(-60, -40));
    centre_ = make("C", Anchor::Center, Vec2(0, 0));
  }
  std::unique_ptr<Engine> engine_;
  UiButton *bottom_left_ = nullptr, *top_right_ = nullptr, *centre_ = nullptr;
};

TEST_F(CanvasLayout, WidgetsKeepTheirAnchorsOnEveryScreen) {
  // Portrait 1080x2400: scale 0.84375, so 100x50 becomes 84.375x42.1875.
  const Vec2 screen(1080, 2400);
  const float k = 0.84375f;
  const Vec4 bl = bottom_left_->screen_rect(screen);
  EXPECT_FLOAT_EQ(bl.x, 60 * k - 50 * k);
  EXPECT_FLOAT_EQ(bl.y, 40 * k - 25 * k);
  EXPECT_FLOAT_EQ(bl.z, 100 * k);
  EXPECT_FLOAT_EQ(bl.w, 50 * k);
  const Vec4 tr = top_right_->screen_rect(screen);
  EXPECT_FLOAT_EQ(tr.x + tr.z, 1080 - 60 * k + 50 * k);
  EXPECT_FLOAT_EQ(tr.y + tr.w, 2400 - 40 * k + 25 * k);
  const Vec4 c = centre_->screen_rect(screen);
  EXPECT_FLOAT_EQ(c.x + c.z * 0.5f, 540);
  EXPECT_FLOAT_EQ(c.y + c.w * 0.5f, 1200);
}

TEST_F(CanvasLayout, AResizeIsLaidOutOnceAndTheCanvasKeepsItsScale) {
  UiLayouter layouter;
  engine_->input().set_screen_size(Vec2(2400, 1080));
  engine_->input().set_screen_dpi(400);
  EXPECT_TRUE(layouter.update(*engine_));
  EXPECT_FALSE(layouter.update(*engine_));  // nothing changed: no new layout
  UiCanvas* canvas = bottom_left_->canvas();
  EXPECT_FLOAT_EQ(canvas->scale(Vec2(2400, 1080)), 1.5f);
  engine_->input().set_screen_size(Vec2(1080, 2400));
  EXPECT_TRUE(layouter.update(*engine_));
  EXPECT_FLOAT_EQ(canvas->scale(Vec2(1080, 2400)), 0.84375f);
  engine_->input().set_screen_dpi(96);  // a density change alone lays out again
  EXPECT_TRUE(layouter.update(*engine_));
  // A canvas made since then has the right scale before any layout.
  Node* more = engine_->kept().create_node("More");
  auto* late = more->add<UiCanvas>();
  EXPECT_FALSE(layouter.update(*engine_));
  EXPECT_FLOAT_EQ(late->scale(Vec2(1080, 2400)),
                  canvas_scale(late->reference_size, Vec2(1080, 2400), 160));
  // Another scene is laid out when it becomes the active one.
  engine_->load_scene_now("excavator");
  EXPECT_TRUE(layouter.update(*engine_));
}

using Result = test::CliResult;

Result run(const std::string& args) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gw-scaler-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Result r = test::run_shell(std::string(GW_BINARY) + " " + args, dir);
  fs::remove_all(dir);
  return r;
}

TEST(LayoutCli, SizeAndDpiReachTheDumpAndARunEndsWithItsSummary) {
  const std::string store =
      (std::filesystem::temp_directory_path() / ("gw-scaler-store-" + std::to_string(::getpid())))
          .string();
  const Result r = run("run excavator --frames 3 --store " + store +
                       " --size 2400x1080 --dpi 400 --dump Canvas/Forward#UiButton");
  std::filesystem::remove_all(store);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto at = r.out.find("{\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  const auto dump = nlohmann::json::parse(r.out.substr(at));
  const auto rect = dump["Canvas/Forward#UiButton"]["screen_rect"];
  ASSERT_EQ(rect.size(), 4u) << dump.dump();
  // Forward: BottomLeft (230, 240), 120 x 76, at scale 1.5.
  EXPECT_NEAR(rect[0].get<double>(), (230 - 60) * 1.5, 1e-3);
  EXPECT_NEAR(rect[1].get<double>(), (240 - 38) * 1.5, 1e-3);
  EXPECT_NEAR(rect[2].get<double>(), 120 * 1.5, 1e-3);
  EXPECT_NEAR(rect[3].get<double>(), 76 * 1.5, 1e-3);
  // The one stored key: the controls legend's first entry to the scene.
  EXPECT_EQ(r.err,
            "run: excavator: 3 frames, 0.05 s game time, 0 errors logged, 1 stored keys changed\n");
}

TEST(LayoutCli, TheSummaryCountsTheStoredKeysTheRunChanged) {
  const std::string store =
      (std::filesystem::temp_directory_path() / ("gw-summary-store-" + std::to_string(::getpid())))
          .string();
  ASSERT_EQ(run("run giris --frames 2 --store " + store).status, 0);
  // A first-run marker other than 3 writes the defaults again: of those only the marker and the
  // money differ from what is stored.
  ASSERT_EQ(run("store --store " + store + " set Coins 99").status, 0);
  ASSERT_EQ(run("store --store " + store + " set FirstRun 1").status, 0);
  const Result r = run("run giris --frames 2 --store " + store);
  std::filesystem::remove_all(store);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "run: giris: 2 frames, 0.03 s game time, 0 errors logged, 2 stored keys changed\n");
}

TEST(LayoutCli, BadSizesAndDensitiesAreRefusedInOneLine) {
  for (const char* bad : {"--size 1280", "--size 1280x", "--size x720", "--size 8x8",
                          "--size 1280x720x3", "--dpi 0", "--dpi abc", "--size"}) {
    const Result r = run(std::string("run giris --frames 1 ") + bad);
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(r.err.rfind("groundwork: run: ", 0), 0u) << bad << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << bad << ": " << r.err;
  }
}

TEST(LayoutCli, PlayWithoutADisplaySaysSoAndNamesRun) {
  if (std::getenv("DISPLAY")) GTEST_SKIP() << "a display is there";
  const std::string store =
      (std::filesystem::temp_directory_path() / ("gw-nodisplay-" + std::to_string(::getpid())))
          .string();
  const Result r = run("play giris --seconds 1 --store " + store);
  std::filesystem::remove_all(store);
  if (r.err.find("no window player") != std::string::npos) GTEST_SKIP() << "built without one";
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("groundwork run"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gw
