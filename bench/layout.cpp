// The canvas scaler: laying out the scene with the most widgets for a new screen (every canvas
// scaled, every widget's screen rectangle worked out), alternating between a landscape phone and
// a portrait window so that each iteration is a real resize; and a steady frame of that scene
// after the resize. Reports the median microseconds and the heap allocations per iteration,
// which must be 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "bench/measure.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

namespace {

using gw::bench::measure;

constexpr float kDt = 1.0f / 60;

std::unique_ptr<gw::Engine> make_engine() {
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  return gw::make_game_engine(options);
}

// The engine showing the scene whose canvases hold the most widgets.
std::unique_ptr<gw::Engine> largest_canvas(std::string& name, std::size_t& widgets) {
  widgets = 0;
  for (const std::string& scene : gw::list_scenes(gw::asset_dir() / "scenes")) {
    auto e = make_engine();
    e->load_scene_now(scene);
    std::vector<gw::UiWidget*> all;
    e->find_components<gw::UiWidget>(all);
    if (all.size() > widgets) {
      widgets = all.size();
      name = scene;
    }
  }
  auto e = make_engine();
  e->load_scene_now(name);
  for (int i = 0; i < 60; ++i) e->frame(kDt);
  return e;
}

void BM_LayoutLargestCanvas(benchmark::State& state) {
  std::string name;
  std::size_t widgets = 0;
  auto engine = largest_canvas(name, widgets);
  std::vector<gw::UiWidget*> all;
  all.reserve(widgets * 2);
  engine->find_components<gw::UiWidget>(all);
  gw::UiLayouter layouter;
  layouter.layout_all(*engine);
  const gw::Vec2 screens[2] = {{2400, 1080}, {1080, 2400}};
  int which = 0;
  float sink = 0;
  measure(state, [&] {
    which ^= 1;
    engine->input().set_screen_size(screens[which]);
    layouter.layout_all(*engine);
    for (const gw::UiWidget* w : all) sink += w->screen_rect(screens[which]).x;
  });
  benchmark::DoNotOptimize(sink);
  state.SetLabel(name + ", " + std::to_string(widgets) + " widgets");
}

void BM_SteadyFrameAfterResize(benchmark::State& state) {
  std::string name;
  std::size_t widgets = 0;
  auto engine = largest_canvas(name, widgets);
  engine->input().set_screen_size(gw::Vec2(1080, 2400));
  engine->input().set_screen_dpi(400);
  for (int i = 0; i < 120; ++i) engine->frame(kDt);
  measure(state, [&] { engine->frame(kDt); });
  state.SetLabel(name);
}

// The crane site with the crane chosen and powered, on a phone: the menu marks the crane, the
// outriggers their choice and the cabin buttons their power, every frame after its updates.
void BM_CraneSiteFrameWithWidgetStates(benchmark::State& state) {
  auto engine = make_engine();
  engine->load_scene_now("insaat");
  engine->input().set_screen_size(gw::Vec2(2400, 1080));
  engine->input().set_screen_dpi(400);
  engine->frame(kDt);
  for (const char* path : {"MenuCanvas/CraneCompact", "canvasCompact/Power"}) {
    auto* b = engine->find_path(path)->get<gw::UiButton>();
    b->press();
    b->release();
    b->click();
    for (int i = 0; i < 30; ++i) engine->frame(kDt);
  }
  for (int i = 0; i < 120; ++i) engine->frame(kDt);
  std::vector<gw::UiWidgetState*> states;
  engine->find_components<gw::UiWidgetState>(states);
  measure(state, [&] { engine->frame(kDt); });
  state.SetLabel("insaat, crane powered, " + std::to_string(states.size()) + " widget states");
}

}  // namespace

BENCHMARK(BM_LayoutLargestCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrameAfterResize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraneSiteFrameWithWidgetStates)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
