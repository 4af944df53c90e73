// The browser's program: the same game as the window player's, on a full-page canvas (SDL2's
// emscripten back end, WebGL 2), driven by the page's animation frames. The save store lives in
// IndexedDB: /store is an IDBFS folder, read in before the game starts and written out after
// every flush the game makes (and when the page is hidden). The page (shell.html) shows the
// loading bar, the notices and the full-screen button, and feeds the motion sensor.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/bindings.h"
#include "app/game_setup.h"
#include "app/window/gl_renderer.h"
#include "app/window/late_frames.h"
#include "app/window/sdl_input.h"
#include "app/window/sound.h"
#include "app/window/ui_painter.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/render/headless_renderer.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "nlohmann/json.hpp"

namespace gw {
namespace {

constexpr const char* kStoreDir = "/store";

// A line for the page itself (above the game), not only for the console.
void notice(const std::string& text) {
  EM_ASM({ Module.gwNotice(UTF8ToString($0)); }, text.c_str());
}

// What the frames cost, summed for gw_web_costs(), and the late frames' logic.
struct Costs {
  long frames = 0;
  double game_ms = 0, scene_ms = 0, ui_ms = 0;
  LateFrames late_game;

  void reset() {
    frames = 0;
    game_ms = scene_ms = ui_ms = 0;
    late_game.clear();
  }
};

struct Page {
  std::unique_ptr<Engine> engine;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<SdlInput> devices;
  std::unique_ptr<UiPainter> ui;
  GlRenderer* renderer = nullptr;
  KeyBindings bindings;
  std::string bound_scene = "\n";  // no scene has that name: the first frame binds
  bool persistent = false;         // /store is IndexedDB's (else a fresh one in memory)
  bool sound_on = false;
  bool fixed_step = false;                 // ?step=fixed: 1/60 s a frame, as `run` steps
  std::unique_ptr<TimelinePlayer> player;  // ?timeline=NAME
  long frames_left = -1;                   // ?frames=N: the page stops stepping after N
  double last_ms = 0;
  double dpr = 0;
  int frames_since_density = 0;
  Costs costs;
  // The store's write that IndexedDB has last been given, and whether a write-out is under way.
  std::uint64_t synced_writes = 0;
  bool syncing = false, sync_again = false;
  std::string reply;  // what the last exported call returned (kept until the next)
  std::string opening_warnings;
};

Page* page = nullptr;

// Dots per inch of the layout: a CSS pixel is 1/160 inch on a phone or a tablet (touch first)
// and 1/96 inch on a desktop's screen; the device pixel ratio gives the canvas's pixels per CSS
// pixel.
float page_dpi(double dpr) {
  const bool coarse = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; });
  return static_cast<float>((coarse ? 160.0 : 96.0) * dpr);
}

std::uint64_t store_writes() {
  return page->engine->store().writes();
}

// Writes /store out to IndexedDB; one write at a time, another after it when the file changed
// while it ran.
void sync_store() {
  if (!page->persistent) return;
  if (page->syncing) {
    page->sync_again = true;
    return;
  }
  page->syncing = true;
  page->synced_writes = store_writes();
  EM_ASM({ Module.gwWriteStore(); });
}

void start_sound() {
  if (page->sound_on) return;
  page->sound_on = true;
  page->engine->set_audio(make_openal_mixer());
}

void frame() {
  Engine& engine = *page->engine;
  if (const std::string& now_in = engine.active_scene_name(); now_in != page->bound_scene) {
    page->devices->set_key_remaps(page->bindings.of(now_in), engine.input());
    page->bound_scene = now_in;
    EM_ASM({ Module.gwScene(UTF8ToString($0)); }, now_in.c_str());
  }
  page->devices->start_frame_events(engine.input());
  // A change of zoom or of screen changes the density (a zoom also resizes the page; a screen
  // of another density may not, so it is looked at once a second as well). The canvas's size
  // follows SDL's resize.
  bool density_may_change = ++page->frames_since_density >= 60;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) density_may_change = true;
    // Browsers let sound start only after the player has touched the page. A fixed-step run
    // (a measurement) stays silent.
    if ((e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) &&
        !page->fixed_step)
      start_sound();
    page->devices->handle(e, engine.input());
  }
  if (density_may_change) {
    page->frames_since_density = 0;
    if (const double dpr = emscripten_get_device_pixel_ratio(); dpr != page->dpr) {
      page->dpr = dpr;
      engine.input().set_screen_dpi(page_dpi(dpr));
      page->devices->refresh_screen(engine.input());
    }
  }
  const double now = emscripten_get_now();
  double dt = page->fixed_step ? 1.0 / 60.0 : (now - page->last_ms) / 1000.0;
  if (dt > 0.25) dt = 0.25;  // a tab that was in the background comes back with one short step
  page->last_ms = now;

  const double t0 = emscripten_get_now();
  engine.frame(dt);
  const double frame_ms = emscripten_get_now() - t0;
  const RenderTimings& t = page->renderer->timings();
  ++page->costs.frames;
  page->costs.game_ms += frame_ms - t.scene_ms - t.ui_ms;
  page->costs.late_game.add(page->costs.frames, frame_ms - t.scene_ms - t.ui_ms);
  page->costs.scene_ms += t.scene_ms;
  page->costs.ui_ms += t.ui_ms;
  page->devices->apply_cursor(engine.services().cursor());
  if (page->player && !page->player->failed().empty()) {
    log().error(page->player->failed());
    page->frames_left = 1;
  }
  if (page->frames_left > 0 && --page->frames_left == 0) {
    emscripten_cancel_main_loop();
    engine.store().flush();
    EM_ASM({ Module.gwDone = true; });
  }

  if (page->persistent && store_writes() != page->synced_writes) sync_store();
}

// Opens the game on the canvas. `store_failed`: IndexedDB could not be read, so /store is a
// fresh folder in memory and whatever IndexedDB holds is left as it is.
void start(bool store_failed, const std::string& scene, bool fixed_step,
           const std::string& timeline, long frames) {
  log().set_sink([](LogLevel level, std::string_view line) {
    // What goes wrong while the store opens (a damaged file is moved aside) is told on the page.
    if (level == LogLevel::Warning && page && !page->engine) page->opening_warnings.append(line);
    const int flags = level == LogLevel::Error     ? EM_LOG_CONSOLE | EM_LOG_ERROR
                      : level == LogLevel::Warning ? EM_LOG_CONSOLE | EM_LOG_WARN
                                                   : EM_LOG_CONSOLE;
    emscripten_log(flags, "%.*s", static_cast<int>(line.size()), line.data());
  });
  page = new Page;
  page->persistent = !store_failed;
  page->fixed_step = fixed_step;
  if (store_failed)
    notice(
        "The saved game could not be opened in this browser; this game starts afresh and "
        "will not be kept.");

  GameOptions options;
  options.store_dir = kStoreDir;
  try {
    page->engine = make_game_engine(options);
  } catch (const std::exception& e) {
    // The store folder is there but unusable: play from a store in memory, leave the files alone.
    notice(std::string("The saved game could not be opened (") + e.what() +
           "); this game starts afresh and will not be kept.");
    page->persistent = false;
    options.memory_store = true;
    page->engine = make_game_engine(options);
  }
  if (!page->opening_warnings.empty()) notice(page->opening_warnings);
  Engine& engine = *page->engine;
  engine.load_scene_now(scene);
  // A timeline from the packed assets plays as in `run --timeline`, 1/60 s a frame.
  if (!timeline.empty()) {
    Timeline t = Timeline::load(asset_dir() / "timelines" / timeline);
    t.check_names();
    page->player = std::make_unique<TimelinePlayer>(std::move(t));
    page->player->install(engine);
    page->fixed_step = true;
  }
  page->frames_left = frames > 0 ? frames : -1;
  page->synced_writes = store_writes();

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int css_w = EM_ASM_INT({ return window.innerWidth; });
  int css_h = EM_ASM_INT({ return window.innerHeight; });
  page->window =
      SDL_CreateWindow("Groundwork", 0, 0, css_w, css_h,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!page->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  page->context = SDL_GL_CreateContext(page->window);
  if (!page->context) throw std::runtime_error(std::string("WebGL 2: ") + SDL_GetError());
  SDL_GL_MakeCurrent(page->window, page->context);

  page->devices = std::make_unique<SdlInput>(page->window);
  page->devices->release_on_focus_loss = true;
  page->dpr = emscripten_get_device_pixel_ratio();
  engine.input().set_screen_dpi(page_dpi(page->dpr));
  page->devices->refresh_screen(engine.input());
  page->ui = std::make_unique<UiPainter>(page->window, page->context);
  auto renderer = std::make_unique<GlRenderer>(page->window, *page->ui);
  page->renderer = renderer.get();
  engine.set_renderer(std::move(renderer));
  engine.services().set_url_opener([](const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  });
  page->bindings = load_bindings(kStoreDir);
  page->last_ms = emscripten_get_now();
  EM_ASM({
    if (Module.gwStarted) Module.gwStarted();
  });
  emscripten_set_main_loop(frame, 0, false);
}

}  // namespace
}  // namespace gw

using gw::page;

extern "C" {

// Called by the page once IndexedDB has been read into /store (failed: it could not be).
EMSCRIPTEN_KEEPALIVE void gw_web_start(int failed, const char* scene, int fixed_step,
                                       const char* timeline, int frames) {
  try {
    gw::start(failed != 0, scene && *scene ? scene : "giris", fixed_step != 0,
              timeline ? timeline : "", frames);
  } catch (const std::exception& e) {
    gw::notice(std::string("The game could not start: ") + e.what());
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "groundwork: %s", e.what());
  }
}

EMSCRIPTEN_KEEPALIVE void gw_web_synced(int failed) {
  page->syncing = false;
  // A write that failed is tried again with the next change (the files stay in memory).
  if (failed) return;
  if (page->sync_again || gw::store_writes() != page->synced_writes) {
    page->sync_again = false;
    gw::sync_store();
  }
}

// The page was hidden (another tab, the phone locked) or shown again: the game pauses as an
// app does, which flushes the store; the store then goes to IndexedDB at once.
EMSCRIPTEN_KEEPALIVE void gw_web_visibility(int hidden) {
  if (!page || !page->engine) return;
  gw::Engine& engine = *page->engine;
  if (hidden && !engine.application_paused()) engine.application_pause(true);
  if (!hidden && engine.application_paused()) engine.application_pause(false);
  if (hidden) {
    engine.store().flush();
    gw::sync_store();
  }
}

// The device's acceleration including gravity in m/s^2, along the screen's axes (x right, y up,
// z out of the screen), as the motion sensor reports it.
EMSCRIPTEN_KEEPALIVE void gw_web_motion(double x, double y, double z) {
  if (!page || !page->engine) return;
  constexpr double kG = 9.80665;
  page->engine->input().set_acceleration(gw::Vec3(
      static_cast<float>(-x / kG), static_cast<float>(-y / kG), static_cast<float>(-z / kG)));
}

// What the game reads as the accelerometer, in g: [x, y, z].
EMSCRIPTEN_KEEPALIVE const char* gw_web_acceleration() {
  const gw::Vec3 a = page->engine->input().acceleration();
  char line[96];
  std::snprintf(line, sizeof line, "[%.4f,%.4f,%.4f]", static_cast<double>(a.x),
                static_cast<double>(a.y), static_cast<double>(a.z));
  page->reply = line;
  return page->reply.c_str();
}

// The dump of `groundwork run --dump`: `paths` is a JSON list of paths; the reply is one JSON
// object (or {"error": reason}).
EMSCRIPTEN_KEEPALIVE const char* gw_web_dump(const char* paths) {
  nlohmann::json out = nlohmann::json::object();
  try {
    for (const auto& p : nlohmann::json::parse(paths))
      out[p.get<std::string>()] = gw::dump_path(*page->engine, p.get<std::string>());
  } catch (const std::exception& e) {
    out = nlohmann::json{{"error", e.what()}};
  }
  page->reply = out.dump();
  return page->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* gw_web_scene() {
  return page && page->engine ? page->engine->active_scene_name().c_str() : "";
}

// What the frames cost since the last reset, per frame: the game's logic (the engine's frame
// less its drawing), the 3D pass and the widgets, in milliseconds; and the median of the logic's
// cost over the frames after the warm-up (0 before there are any).
EMSCRIPTEN_KEEPALIVE const char* gw_web_costs(int reset) {
  gw::Costs& c = page->costs;
  const double n = c.frames > 0 ? static_cast<double>(c.frames) : 1.0;
  char line[240];
  std::snprintf(line, sizeof line,
                "{\"frames\":%ld,\"game_ms\":%.4f,\"scene_ms\":%.4f,\"ui_ms\":%.4f,"
                "\"late_median_game_ms\":%.4f}",
                c.frames, c.game_ms / n, c.scene_ms / n, c.ui_ms / n, c.late_game.median());
  page->reply = line;
  if (reset) c.reset();
  return page->reply.c_str();
}

// The store's entries as one JSON object, key to value.
EMSCRIPTEN_KEEPALIVE const char* gw_web_store_entries() {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : page->engine->store().entries()) out[key] = value;
  page->reply = out.dump();
  return page->reply.c_str();
}

// Flushes the store as the game does (1: it wrote, or nothing was pending); the next frame hands
// the file to IndexedDB.
EMSCRIPTEN_KEEPALIVE int gw_web_store_flush() {
  if (!page || !page->engine) return 0;
  page->engine->store().flush();
  return page->engine->store().last_error().empty() ? 1 : 0;
}

}  // extern "C"

int main() {
  // /store is IndexedDB's (store.js): it is read in, and then gw_web_start opens the game.
  EM_ASM({ Module.gwOpenStore(); });
  return 0;
}
