#include "app/window/ui_painter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "app/window/gl_renderer.h"
#include "engine/render/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

namespace gw {

namespace {

// Latin with Turkish letters, dashes, ellipsis, the lira sign, the arrows and arrowheads of the
// labels and the stars.
const ImWchar kGlyphs[] = {0x0020, 0x017F, 0x2013, 0x2014, 0x2026, 0x2026, 0x20BA, 0x20BA,
                           0x2190, 0x2193, 0x25B2, 0x25C4, 0x2605, 0x2606, 0};
// The first of these that is installed draws the texts (fonts-dejavu-core has the first); without
// any, ImGui's own small font stands in.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

ImU32 col(Color c, float alpha_scale = 1) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha_scale, 0.0f, 1.0f)));
}

ImU32 col(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

Color lighter(Color c, float by) {
  return Color{c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by,
               std::max(c.a, 0.85f)};
}

bool contains(const std::string& s, const char* word) {
  return s.find(word) != std::string::npos;
}

}  // namespace

UiPainter::UiPainter(SDL_Window* window, SDL_GLContext context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  // ImGui only paints: pointers reach the widgets through the engine.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;
  for (const char* file : kFontFiles) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    small_font_ = io.Fonts->AddFontFromFileTTF(file, 22, &cfg, kGlyphs);
    large_font_ = io.Fonts->AddFontFromFileTTF(file, 52, &cfg, kGlyphs);
    break;
  }
  if (small_font_ && large_font_) {
    small_size_ = 22;
    large_size_ = 52;
  } else {
    small_font_ = large_font_ = io.Fonts->AddFontDefault();
    small_size_ = large_size_ = 13;
  }
  ImGui_ImplSDL2_InitForOpenGL(window, context);
  ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
}

UiPainter::~UiPainter() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void UiPainter::begin_frame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void UiPainter::end_frame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

UiPainter::Rect UiPainter::to_points(Vec4 r) const {
  // Engine rectangles: bottom-left origin, pixels. ImGui: top-left origin, points.
  return Rect{points(r.x), points(screen_.y - (r.y + r.w)), points(r.x + r.z),
              points(screen_.y - r.y)};
}

ImFont* UiPainter::font_for(float size) const {
  return size <= small_size_ * 1.2f ? small_font_ : large_font_;
}

void UiPainter::text_in(ImDrawList& d, Rect r, const char* text, float size, unsigned color,
                        float align_x, bool fit, bool shadow) {
  if (!text || !*text || size <= 0.5f) return;
  const char* end = text + std::strlen(text);
  ImFont* font = font_for(size);
  const float width = std::max(r.x1 - r.x0, 1.0f), height = std::max(r.y1 - r.y0, 1.0f);
  if (fit) {
    // Labels break between words only: the longest word sets the largest size that fits.
    float longest = 0;
    for (const char* w = text; w < end;) {
      const char* e = w;
      while (e < end && *e != ' ' && *e != '\n') ++e;
      longest = std::max(longest, font->CalcTextSizeA(size, FLT_MAX, 0, w, e).x);
      w = e + 1;
    }
    // A little room to spare: the line breaker measures a word a hair wider than this does, and
    // a word that only just fits would be split.
    const float room = width * 0.94f;
    if (longest > room) size *= room / longest;
  }
  // Lines broken to the width, each placed by `align_x` (0 left, 0.5 centred).
  auto next_line = [&](const char* s, const char*& line_end) {
    // A line ends at its newline too (ImGui's wrapping runs on past them).
    const char* newline = static_cast<const char*>(std::memchr(s, '\n', end - s));
    const char* e =
        font->CalcWordWrapPositionA(size / font->FontSize, s, newline ? newline : end, width);
    if (e <= s) {  // not even one character fits: take one anyway
      e = s + 1;
      while (e < end && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
    }
    line_end = e;
    while (line_end > s && (line_end[-1] == ' ' || line_end[-1] == '\n')) --line_end;
    while (e < end && *e == ' ') ++e;
    if (e < end && *e == '\n') ++e;
    return e;
  };
  int lines = 0;
  for (const char* s = text; s < end; ++lines) {
    const char* line_end;
    s = next_line(s, line_end);
  }
  if (fit && static_cast<float>(lines) * size > height) size = height / static_cast<float>(lines);
  float y = (r.y0 + r.y1 - static_cast<float>(lines) * size) * 0.5f;
  const ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
  shadow = shadow && c.x * 0.3f + c.y * 0.6f + c.z * 0.1f > 0.5f;
  const ImU32 shadow_color = ImGui::ColorConvertFloat4ToU32(ImVec4(0, 0, 0, c.w * 0.6f));
  const float offset = std::max(1.0f, size * 0.06f);
  for (const char* s = text; s < end; y += size) {
    const char* line_end;
    const char* next = next_line(s, line_end);
    const float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, line_end).x;
    const ImVec2 at(r.x0 + (width - w) * align_x, y);
    if (shadow)
      d.AddText(font, size, ImVec2(at.x + offset, at.y + offset), shadow_color, s, line_end);
    d.AddText(font, size, at, color, s, line_end);
    s = next;
  }
}

void UiPainter::draw_widgets(Engine& engine, Vec2 screen, GlRenderer& renderer) {
  screen_ = screen;
  pixels_per_point_ = std::max(ImGui::GetIO().DisplayFramebufferScale.y, 0.01f);
  UiPointerInput* input = pointer_input(engine);
  const PointerRouter* router = input && input->active_and_enabled() ? &input->router() : nullptr;
  list_.collect(engine);
  ImDrawList& d = *ImGui::GetBackgroundDrawList();
  for (UiWidget* w : list_.widgets())
    if (w->visible()) draw(d, *w, router, renderer);

  // The open option list of a dropdown goes over everything.
  UiDropdown* open = router ? router->open_dropdown() : nullptr;
  if (!open || !open->visible()) return;
  ImDrawList& top = *ImGui::GetForegroundDrawList();
  const float k = open->ui_scale(screen);
  const float size = points(std::max(open->screen_rect(screen).w * 0.45f, 12.0f * k));
  for (std::size_t i = 0; i < open->options.size(); ++i) {
    Rect r = to_points(PointerRouter::option_rect(*open, screen, static_cast<int>(i)));
    const bool current = static_cast<int>(i) == open->value();
    top.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1),
                      current ? col(0.25f, 0.45f, 0.75f, 0.95f) : col(0.12f, 0.12f, 0.14f, 0.95f));
    top.AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), col(1, 1, 1, 0.35f));
    Rect label{r.x0 + points(10 * k), r.y0, r.x1, r.y1};
    text_in(top, label, open->options[i].c_str(), size, col(1, 1, 1, 1), 0, true);
  }
}

void UiPainter::draw_gui_textures(GlRenderer& renderer) {
  // Over the widgets, in screen pixels from the top left.
  const GuiDrawList& list = gui_draws();
  if (list.size() == 0) return;
  ImDrawList& top = *ImGui::GetForegroundDrawList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const GuiTextureDraw& g = list[i];
    if (!g.texture || g.rect.z <= 0 || g.rect.w <= 0) continue;
    const GLuint id = renderer.texture_id(g.texture);
    const ImVec2 a(points(g.rect.x), points(g.rect.y));
    const ImVec2 b(points(g.rect.x + g.rect.z), points(g.rect.y + g.rect.w));
    top.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), a, b, ImVec2(0, 1),
                 ImVec2(1, 0));
  }
}

void UiPainter::draw(ImDrawList& d, UiWidget& w, const PointerRouter* router,
                     GlRenderer& renderer) {
  const Vec4 pr = w.screen_rect(screen_);
  const Rect r = to_points(pr);
  const ImVec2 a(r.x0, r.y0), b(r.x1, r.y1);
  const float k = w.ui_scale(screen_);
  const float rounding = std::min(points(8 * k), (r.y1 - r.y0) * 0.3f);
  const ImVec2 centre((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f);
  const float half = std::min(r.x1 - r.x0, r.y1 - r.y0) * 0.5f;
  const bool held = router && router->held(w);

  if (auto* image = dynamic_cast<UiImage*>(&w)) {
    if (image->color.a <= 0.001f) return;
    const float fill = std::clamp(image->fill_amount, 0.0f, 1.0f);
    if (fill <= 0) return;
    const ImVec2 end(r.x0 + (r.x1 - r.x0) * fill, r.y1);
    const std::string& sprite = image->sprite;
    const float angle = w.screen_angle();
    const bool round = contains(sprite, "circle") || contains(sprite, "round") ||
                       contains(sprite, "knob") || contains(sprite, "dot");
    if (image->style == UiImageStyle::Lamp) {
      // An indicator never looks like a button: a round one is a lens in the lamp's colour inside
      // a dark rim with a glint; any other a flat plate (below).
      const float rim = std::max(points(3 * k), 1.5f);
      const ImU32 housing = col(0.03f, 0.03f, 0.04f, 0.92f);
      const ImU32 glint = col(1, 1, 1, 0.32f);
      if (round) {
        d.AddCircleFilled(centre, half, housing, 32);
        d.AddCircleFilled(centre, half - rim, col(image->color), 32);
        d.AddCircleFilled(ImVec2(centre.x - half * 0.3f, centre.y - half * 0.3f), half * 0.22f,
                          glint, 16);
        return;
      }
      // A flat square plate in the lamp's colour inside a dark bezel, with a thin shade along its
      // foot: no rounded face, no white frame and no press state, unlike every button.
      const float h = r.y1 - r.y0;
      const ImVec2 a2(a.x + rim, a.y + rim), b2(b.x - rim, b.y - rim);
      d.AddRectFilled(a, b, housing, points(2 * k));
      d.AddRectFilled(a2, b2, col(image->color), points(1 * k));
      d.AddRectFilled(ImVec2(a2.x, b2.y - std::max(h * 0.1f, 1.5f)), b2, col(0, 0, 0, 0.22f));
      return;
    }
    if (contains(sprite, "frame")) {
      // A frame round another widget (the guide's mark): its outline only.
      d.AddRect(a, b, col(image->color), rounding, 0, points(std::max(3.0f, 5.0f * k)));
      return;
    }
    if (!round && std::abs(angle) > 0.01f) {
      // A turned image (a dial pointer, a gauge needle): its rectangle turned about its centre,
      // counter-clockwise on the screen for a positive angle (ImGui's y grows downward).
      const float c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
      const float hx = (end.x - r.x0) * 0.5f, hy = (r.y1 - r.y0) * 0.5f;
      const ImVec2 mid((r.x0 + end.x) * 0.5f, centre.y);
      auto corner = [&](float dx, float dy) {  // dx right, dy up
        return ImVec2(mid.x + dx * c - dy * s, mid.y - (dx * s + dy * c));
      };
      d.AddQuadFilled(corner(-hx, hy), corner(hx, hy), corner(hx, -hy), corner(-hx, -hy),
                      col(image->color));
      return;
    }
    if (round) {
      d.AddCircleFilled(centre, half, col(image->color));
    } else if (!sprite.empty() && (contains(sprite, "checker") || contains(sprite, "stripe") ||
                                   contains(sprite, "tread"))) {
      const GLuint id = renderer.texture_id(texture_named(sprite));
      d.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), a, end,
                 ImVec2(0, 1), ImVec2(fill, 0), col(image->color));
    } else {
      d.AddRectFilled(a, end, col(image->color), std::min(rounding, points(4 * k)));
    }
  } else if (auto* text = dynamic_cast<UiText*>(&w)) {
    text_in(d, r, text->text.c_str(), points(static_cast<float>(text->font_size) * k),
            col(text->color), 0.5f, false, true);
  } else if (auto* button = dynamic_cast<UiButton*>(&w)) {
    // A clear button without a label is an invisible touch area (the garage's drag area).
    if (button->color.a <= 0.001f && button->label.empty()) return;
    const bool down = held || button->held();
    const bool live = button->interactable;
    Color face = down ? lighter(button->color, 0.3f) : button->color;
    if (!live) {
      // Disabled: the face drained to grey and faded, no frame, a faint label.
      const float grey = face.r * 0.3f + face.g * 0.6f + face.b * 0.1f;
      face = Color{grey * 0.6f + 0.12f, grey * 0.6f + 0.12f, grey * 0.6f + 0.12f, face.a * 0.45f};
    }
    d.AddRectFilled(a, b, col(face), rounding);
    if (live) {
      d.AddRect(a, b, col(1, 1, 1, down ? 0.95f : 0.55f), rounding, 0,
                points(std::max(1.5f, 2.5f * k)));
    }
    if (button->selected) {
      // The chosen one of a choice: a thick bright frame and a lit bar along its foot.
      const float thick = points(std::max(3.0f, 5.0f * k));
      const ImU32 amber = col(1.0f, 0.95f, 0.55f, 1);
      d.AddRect(ImVec2(a.x + thick * 0.5f, a.y + thick * 0.5f),
                ImVec2(b.x - thick * 0.5f, b.y - thick * 0.5f), amber, rounding, 0, thick);
      const float bar = std::max((r.y1 - r.y0) * 0.1f, thick);
      d.AddRectFilled(ImVec2(a.x + (r.x1 - r.x0) * 0.2f, b.y - thick - bar),
                      ImVec2(b.x - (r.x1 - r.x0) * 0.2f, b.y - thick), amber, bar * 0.5f);
    }
    const float size = std::min((r.y1 - r.y0) * 0.42f, points(30 * k));
    Rect inner{r.x0 + points(4 * k), r.y0, r.x1 - points(4 * k), r.y1};
    text_in(d, inner, button->label.c_str(), size, col(1, 1, 1, live ? 1.0f : 0.45f), 0.5f, true);
  } else if (auto* joystick = dynamic_cast<OnScreenJoystick*>(&w)) {
    const float base = half;
    const float travel = std::min(points(joystick->radius * k), base);
    d.AddCircleFilled(centre, base, col(0.1f, 0.1f, 0.12f, 0.45f), 48);
    d.AddCircle(centre, base, col(1, 1, 1, 0.6f), 48, points(std::max(1.5f, 3 * k)));
    d.AddCircle(centre, travel * 0.55f, col(1, 1, 1, 0.2f), 32, points(std::max(1.0f, 1.5f * k)));
    const Vec2 axes = joystick->axes();
    const ImVec2 knob(centre.x + axes.x * travel, centre.y - axes.y * travel);
    d.AddCircleFilled(knob, base * 0.42f,
                      held ? col(0.95f, 0.75f, 0.2f, 0.95f) : col(0.85f, 0.85f, 0.88f, 0.85f), 40);
    d.AddCircle(knob, base * 0.42f, col(0, 0, 0, 0.35f), 40, points(std::max(1.0f, 2 * k)));
  } else if (auto* slider = dynamic_cast<UiSlider*>(&w)) {
    const float span = slider->max_value - slider->min_value;
    const float t =
        span != 0 ? std::clamp((slider->value() - slider->min_value) / span, 0.0f, 1.0f) : 0.0f;
    const bool control = slider->interactable;
    const float track = std::max((r.y1 - r.y0) * (control ? 0.18f : 0.42f), 2.0f);
    const float x = r.x0 + (r.x1 - r.x0) * t;
    d.AddRectFilled(ImVec2(r.x0, centre.y - track), ImVec2(r.x1, centre.y + track),
                    control ? col(0.1f, 0.1f, 0.12f, 0.7f) : col(0.26f, 0.28f, 0.32f, 0.95f),
                    track);
    d.AddRectFilled(ImVec2(r.x0, centre.y - track), ImVec2(x, centre.y + track),
                    col(0.3f, 0.6f, 0.95f, 0.95f), track);
    // A read-out (a progress bar) has no knob: only a control shows one.
    if (control)
      d.AddCircleFilled(ImVec2(x, centre.y), (r.y1 - r.y0) * 0.42f,
                        held ? col(1, 0.85f, 0.3f, 1) : col(0.95f, 0.95f, 0.97f, 1), 32);
  } else if (auto* toggle = dynamic_cast<UiToggle*>(&w)) {
    const float side = (r.y1 - r.y0) * 0.8f;
    const ImVec2 box0(r.x0, centre.y - side * 0.5f), box1(r.x0 + side, centre.y + side * 0.5f);
    d.AddRectFilled(box0, box1, col(0.1f, 0.1f, 0.12f, 0.75f), side * 0.15f);
    d.AddRect(box0, box1, col(1, 1, 1, 0.8f), side * 0.15f, 0, points(std::max(1.5f, 2 * k)));
    if (toggle->is_on()) {
      const float s = side;
      d.AddLine(ImVec2(box0.x + s * 0.2f, box0.y + s * 0.52f),
                ImVec2(box0.x + s * 0.42f, box0.y + s * 0.75f), col(0.4f, 0.9f, 0.4f, 1),
                s * 0.14f);
      d.AddLine(ImVec2(box0.x + s * 0.42f, box0.y + s * 0.75f),
                ImVec2(box0.x + s * 0.82f, box0.y + s * 0.25f), col(0.4f, 0.9f, 0.4f, 1),
                s * 0.14f);
    }
    Rect label{box1.x + side * 0.3f, r.y0, r.x1, r.y1};
    text_in(d, label, toggle->label.c_str(), std::min((r.y1 - r.y0) * 0.55f, points(28 * k)),
            col(1, 1, 1, 1), 0, true);
  } else if (auto* dropdown = dynamic_cast<UiDropdown*>(&w)) {
    const bool open = router && router->open_dropdown() == dropdown;
    d.AddRectFilled(a, b, open ? col(0.2f, 0.2f, 0.24f, 0.95f) : col(0.12f, 0.12f, 0.14f, 0.9f),
                    rounding);
    d.AddRect(a, b, col(1, 1, 1, 0.6f), rounding, 0, points(std::max(1.5f, 2 * k)));
    const float h = r.y1 - r.y0;
    const int v = dropdown->value();
    if (v >= 0 && v < static_cast<int>(dropdown->options.size())) {
      Rect label{r.x0 + h * 0.25f, r.y0, r.x1 - h, r.y1};
      text_in(d, label, dropdown->options[static_cast<std::size_t>(v)].c_str(), h * 0.45f,
              col(1, 1, 1, 1), 0, true);
    }
    const float tx = r.x1 - h * 0.5f, s = h * 0.16f;
    d.AddTriangleFilled(ImVec2(tx - s, centre.y - s * 0.5f), ImVec2(tx + s, centre.y - s * 0.5f),
                        ImVec2(tx, centre.y + s * 0.7f), col(1, 1, 1, 0.9f));
  } else if (auto* wheel = dynamic_cast<UiSteeringWheel*>(&w)) {
    // A rim, a hub and three spokes turned by the wheel's angle (clockwise on screen, whose y
    // grows downward here), with a mark at the top of the rim.
    const float turn = glm::radians(wheel->angle());
    const float rim = half * 0.86f;
    const float thick = std::max(half * 0.14f, 2.0f);
    const ImU32 face = held ? col(lighter(wheel->color, 0.2f)) : col(wheel->color);
    d.AddCircleFilled(centre, half, col(0.1f, 0.1f, 0.12f, 0.35f), 64);
    d.AddCircle(centre, rim, face, 64, thick);
    auto at = [&](float dir, float radius) {
      return ImVec2(centre.x + std::cos(dir + turn) * radius,
                    centre.y + std::sin(dir + turn) * radius);
    };
    constexpr float kPi = 3.14159265f;
    for (float dir : {0.0f, kPi, kPi * 0.5f})
      d.AddLine(at(dir, half * 0.2f), at(dir, rim), face, thick * 0.7f);
    d.AddCircleFilled(centre, half * 0.22f, face, 32);
    d.AddCircleFilled(at(-kPi * 0.5f, rim), thick * 0.75f, col(0.95f, 0.6f, 0.1f, 1), 20);
  }
}

}  // namespace gw
