/*
 * Tests what an Engine reports without real drawing or sound: which cameras draw which renderers,
 * how long clips last, and how widgets limit values and pass them on. Apart from the materials
 * test, each one builds its own engine and scene and adds components to nodes. Where drawing or
 * time matters it calls frame() and then reads the stats or the component, so results depend on
 * the order of changes and frames. The last test counts heap allocations made while bindings run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

namespace gw {
namespace {

// Notes how often, and for which camera, the renderer called back on this node.
class Mirror : public Component {
 public:
  int calls = 0;
  Camera* last = nullptr;
  void on_before_render(Camera& camera) override {
    ++calls;
    last = &camera;
  }
};

TEST(HeadlessRenderer, BeforeRenderRunsPerCameraThatSeesTheRenderer) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* cam_a = s.create_node("A");
  auto* a = cam_a->add<Camera>();
  Node* cam_b = s.create_node("B");
  auto* b = cam_b->add<Camera>();
  b->culling_mask = ~(1u << 4);  // layer 4 is not drawn by B
  Node* glass = s.create_node("Glass");
  glass->set_layer(4);
  glass->add<MeshRenderer>();
  auto* mirror = glass->add<Mirror>();
  s.create_node("Box")->add<MeshRenderer>();

  engine.frame(1.0f / 60);
  // Fetched once and read again after later frames: the numbers behind the pointer are those of
  // the latest frame.
  const RenderStats* stats = headless_render_stats(engine);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->cameras, 2u);
  EXPECT_EQ(stats->draws, 3u);  // A draws both, B only the box
  EXPECT_EQ(mirror->calls, 1);
  EXPECT_EQ(mirror->last, a);
  // With B off, A still draws the glass, so the next frame brings the mirror's second call. Once A
  // is inactive too, no camera is left and the count stays at 2.
  b->set_enabled(false);
  engine.frame(1.0f / 60);
  EXPECT_EQ(stats->cameras, 1u);
  cam_a->set_active(false);
  engine.frame(1.0f / 60);
  EXPECT_EQ(stats->draws, 0u);
  EXPECT_EQ(mirror->calls, 2);
}

TEST(HeadlessRenderer, WhatAStillCameraDrawsFollowsEveryChangeFromFrameToFrame) {
  // A camera at the origin looking along +Z; a box 10 m ahead, under a holder. Each step changes
  // one thing between frames (what a renderer last answered is kept while nothing changed).
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  Node* eye = s.create_node("Eye");
  // A square picture, 60 degrees each way, shows about 5.8 m to either side at 10 m. The 1 m box
  // moved 7 m aside begins at 6.5 m, outside it.
  eye->add<Camera>()->aspect = 1;
  Node* holder = s.create_node("Holder");
  Node* box = s.create_node("Box", holder);
  box->set_local_position(Vec3(0, 0, 10));
  auto* renderer = box->add<MeshRenderer>();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t draws;
  };
  // Steps build on one another, so their order matters. Turning the holder by 180 degrees takes
  // the box from z = 10 to z = -10. Scaled to 30 m long it spans -25 to 5, around the camera, and
  // is drawn whichever way the camera looks.
  const std::vector<Step> steps = {
      {"ahead", [] {}, 1},
      {"nothing changed", [] {}, 1},
      {"holder moved aside", [&] { holder->set_local_position(Vec3(7, 0, 0)); }, 0},
      {"a plane reaches into view", [&] { renderer->mesh = MeshShape::Plane; }, 1},
      {"a box again", [&] { renderer->mesh = MeshShape::Box; }, 0},
      {"holder moved back", [&] { holder->set_local_position(Vec3(0)); }, 1},
      {"holder turned round", [&] { holder->set_local_euler_angles(Vec3(0, 180, 0)); }, 0},
      {"the same turn again", [&] { holder->set_local_euler_angles(Vec3(0, 180, 0)); }, 0},
      {"no mesh: always drawn", [&] { renderer->mesh = MeshShape::None; }, 1},
      {"a box again, behind", [&] { renderer->mesh = MeshShape::Box; }, 0},
      {"the camera turned round", [&] { eye->set_local_euler_angles(Vec3(0, 180, 0)); }, 1},
      {"the box scaled to reach back", [&] { box->set_local_scale(Vec3(1, 1, 30)); }, 1},
      {"the camera turned back", [&] { eye->set_local_euler_angles(Vec3(0)); }, 1},
      {"the box small again, behind", [&] { box->set_local_scale(Vec3(1)); }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    engine.frame(1.0f / 60);
    EXPECT_EQ(headless_render_stats(engine)->draws, step.draws);
  }
}

TEST(Materials, PropertiesByNameAndKeywords) {
  RenderMaterial m;
  EXPECT_EQ(m.main_color(), (Color{1, 1, 1, 1}));  // white until set
  m.set_color("_TintColor", {0, 1, 0, 1});
  m.set_float("_Speed", 2);
  m.enable_keyword("_EMISSION");
  // The second enable adds no second entry, so the single disable below removes the keyword.
  m.enable_keyword("_EMISSION");
  EXPECT_EQ(m.color("_TintColor"), (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(m.get_float("_Speed"), 2);
  EXPECT_EQ(m.keywords().size(), 1u);
  m.disable_keyword("_EMISSION");
  EXPECT_FALSE(m.keyword_enabled("_EMISSION"));
  EXPECT_EQ(texture_named("tread"), texture_named("tread"));
}

TEST(SilentMixer, ClipsPlayForTheirLengthAtTheirPitch) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  auto* src = s.create_node("S")->add<SoundSource>();
  src->clip = clip_named("door");  // 0.6 s
  src->pitch = 2;
  src->play();
  src->play_one_shot(clip_named("click"));
  engine.frame(0.2f);
  EXPECT_TRUE(src->playing());
  EXPECT_TRUE(src->one_shots().empty());  // 0.05 s click is over
  engine.frame(0.2f);                     // 0.8 s into the clip at pitch 2
  EXPECT_FALSE(src->playing());
  src->loop = true;
  src->play();
  // Ten frames at pitch 2 cover 4 s, over six lengths of the clip; only looping keeps it playing.
  for (int i = 0; i < 10; ++i) engine.frame(0.2f);
  EXPECT_TRUE(src->playing());
  EXPECT_EQ(clip_named("engine_start")->kind, ClipKind::EngineStart);
  EXPECT_EQ(clip_named("truck engine")->kind, ClipKind::EngineLoop);
}

TEST(Widgets, ValuesStayInRangeAndBindingsFire) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  s.create_node("Canvas")->add<UiCanvas>();
  auto* slider = s.create_node("Volume", s.find_path("Canvas"))->add<UiSlider>();
  slider->min_value = 0;
  slider->max_value = 1;
  slider->set_value(3);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  slider->set_value(-2);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  // NaN must not get through the range limit: the slider holds 0, both its minimum and its value
  // before the call.
  slider->set_value(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 0);
  auto* dropdown = s.find_path("Canvas")->add<UiDropdown>();
  dropdown->options = {"Low", "High"};
  dropdown->set_value(5);
  EXPECT_EQ(dropdown->value(), 1);

  auto* joystick = s.create_node("Stick", s.find_path("Canvas"))->add<OnScreenJoystick>();
  joystick->joystick_name = "dozer";
  engine.frame(0.02f);
  // A stick pushed beyond length 1 keeps its direction: (3, 4) has length 5, so x becomes 3 / 5 =
  // 0.6.
  joystick->set_axes(Vec2(3, 4));
  EXPECT_NEAR(engine.input().joystick("dozer").x, 0.6f, 1e-6f);
  joystick->set_enabled(false);
  EXPECT_EQ(engine.input().joystick("dozer"), Vec2(0, 0));

  // Anchored layout scales with the screen height.
  slider->anchor = Anchor::BottomLeft;
  // The position is the widget's centre, and lengths double at this screen height. One edge is
  // (100 - 100) * 2 = 0, the other (50 - 20) * 2 = 60, and the width 200 * 2 = 400.
  slider->position = Vec2(100, 50);
  slider->size = Vec2(200, 40);
  Vec4 r = slider->screen_rect(Vec2(2560, 1440));
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 60);
  EXPECT_FLOAT_EQ(r.z, 400);
}

class Volume : public Component {
 public:
  float level = 0;
  bool on = false;
  void set_level(float v) { level = v; }
  void set_on(bool b) { on = b; }
  static void describe(TypeBuilder<Volume>& t) {
    t.op("set_level", &Volume::set_level).op("set_on", &Volume::set_on);
  }
};

struct VolumeRegistered {
  VolumeRegistered() { registry().add<Volume>("Volume"); }
};
// Built during static initialisation, before the tests run, so the type is known by name when
// bindings are resolved.
const VolumeRegistered volume_registered;

TEST(Widgets, ASliderOrToggleMovedEveryFrameAllocatesNothing) {
  Engine engine;
  Scene& s = engine.enter_scene(std::make_unique<Scene>("t"));
  auto* volume = s.create_node("Settings")->add<Volume>();
  auto* slider = s.create_node("Slider")->add<UiSlider>();
  auto* toggle = s.create_node("Toggle")->add<UiToggle>();
  LoadContext ctx{&s, &engine, nullptr};
  // Two bindings per widget, so each change walks a list of more than one. Resolving them here
  // keeps the lookup by name out of the counted part.
  for (int i = 0; i < 2; ++i) {
    OpBinding level, on;
    level.target = "Settings#Volume.set_level";
    on.target = "Settings#Volume.set_on";
    level.resolve(ctx);
    on.resolve(ctx);
    slider->on_value_changed.push_back(level);
    toggle->on_value_changed.push_back(on);
  }
  const bench::AllocationCount before = bench::allocations();
  // The last round has i = 50: the slider ends at 0.01 * 50 = 0.5 and the toggle, on for odd i,
  // ends off.
  for (int i = 1; i <= 50; ++i) {
    slider->set_value(0.01f * static_cast<float>(i));
    toggle->set_on(i % 2 == 1);
  }
  EXPECT_EQ(bench::allocations() - before, 0u);
  EXPECT_FLOAT_EQ(volume->level, 0.5f);
  EXPECT_FALSE(volume->on);
}

}  // namespace
}  // namespace gw
