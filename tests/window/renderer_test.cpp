// The OpenGL renderer in this process, on an Xvfb server of its own (Mesa, software rendering):
// what reaches the pixels, and that steady frames allocate nothing. Skips, saying why, when Xvfb
// cannot be started.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/window/gl_renderer.h"
#include "app/window/ui_painter.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

#include "bench/alloc_counter.h"

namespace gw {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// One X server, window, context and ImGui for the whole program.
struct Display {
  pid_t server = -1;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<UiPainter> ui;
  std::string failure;

  Display() {
    int fds[2];
    if (pipe(fds) != 0) {
      failure = "no pipe";
      return;
    }
    server = fork();
    if (server == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x360x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      failure = "Xvfb could not be started (install xvfb to run this check)";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      failure = std::string("no window: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      failure = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
      return;
    }
    ui = std::make_unique<UiPainter>(window, context);
  }
  ~Display() {
    ui.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
};

Display& display() {
  static Display d;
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

TEST_F(Renderer, SteadyFramesAllocateNothing) {
  engine->find_path("Canvas/Go")->get<UiButton>()->press();
  Node* strip = engine->active_scene()->create_node("Strip");
  LineStrip* line = strip->add<LineStrip>();
  line->points = {Vec3(-1, -1, 3), Vec3(0, 1, 3), Vec3(1, -1, 3)};
  for (int i = 0; i < 10; ++i) frame();
  const gw::bench::AllocationCount before = gw::bench::allocations();
  for (int i = 0; i < 30; ++i) {
    line->set_point(1, Vec3(0, 1 + 0.01f * static_cast<float>(i), 3));
    engine->frame(1.0f / 60);
    SDL_GL_SwapWindow(display().window);
  }
  EXPECT_EQ(gw::bench::allocations() - before, 0u);
}

}  // namespace
}  // namespace gw
