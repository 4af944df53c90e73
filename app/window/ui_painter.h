#pragma once
// Draws the canvases over the 3D view with Dear ImGui: images, texts, buttons (brighter while
// held), sliders, toggles, dropdowns (with the open option list) and on-screen joysticks (base and
// handle at the current axes). The widgets' behaviour is the engine's PointerRouter; this only
// paints, in the scene's layout scaled to the window.
#include <SDL.h>

#include "engine/core/math.h"
#include "engine/ui/pointer.h"

struct ImFont;
struct ImDrawList;

namespace gw {

class Engine;
class GlRenderer;
class UiWidget;

class UiPainter {
 public:
  // Sets up Dear ImGui for the window and its current OpenGL context.
  UiPainter(SDL_Window* window, SDL_GLContext context);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void begin_frame();
  // Paints every visible widget; `screen` is the drawable size in pixels.
  void draw_widgets(Engine& engine, Vec2 screen, GlRenderer& renderer);
  // Paints the textures components drew in this frame's GUI pass (gui_draws()).
  void draw_gui_textures(GlRenderer& renderer);
  void end_frame();

 private:
  struct Rect {
    float x0, y0, x1, y1;  // ImGui points, top-left origin
  };
  Rect to_points(Vec4 rect) const;
  float points(float pixels) const { return pixels / pixels_per_point_; }
  // Text in a rectangle, lines broken to its width; `fit` shrinks it until it fits (labels);
  // `shadow` puts a dark shadow under light letters, for texts straight over the 3D view.
  void text_in(ImDrawList& d, Rect r, const char* text, float size, unsigned color, float align_x,
               bool fit, bool shadow = false);
  ImFont* font_for(float size) const;
  void draw(ImDrawList& d, UiWidget& w, const PointerRouter* router, GlRenderer& renderer);

  UiWidgetList list_;
  Vec2 screen_{1280, 720};
  float pixels_per_point_ = 1;
  ImFont* small_font_ = nullptr;
  ImFont* large_font_ = nullptr;
  float small_size_ = 13, large_size_ = 13;
};

}  // namespace gw
