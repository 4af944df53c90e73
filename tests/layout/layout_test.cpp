// Every scene's on-screen controls on the screens the game is played on: inside the screen, no two
// overlapping, and big enough for a thumb on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

namespace gw {
namespace {

struct Screen {
  int width, height;
  float dpi;
  bool phone;  // the minimum sizes are held on this one
};

constexpr Screen kScreens[] = {
    {1280, 720, 160, false},  {1920, 1080, 160, false}, {2400, 1080, 400, true},
    {2560, 1600, 280, false}, {1080, 2400, 160, false},
};
// Scenes whose layout is still to be redone for a phone: their faults are printed, not failed,
// and the test fails once one of them fits, so that it leaves this list.
const std::vector<std::string> kNotYetLaidOut = {"insaat", "insaat 1"};

constexpr float kControlMm = 7.0f;
constexpr float kTextMm = 2.5f;

bool takes_pointer(const UiWidget& w) {
  return dynamic_cast<const UiButton*>(&w) || dynamic_cast<const OnScreenJoystick*>(&w) ||
         dynamic_cast<const UiSlider*>(&w) || dynamic_cast<const UiToggle*>(&w) ||
         dynamic_cast<const UiDropdown*>(&w) || dynamic_cast<const UiSteeringWheel*>(&w);
}

// The widgets the check holds: controls a finger can take and texts with something to read. A
// control larger than its whole canvas is the open area behind the others (a drag to orbit).
bool checked(const UiWidget& w) {
  if (!w.visible()) return false;
  const Vec2 canvas = w.canvas() ? w.canvas()->reference_size : Vec2(1280, 720);
  if (w.size.x >= canvas.x && w.size.y >= canvas.y) return false;
  if (const auto* t = dynamic_cast<const UiText*>(&w)) return !t->text.empty();
  return w.interactable && takes_pointer(w);
}

std::string name_of(const UiWidget& w) {
  return w.node().path();
}

bool contains(Vec4 outer, Vec4 inner) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.z <= outer.x + outer.z + e && inner.y + inner.w <= outer.y + outer.w + e;
}

bool overlap(Vec4 a, Vec4 b) {
  const float e = 0.5f;  // touching edges is not overlapping
  return a.x + a.z > b.x + e && b.x + b.z > a.x + e && a.y + a.w > b.y + e && b.y + b.w > a.y + e;
}

std::string rect_text(Vec4 r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f, %.0f]", r.x, r.y, r.z, r.w);
  return buf;
}

// The faults of one scene on one screen, one line each.
std::vector<std::string> layout_faults(Engine& engine, const std::string& scene, Screen s) {
  const Vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
  engine.input().set_screen_size(screen);
  engine.input().set_screen_dpi(s.dpi);
  engine.frame(1.0 / 60);
  std::vector<UiWidget*> all;
  engine.find_components<UiWidget>(all);
  std::vector<const UiWidget*> ws;
  for (const UiWidget* w : all)
    if (checked(*w)) ws.push_back(w);
  const std::string where =
      scene + " at " + std::to_string(s.width) + "x" + std::to_string(s.height) + ": ";
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < ws.size(); ++i) {
    const Vec4 r = ws[i]->screen_rect(screen);
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.z > screen.x + 0.5f || r.y + r.w > screen.y + 0.5f)
      faults.push_back(where + name_of(*ws[i]) + " " + rect_text(r) + " leaves the screen");
    if (s.phone) {
      if (const auto* t = dynamic_cast<const UiText*>(ws[i])) {
        const float mm =
            pixels_to_mm(static_cast<float>(t->font_size) * t->ui_scale(screen), s.dpi);
        if (mm < kTextMm - 1e-3f)
          faults.push_back(where + name_of(*t) + " text is " + std::to_string(mm) + " mm high");
      } else {
        const float mm = pixels_to_mm(std::min(r.z, r.w), s.dpi);
        if (mm < kControlMm - 1e-3f)
          faults.push_back(where + name_of(*ws[i]) + " is " + std::to_string(mm) + " mm across");
      }
    }
    for (std::size_t j = i + 1; j < ws.size(); ++j) {
      if (ws[i]->canvas() != ws[j]->canvas()) continue;  // a panel over the game covers it
      const Vec4 q = ws[j]->screen_rect(screen);
      // A text wholly on a control is that control's own caption (a price on its item).
      const bool caption = (dynamic_cast<const UiText*>(ws[j]) &&
                            !dynamic_cast<const UiText*>(ws[i]) && contains(r, q)) ||
                           (dynamic_cast<const UiText*>(ws[i]) &&
                            !dynamic_cast<const UiText*>(ws[j]) && contains(q, r));
      if (overlap(r, q) && !caption)
        faults.push_back(where + name_of(*ws[i]) + " " + rect_text(r) + " overlaps " +
                         name_of(*ws[j]) + " " + rect_text(q));
    }
  }
  return faults;
}

TEST(Layout, EveryScenesControlsFitEveryScreen) {
  const auto scenes = list_scenes(asset_dir() / "scenes");
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    GameOptions options;
    options.memory_store = true;
    auto engine = make_game_engine(options);
    engine->load_scene_now(scene);
    engine->frame(1.0 / 60);
    const bool pending =
        std::find(kNotYetLaidOut.begin(), kNotYetLaidOut.end(), scene) != kNotYetLaidOut.end();
    std::size_t faults = 0;
    for (const Screen& s : kScreens) {
      for (const std::string& f : layout_faults(*engine, scene, s)) {
        ++faults;
        if (pending) {
          std::printf("still to lay out: %s\n", f.c_str());
        } else {
          ADD_FAILURE() << f;
        }
      }
    }
    if (pending) {
      EXPECT_GT(faults, 0u) << scene << " fits now: take it off kNotYetLaidOut";
    }
  }
}

}  // namespace
}  // namespace gw
