// The OpenGL renderer in this process, on an Xvfb server of its own (Mesa, software rendering):
// what reaches the pixels, and that steady frames allocate nothing. Skips, saying why, when Xvfb
// cannot be started.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/window/gl_renderer.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_painter.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"
#include "game/effects/mirror_reflection.h"
#include "tests/window/xvfb_display.h"

#include "bench/alloc_counter.h"

namespace gw {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// Dear ImGui takes its memory through its own functions, not operator new: counted here.
std::atomic<std::uint64_t> imgui_allocations{0};
void* counted_imgui_alloc(std::size_t size, void*) {
  imgui_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void imgui_free(void* p, void*) {
  std::free(p);
}

void count_imgui_allocations() {
  ImGui::SetAllocatorFunctions(counted_imgui_alloc, imgui_free);
}

// One X server, window, context and ImGui for the whole program.
XvfbDisplay& display() {
  static XvfbDisplay d("640x360", kWidth, kHeight, count_imgui_allocations);
  return d;
}

// A camera at the origin looking along +Z at what the scene puts in front of it.
const char* kScene = R"({"nodes": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 60,
    "clear": "SolidColor", "background": [0, 0, 0, 1], "culling_mask": 15}]},
  {"name": "Sun", "euler": [0, 0, 0], "components": [{"type": "LightSource", "light_type": "Directional"}]},
  {"name": "Box", "position": [0, 0, 4], "mesh": "box", "material": {"color": [0.1, 0.9, 0.1, 1]}},
  {"name": "Hidden", "layer": 5, "position": [-1.6, 0, 4], "mesh": "box", "material": {"color": [1, 1, 1, 1]}},
  {"name": "Mirrored", "position": [1.6, 0, 4], "scale": [-1, 1, 1], "mesh": "box", "material": {"color": [0.9, 0.1, 0.1, 1]}},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Go", "components": [{"type": "UiButton", "anchor": "BottomLeft", "position": [100, 100],
      "size": [160, 80], "label": "Go"}]},
    {"name": "Stop", "components": [{"type": "UiButton", "anchor": "BottomLeft", "position": [300, 100],
      "size": [160, 80], "label": "Stop and wait"}]},
    {"name": "Back", "components": [{"type": "UiButton", "anchor": "BottomLeft", "position": [500, 100],
      "size": [160, 80], "label": "Back"}]},
    {"name": "Note", "components": [{"type": "UiText", "anchor": "Top", "position": [0, -40], "size": [600, 60],
      "text": "Kazı: ağır iş", "font_size": 30}]},
    {"name": "Stick", "components": [{"type": "OnScreenJoystick", "anchor": "BottomRight", "position": [-150, 150],
      "size": [200, 200], "joystick_name": "dozer"}]}]}
]})";

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display().failure.empty()) GTEST_SKIP() << display().failure;
    engine = std::make_unique<Engine>();
    install_pointer_input(*engine);
    engine->input().set_screen_size(Vec2(kWidth, kHeight));
    auto r = std::make_unique<GlRenderer>(display().window, *display().ui);
    renderer = r.get();
    engine->set_renderer(std::move(r));
    engine->enter_scene(load_scene_json(*engine, "t", kScene, "renderer_test"));
  }
  void TearDown() override { engine.reset(); }

  // Draws a frame and reads the pixel at (x, y) from the top-left.
  void frame() {
    engine->frame(1.0f / 60);
    pixels.resize(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(display().window);
  }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[static_cast<std::size_t>(((kHeight - 1 - y) * kWidth + x) * 3)];
  }
  // Where a world point lands on the screen (top-left origin).
  void project(Vec3 p, int& x, int& y) {
    Camera& cam = *engine->find_path("Camera")->get<Camera>();
    const float saved = cam.aspect;
    cam.aspect = static_cast<float>(kWidth) / kHeight;
    Vec4 c = cam.projection() * cam.world_to_camera() * Vec4(p, 1);
    cam.aspect = saved;
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kWidth);
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kHeight);
  }

  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  std::vector<std::uint8_t> pixels;
};

TEST_F(Renderer, MeshesCullingMasksAndMirroredNodesReachThePixels) {
  frame();
  int x = 0, y = 0;
  project(Vec3(0, 0, 4), x, y);
  EXPECT_GT(int{at(x, y)[1]}, 3 * int{at(x, y)[0]}) << "the green box at the centre";
  project(Vec3(1.6f, 0, 4), x, y);
  // Its lit front face, not the dark inside of its back faces.
  EXPECT_GT(int{at(x, y)[0]}, 170) << "the box with a negative scale turns its faces the right way";
  project(Vec3(-1.6f, 0, 4), x, y);
  EXPECT_LT(int{at(x, y)[0]} + at(x, y)[1] + at(x, y)[2], 30)
      << "layer 5 is outside the camera's mask";
}

// Opaque meshes that share a mesh and material go out together: each keeps its own place, colour
// and winding. Boxes and spheres alternate along a row, every other box mirrored (scale -1 in x).
TEST_F(Renderer, MeshesDrawnTogetherKeepTheirOwnColoursPlacesAndWinding) {
  struct Item {
    MeshShape mesh;
    bool mirrored;
    Color color;
  };
  const Item items[] = {
      {MeshShape::Box, false, {1, 0, 0, 1}},    {MeshShape::Sphere, false, {0, 1, 0, 1}},
      {MeshShape::Box, true, {0, 0, 1, 1}},     {MeshShape::Box, false, {1, 1, 0, 1}},
      {MeshShape::Sphere, false, {0, 1, 1, 1}}, {MeshShape::Box, true, {1, 0, 1, 1}}};
  Scene& s = *engine->active_scene();
  for (int i = 0; i < 6; ++i) {
    Node* n = s.create_node("Row");
    n->set_position(Vec3(-5.0f + 2.0f * static_cast<float>(i), -1.5f, 6));
    n->set_local_scale(Vec3(items[i].mirrored ? -0.8f : 0.8f, 0.8f, 0.8f));
    MeshRenderer* r = n->add<MeshRenderer>();
    r->mesh = items[i].mesh;
    r->material().set_main_color(items[i].color);
  }
  frame();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    int x = 0, y = 0;
    project(Vec3(-5.0f + 2.0f * static_cast<float>(i), -1.5f, 6), x, y);
    const float want[3] = {items[i].color.r, items[i].color.g, items[i].color.b};
    for (int c = 0; c < 3; ++c) {
      // The lit face toward the camera: full channels bright, empty ones dark.
      if (want[c] > 0)
        EXPECT_GT(int{at(x, y)[c]}, 150) << "channel " << c;
      else
        EXPECT_LT(int{at(x, y)[c]}, 60) << "channel " << c;
    }
  }
}

TEST_F(Renderer, ARoundShapeNearTheCameraKeepsItsRoundOutline) {
  // A cylinder seen end on, its face a good part of the screen high, clear of the scene's box: a
  // point just inside its rim, half way between two corners of a coarse twelve-sided outline,
  // shows the face as its middle does.
  const Vec3 centre(2.8f, 0, 7.5f);
  Node* n = engine->active_scene()->create_node("Drum");
  n->set_position(centre);
  n->set_euler_angles(Vec3(90, 0, 0));
  n->set_local_scale(Vec3(6, 2, 6));  // 3 m round, 2 m long
  MeshRenderer* r = n->add<MeshRenderer>();
  r->mesh = MeshShape::Cylinder;
  r->material().set_main_color({0, 1, 0, 1});
  frame();
  const Vec3 face = centre - Vec3(0, 0, 1);
  const float a = 15 * 3.14159265f / 180;
  for (const Vec2 dir : {Vec2(std::cos(a), std::sin(a)), Vec2(-std::sin(a), -std::cos(a))}) {
    int x = 0, y = 0, mx = 0, my = 0;
    project(face + Vec3(3 * 0.98f * dir, 0), x, y);
    project(face + Vec3(3 * 0.5f * dir, 0), mx, my);
    EXPECT_GT(int{at(mx, my)[1]}, 20) << "the face is drawn";
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int{at(x, y)[c]}, int{at(mx, my)[c]}, 12) << c;
  }
}

TEST_F(Renderer, ACameraDrawsIntoARenderTextureThatAMaterialShows) {
  // A camera that sees nothing (layer 7 only) clears a texture to red; the box at the centre
  // then shows that texture.
  Scene& s = *engine->active_scene();
  Node* probe = s.create_node("Probe");
  probe->set_position(Vec3(0, 0, -20));
  Camera* rt_cam = probe->add<Camera>();
  rt_cam->depth = -1;
  rt_cam->clear = ClearMode::SolidColor;
  rt_cam->background = Color{1, 0.1f, 0.1f, 1};
  rt_cam->culling_mask = 1u << 7;
  rt_cam->target = make_render_texture("mirror", 64, 64);
  MeshRenderer& box = *engine->find_path("Box")->get<MeshRenderer>();
  box.material().set_main_color(Color{1, 1, 1, 1});
  box.material().set_main_texture(rt_cam->target);
  const int version = rt_cam->target->version;
  frame();
  int x = 0, y = 0;
  project(Vec3(0, 0, 4), x, y);
  EXPECT_GT(int{at(x, y)[0]}, 3 * int{at(x, y)[1]}) << "the box shows the red picture";
  EXPECT_GT(rt_cam->target->version, version);
}

TEST_F(Renderer, TheTextureOffsetScrollsThePicture) {
  MeshRenderer& box = *engine->find_path("Box")->get<MeshRenderer>();
  box.material().set_main_texture(texture_named("tread"));
  frame();
  const std::vector<std::uint8_t> before = pixels;
  box.material().set_main_texture_offset(Vec2(0.0625f, 0));  // half a stripe
  frame();
  EXPECT_NE(before, pixels);
}

TEST_F(Renderer, ALightShinesOnlyWhileEnabled) {
  engine->find_path("Sun")->get<LightSource>()->set_enabled(false);
  Node* lamp = engine->active_scene()->create_node("Lamp");
  lamp->set_position(Vec3(0, 0, 2));
  LightSource* l = lamp->add<LightSource>();
  l->type = LightType::Point;
  l->range = 5;
  l->intensity = 2;
  int x = 0, y = 0;
  project(Vec3(0, 0, 3.5f), x, y);
  frame();
  const int lit = at(x, y)[1];
  l->set_enabled(false);
  frame();
  EXPECT_GT(lit, at(x, y)[1] + 40);
}

// A bigger window: the widgets keep their anchors, drawn and hit at the new size.
TEST_F(Renderer, AResizedWindowKeepsTheLayoutAnchored) {
  SDL_Window* window = display().window;
  SdlInput devices(window);
  Input& in = engine->input();
  // Waits for the server to resize the window, handing its events to the input as the player does.
  auto resize = [&](int w, int h) {
    SDL_SetWindowSize(window, w, h);
    // Both sizes must follow: the GL drawable (asked of the server) and the window size SDL
    // learns from its events, which Dear ImGui's display size comes from.
    int dw = 0, dh = 0, ww = 0, wh = 0;
    for (int tries = 0; tries < 300 && (dw != w || dh != h || ww != w || wh != h); ++tries) {
      SDL_Delay(10);
      SDL_Event e;
      while (SDL_PollEvent(&e)) devices.handle(e, in);
      SDL_GL_GetDrawableSize(window, &dw, &dh);
      SDL_GetWindowSize(window, &ww, &wh);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices.handle(e, in);
    return dw == w && dh == h && ww == w && wh == h;
  };
  const bool resized = resize(640, 360);
  struct Restore {
    decltype(resize)& to;
    ~Restore() { to(kWidth, kHeight); }
  } restore{resize};
  if (!resized) GTEST_SKIP() << "the X server did not resize the window";
  EXPECT_EQ(in.screen_size(), Vec2(640, 360));
  // Go (BottomLeft [100, 100], 160 x 80) is now at (50, 50) from the bottom left; the joystick's
  // knob (BottomRight [-150, 150]) at (565, 285) from the top left.
  in.set_mouse_position(Vec2(50, 50));
  in.set_mouse_button(0, true);
  // The first frame after a resize may still be laid out for the old size (Dear ImGui takes the
  // display size at the start of its frame); from the next one on the layout follows.
  engine->frame(1.0f / 60);
  SDL_GL_SwapWindow(window);
  engine->frame(1.0f / 60);
  std::vector<std::uint8_t> big(640 * 360 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 640, 360, GL_RGB, GL_UNSIGNED_BYTE, big.data());
  SDL_GL_SwapWindow(window);
  EXPECT_TRUE(engine->find_path("Canvas/Go")->get<UiButton>()->held());
  const std::uint8_t* knob = &big[static_cast<std::size_t>(((359 - 285) * 640 + 565) * 3)];
  EXPECT_GT(int{knob[0]}, 180);
  in.set_mouse_button(0, false);
}

// A truck with its headlights, signal, brake and reversing lamps on burns ten lamps; a scene may
// burn more than the renderer takes, and then the nearest to the camera shine. Either way the lamp
// in front of the box, switched on last, lights it.
TEST_F(Renderer, TheNearestLampsShineWhenManyAreOn) {
  engine->find_path("Sun")->get<LightSource>()->set_enabled(false);
  int x = 0, y = 0;
  project(Vec3(0, 0, 3.5f), x, y);
  frame();
  const int dark = at(x, y)[1];
  for (int others : {9, 40}) {
    SCOPED_TRACE(std::to_string(others) + " lamps far away");
    engine->enter_scene(load_scene_json(*engine, "t", kScene, "renderer_test"));
    engine->find_path("Sun")->get<LightSource>()->set_enabled(false);
    Scene& s = *engine->active_scene();
    for (int i = 0; i < others; ++i) {  // 30 m behind the camera, reaching nothing in view
      Node* far = s.create_node("Far");
      far->set_position(Vec3(static_cast<float>(i % 8), 0, -30));
      LightSource* l = far->add<LightSource>();
      l->type = LightType::Point;
      l->range = 1;
    }
    Node* lamp = s.create_node("Lamp");
    lamp->set_position(Vec3(0, 0, 2));
    LightSource* l = lamp->add<LightSource>();
    l->type = LightType::Point;
    l->range = 5;
    l->intensity = 2;
    frame();
    EXPECT_GT(int{at(x, y)[1]}, dark + 40);
  }
}

// The 3D pass, the pointer routing and the widget pass with a canvas of buttons, one held by the
// mouse, one pressed from code, and the joystick dragged by a touch at the same time.
TEST_F(Renderer, SteadyFramesAllocateNothing) {
  engine->find_path("Canvas/Stop")->get<UiButton>()->press();
  Node* strip = engine->active_scene()->create_node("Strip");
  LineStrip* line = strip->add<LineStrip>();
  line->points = {Vec3(-1, -1, 3), Vec3(0, 1, 3), Vec3(1, -1, 3)};
  // At 320 x 180 the canvas is a quarter size: Go's centre is (25, 25), the stick's (282.5, 37.5).
  Input& in = engine->input();
  in.set_mouse_position(Vec2(25, 25));
  in.set_mouse_button(0, true);
  in.touch(0, TouchPhase::Began, Vec2(282.5f, 37.5f));
  auto drag = [&](int i) {
    in.touch(0, TouchPhase::Moved, Vec2(282.5f + static_cast<float>(i % 16), 30.0f));
  };
  for (int i = 0; i < 10; ++i) {
    drag(i);
    frame();
  }
  ASSERT_TRUE(engine->find_path("Canvas/Go")->get<UiButton>()->held());
  ASSERT_NE(in.joystick("dozer"), Vec2(0, 0));
  const gw::bench::AllocationCount before = gw::bench::allocations();
  const std::uint64_t imgui_before = imgui_allocations.load();
  ASSERT_GT(imgui_before, 0u) << "ImGui's allocations are not counted";
  for (int i = 0; i < 30; ++i) {
    line->set_point(1, Vec3(0, 1 + 0.01f * static_cast<float>(i), 3));
    drag(i);
    engine->frame(1.0f / 60);
    SDL_GL_SwapWindow(display().window);
  }
  EXPECT_EQ(gw::bench::allocations() - before, 0u);
  EXPECT_EQ(imgui_allocations.load() - imgui_before, 0u);
  EXPECT_TRUE(engine->find_path("Canvas/Go")->get<UiButton>()->held());
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST_F(Renderer, AMirrorShowsWhatIsBehindTheCameraAndOnlyThat) {
  // A red panel behind the camera, above its line of sight, its one face toward the mirror; the
  // mirror ahead, facing the camera, on layer 4 (never reflected). The panel's image is seen in
  // the mirror's lower part, drawn only if the reflected pass turns the winding over.
  Scene& s = *engine->active_scene();
  Node* lamp = s.create_node("Lamp");
  lamp->set_position(Vec3(0, 2.5f, -3));
  lamp->set_euler_angles(Vec3(0, 180, 0));  // the quad faces +Z, toward the mirror
  lamp->set_local_scale(Vec3(1.5f, 1.5f, 1));
  auto* lr = lamp->add<MeshRenderer>();
  lr->mesh = MeshShape::Quad;
  lr->material().set_main_color(Color{0, 0, 0, 1});
  lr->material().set_color("_EmissionColor", Color{1, 0, 0, 1});
  lr->material().enable_keyword("_EMISSION");
  Node* mirror = s.create_node("Mirror");
  mirror->set_layer(4);
  mirror->set_position(Vec3(0, 1.5f, 6));
  mirror->set_euler_angles(Vec3(-90, 0, 0));  // its up axis toward the camera
  mirror->set_local_scale(Vec3(0.2f, 1, 0.2f));
  auto* mr = mirror->add<MeshRenderer>();
  mr->mesh = MeshShape::Plane;
  mr->material().shader = "Mirror";
  mr->material().set_texture("_ReflectionTex", nullptr);
  auto* reflection = mirror->add<MirrorReflection>();
  reflection->m_TextureSize = 128;
  engine->find_path("Camera")->get<Camera>()->culling_mask = 0xFFFFFFFFu;
  frame();
  frame();
  int x = 0, y = 0;
  project(Vec3(0, 1.0f, 6), x, y);  // where the lamp's image crosses the mirror
  EXPECT_GT(int{at(x, y)[0]}, 150) << "the red lamp in the mirror";
  EXPECT_LT(int{at(x, y)[1]}, 60);
  project(Vec3(0, 2.2f, 6), x, y);  // the upper part of the mirror: nothing there
  EXPECT_LT(int{at(x, y)[0]}, 60) << "only the lamp's image is red";
  EXPECT_EQ(reflection->reflection_camera_count(), 1u);
}

TEST_F(Renderer, AMirrorReflectsWithTheShapeOfTheViewportNotTheCamerasOwnAspect) {
  // The camera's own aspect (1) differs from the window's (16:9): the reflection must be made
  // with the projection that is drawn, or an image off the centre lands in the wrong place.
  Camera& cam = *engine->find_path("Camera")->get<Camera>();
  cam.aspect = 1;
  cam.culling_mask = 0xFFFFFFFFu;
  Scene& s = *engine->active_scene();
  Node* lamp = s.create_node("Lamp");
  lamp->set_position(Vec3(1.5f, 2.5f, -3));
  lamp->set_euler_angles(Vec3(0, 180, 0));
  lamp->set_local_scale(Vec3(0.6f, 0.6f, 1));
  auto* lr = lamp->add<MeshRenderer>();
  lr->mesh = MeshShape::Quad;
  lr->material().set_main_color(Color{0, 0, 0, 1});
  lr->material().set_color("_EmissionColor", Color{1, 0, 0, 1});
  lr->material().enable_keyword("_EMISSION");
  Node* mirror = s.create_node("Mirror");
  mirror->set_layer(4);
  mirror->set_position(Vec3(0, 1.5f, 6));
  mirror->set_euler_angles(Vec3(-90, 0, 0));
  mirror->set_local_scale(Vec3(0.3f, 1, 0.2f));
  auto* mr = mirror->add<MeshRenderer>();
  mr->mesh = MeshShape::Plane;
  mr->material().shader = "Mirror";
  mr->material().set_texture("_ReflectionTex", nullptr);
  mirror->add<MirrorReflection>()->m_TextureSize = 256;
  frame();
  frame();
  EXPECT_EQ(cam.aspect, 1) << "the camera's own aspect is back after the pass";
  int x = 0, y = 0;
  project(Vec3(0.6f, 1.0f, 6), x, y);  // where the panel's image crosses the mirror
  EXPECT_GT(int{at(x, y)[0]}, 150) << "the panel's image where the mirror shows it";
}

TEST_F(Renderer, ATextureDrawnInTheGuiPassReachesThePixels) {
  struct Painter : Component {
    TextureRef texture = texture_named("solid:1:#FF00FFFF");
    void on_gui() override { gui_draws().draw_texture(Vec4(10, 20, 30, 30), texture); }
  };
  engine->active_scene()->create_node("Painter")->add<Painter>();
  frame();
  EXPECT_GT(int{at(25, 35)[0]}, 200);
  EXPECT_LT(int{at(25, 35)[1]}, 40);
  EXPECT_GT(int{at(25, 35)[2]}, 200);
  EXPECT_LT(int{at(5, 35)[2]}, 100) << "outside the rectangle";
}

}  // namespace
}  // namespace gw
