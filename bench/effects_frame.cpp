// Scene effects: one steady headless frame with 200 live skid marks (twenty wheels with pools of
// ten, skids starting and ending all the time so that the oldest marks are taken back), and, when
// the window player is built, one frame of the "effects" scene in the window at 1280x720 on an
// Xvfb server of its own (Mesa's software rasteriser) with its mirror and without it. Reports the
// median microseconds and the heap allocations per frame (which must be 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/alloc_counter.h"
#include "bench/measure.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/serial/scene_file.h"
#include "game/effects/holo_banner.h"
#include "game/effects/holo_sign.h"
#include "game/effects/mirror_reflection.h"
#include "game/effects/skid_marks.h"

#ifdef GW_HAVE_WINDOW

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/window/gl_renderer.h"
#include "app/window/ui_painter.h"
#include "tests/window/xvfb_display.h"
#endif

namespace {

using gw::bench::measure;

constexpr float kDt = 1.0f / 60;
constexpr int kWheels = 20, kPool = 10;

// Twenty skid-mark emitters driving circles; each skids for 40 frames, rolls for 5, skids again.
struct SkidField {
  std::unique_ptr<gw::Engine> engine;
  std::vector<gw::SkidMarks*> marks;
  std::vector<gw::Node*> nodes;
  long frame = 0;

  SkidField() {
    setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
    gw::GameOptions options;
    options.memory_store = true;
    engine = gw::make_game_engine(options);
    std::string nodes_json;
    for (int i = 0; i < kWheels; ++i)
      nodes_json += std::string(i ? "," : "") + R"({"name": "W)" + std::to_string(i) +
                    R"(", "components": [{"type": "SkidMarks", "skidMarkPrefab": "SkidMark",
                     "roadFX": "Dust", "poolSize": )" +
                    std::to_string(kPool) + "}]}";
    const std::string text = R"({"nodes": [)" + nodes_json + R"(], "templates": {
      "SkidMark": {"name": "SkidMark", "components": [{"type": "TrailRenderer", "capacity": 64,
                   "min_distance": 0.2, "lifetime": 0}]},
      "Dust": {"name": "Dust"}}})";
    gw::Scene& scene = engine->enter_scene(gw::load_scene_json(*engine, "skids", text, "bench"));
    for (int i = 0; i < kWheels; ++i) {
      gw::Node* n = scene.find_path("W" + std::to_string(i));
      nodes.push_back(n);
      marks.push_back(n->get<gw::SkidMarks>());
    }
    // Until every pool is full and every trail long.
    for (int i = 0; i < 45 * kPool * 2; ++i) step();
  }
  void step() {
    ++frame;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const float a = static_cast<float>(frame) * 0.01f + static_cast<float>(i);
      nodes[i]->set_position(gw::Vec3(std::cos(a) * (10.0f + static_cast<float>(i)), 0,
                                      std::sin(a) * (10.0f + static_cast<float>(i))));
      const bool skidding = (frame + static_cast<long>(i) * 3) % 45 < 40;
      marks[i]->apply_slip(skidding ? 0.3f : 0.0f, i % 2 == 0);
    }
    engine->frame(kDt);
  }
  std::size_t live() const {
    std::size_t n = 0;
    for (const gw::SkidMarks* m : marks) n += m->mark_count();
    return n;
  }
};

void BM_EffectsFrameWith200SkidMarks(benchmark::State& state) {
  SkidField field;
  if (field.live() != static_cast<std::size_t>(kWheels * kPool)) {
    state.SkipWithError("the pools did not fill");
    return;
  }
  measure(state, [&] { field.step(); });
  state.counters["live_marks"] = static_cast<double>(field.live());
}

#ifdef GW_HAVE_WINDOW
// An X server, window and context of our own, for the whole program.
gw::XvfbDisplay& display() {
  static gw::XvfbDisplay d("1280x720", 1280, 720, [] { SDL_GL_SetSwapInterval(0); });
  return d;
}

// The whole frame of "effects" as the player runs it (game, 3D pass with the reflection, widgets,
// the finished picture); state.range(0) is 1 with the mirror, 0 without it.
void BM_EffectsWindowFrame(benchmark::State& state) {
  gw::XvfbDisplay& d = display();
  if (!d.failure.empty()) {
    state.SkipWithError(d.failure.c_str());
    return;
  }
  setenv("GROUNDWORK_ASSETS", GW_ASSET_DIR_BENCH, 1);
  gw::GameOptions options;
  options.memory_store = true;
  auto engine = gw::make_game_engine(options);
  engine->load_scene_now("effects");
  if (state.range(0) == 0) engine->find_component<gw::MirrorReflection>()->set_enabled(false);
  // Face the mirror and the parked truck.
  gw::Node* eye = engine->find_path("Main Camera");
  eye->set_euler_angles(gw::Vec3(4, 270, 0));
  auto renderer = std::make_unique<gw::GlRenderer>(d.window, *d.ui);
  gw::GlRenderer* gl = renderer.get();
  engine->set_renderer(std::move(renderer));
  auto frame = [&] {
    engine->frame(kDt);
    glFinish();
  };
  for (int i = 0; i < 60; ++i) frame();
  // Every picture the signs will cycle through is on the GPU before the measured frames, as a
  // loaded game's would be (their first use uploads them).
  std::vector<gw::HoloBanner*> banners;
  engine->find_components(banners);
  for (gw::HoloBanner* b : banners)
    for (const gw::TextureRef& t : b->banners) gl->texture_id(t);
  std::vector<gw::HoloSign*> signs;
  engine->find_components(signs);
  for (gw::HoloSign* s : signs)
    for (const auto* list : {&s->signs, &s->frames, &s->patterns})
      for (const gw::TextureRef& t : *list) gl->texture_id(t);
  double scene_ms = 0;
  long n = 0;
  measure(state, [&] {
    frame();
    scene_ms += gl->timings().scene_ms;
    ++n;
  });
  state.counters["pass_3d_ms"] = n ? scene_ms / static_cast<double>(n) : 0.0;
  engine->set_renderer(gw::make_headless_renderer());
}
#endif

}  // namespace

BENCHMARK(BM_EffectsFrameWith200SkidMarks)->Unit(benchmark::kMicrosecond);
#ifdef GW_HAVE_WINDOW
BENCHMARK(BM_EffectsWindowFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2);
#endif
BENCHMARK_MAIN();
