// Every scene's on-screen controls on the screens the game is played on: inside the screen, no two
// overlapping, and big enough for a thumb on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"
#include "game/shell/controls_legend.h"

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
const std::vector<std::string> kNotYetLaidOut = {};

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

// A pop-up: a widget on a higher canvas that lies on a backdrop image of its own canvas (a pause
// menu's panel, a legend on its box). What it covers on the canvases below is covered on purpose.
bool on_backdrop(const UiWidget& w, Vec4 r, const std::vector<const UiWidget*>& backdrops,
                 Vec2 screen) {
  for (const UiWidget* b : backdrops)
    if (b->canvas() == w.canvas() && contains(b->screen_rect(screen), r)) return true;
  return false;
}

bool is_backdrop(const UiWidget& w) {
  const auto* image = dynamic_cast<const UiImage*>(&w);
  return image && image->visible() && image->color.a >= 0.5f;
}

int sort_order(const UiWidget& w) {
  return w.canvas() ? w.canvas()->sort_order : 0;
}

// The faults of what the engine shows now on one screen, one line each. Widgets on different
// canvases are compared when `across_canvases` (the game's canvases are all up at once, save
// pop-ups); `after_frame` runs after the frame that lays the screen out (to show widgets the game
// would hide).
std::vector<std::string> layout_faults(Engine& engine, const std::string& scene, Screen s,
                                       bool across_canvases = false,
                                       const std::function<void(Engine&)>& after_frame = {}) {
  const Vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
  engine.input().set_screen_size(screen);
  engine.input().set_screen_dpi(s.dpi);
  engine.frame(1.0 / 60);
  if (after_frame) after_frame(engine);
  std::vector<UiWidget*> all;
  engine.find_components<UiWidget>(all);
  std::vector<const UiWidget*> ws, backdrops;
  for (const UiWidget* w : all) {
    if (checked(*w)) ws.push_back(w);
    if (is_backdrop(*w)) backdrops.push_back(w);
  }
  // True when one of two widgets on different canvases covers the other as a pop-up.
  auto pop_up = [&](const UiWidget& a, Vec4 ra, const UiWidget& b, Vec4 rb) {
    if (sort_order(a) < sort_order(b)) return on_backdrop(b, rb, backdrops, screen);
    if (sort_order(b) < sort_order(a)) return on_backdrop(a, ra, backdrops, screen);
    return false;
  };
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
      const Vec4 q = ws[j]->screen_rect(screen);
      if (ws[i]->canvas() != ws[j]->canvas() && (!across_canvases || pop_up(*ws[i], r, *ws[j], q)))
        continue;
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

bool pending(const std::string& scene) {
  return std::find(kNotYetLaidOut.begin(), kNotYetLaidOut.end(), scene) != kNotYetLaidOut.end();
}

// Fails with every fault, or prints them for a scene still to be laid out; returns their number.
std::size_t report(const std::string& scene, const std::vector<std::string>& faults) {
  for (const std::string& f : faults) {
    if (pending(scene)) {
      std::printf("still to lay out: %s\n", f.c_str());
    } else {
      ADD_FAILURE() << f;
    }
  }
  return faults.size();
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
    std::size_t faults = 0;
    for (const Screen& s : kScreens)
      faults += report(scene, layout_faults(*engine, scene, s, true));
    // A scene with a controls legend is seen both ways: the legend up (its first entry) and folded.
    if (auto* legend = engine->find_component<ControlsLegend>()) {
      legend->Toggle();
      engine->frame(1.0 / 60);
      for (const Screen& s : kScreens)
        faults += report(scene + " (legend " + (legend->shown() ? "up" : "folded") + ")",
                         layout_faults(*engine, scene, s, true));
    }
    if (pending(scene)) {
      EXPECT_GT(faults, 0u) << scene << " fits now: take it off kNotYetLaidOut";
    }
  }
}

// The crane sites change what they show as they are played: the vehicle menu first, a vehicle's
// controls once one is chosen (the menu stays up), the pause menu, the level's success panel.
// Each state is reached through the widgets' own operations, as a player's taps would.
void frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
}

void click(Engine& e, const char* path) {
  Node* n = e.find_path(path);
  ASSERT_NE(n, nullptr) << path;
  auto* b = n->get<UiButton>();
  ASSERT_NE(b, nullptr) << path;
  b->press();
  b->release();
  b->click();
}

// Every widget under a canvas shown at once: the lamps, read-outs and buttons the game shows only
// at times (a load in reach, the trailer hitched) must fit beside the others too.
void show_everything_under(Engine& e, const char* canvas) {
  Node* root = e.find_path(canvas);
  ASSERT_NE(root, nullptr) << canvas;
  std::vector<Node*> todo{root};
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    n->set_active(true);
    for (const auto& c : n->components())
      if (dynamic_cast<UiWidget*>(c.get())) c->set_enabled(true);
    for (Node* child : n->children()) todo.push_back(child);
  }
}

struct SiteState {
  const char* name;
  std::function<void(Engine&)> enter;        // from the scene's first frame
  std::function<void(Engine&)> after_frame;  // after each laid-out frame
};

void choose_crane(Engine& e) {
  click(e, "MenuCanvas/CraneCompact");
  frames(e, 30);
  click(e, "canvasCompact/Power");
  frames(e, 90);
}

void choose_truck(Engine& e) {
  click(e, "MenuCanvas/Truck");
  frames(e, 30);
}

const SiteState kSiteStates[] = {
    {"vehicle menu", {}, {}},
    {"vehicle help held",
     [](Engine& e) {
       e.input().set_key(keys::named("F1"), true);
       frames(e, 2);
     },
     {}},
    {"crane powered", choose_crane, {}},
    {"crane, every control shown", choose_crane,
     [](Engine& e) { show_everything_under(e, "canvasCompact"); }},
    {"truck", choose_truck, {}},
    {"truck, every lamp shown", choose_truck,
     [](Engine& e) { show_everything_under(e, "canvasTruck"); }},
    {"pause menu",
     [](Engine& e) {
       choose_crane(e);
       click(e, "CanvasLevel/Menu");
       frames(e, 2);
     },
     {}},
    {"level complete",
     [](Engine& e) {
       choose_crane(e);
       e.find_path("SuccessScreen")->set_active(true);
       frames(e, 2);
     },
     {}},
};

TEST(Layout, TheCraneSitesFitInEveryState) {
  for (const char* scene : {"insaat", "insaat 1"}) {
    std::size_t faults = 0;
    for (const SiteState& state : kSiteStates) {
      GameOptions options;
      options.memory_store = true;
      auto engine = make_game_engine(options);
      engine->load_scene_now(scene);
      engine->frame(1.0 / 60);
      if (state.enter) state.enter(*engine);
      const std::string where = std::string(scene) + " (" + state.name + ")";
      for (const Screen& s : kScreens)
        faults += report(scene, layout_faults(*engine, where, s, true, state.after_frame));
    }
    if (pending(scene)) {
      EXPECT_GT(faults, 0u) << scene << " fits now: take it off kNotYetLaidOut";
    }
  }
}

}  // namespace
}  // namespace gw
