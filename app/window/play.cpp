/*
 * Runs a scene in a window, from the command line to the final report. play_main() parses the
 * options and hands them to play(), which builds the engine, loads the scene, opens the window and
 * then attaches the renderer and the sound. Each pass of its loop feeds the SDL events to the
 * engine, steps it by one frame, takes a screenshot if one is due and swaps the buffers. A
 * scripted run uses a fixed step and a real-time one the clock. Errors found here leave as
 * exceptions through fail(), so the order in which play() declares its locals is also the order of
 * clean-up, reversed.
 */
#include "app/window/play.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/bindings.h"
#include "app/game_setup.h"
#include "app/window/gl_renderer.h"
#include "app/window/late_frames.h"
#include "app/window/png.h"
#include "app/window/sdl_input.h"
#include "app/window/sound.h"
#include "app/window/ui_painter.h"
#include "engine/audio/audio.h"
#include "engine/core/compat.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/render/headless_renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/pointer.h"
#include "game/shell/controls_legend.h"

namespace gw {

namespace {

constexpr const char* kHelp =
    "groundwork play [SCENE] [options]: plays SCENE (default \"giris\") in a window, with the\n"
    "keyboard, the mouse, touch and sound.\n"
    "  --timeline FILE     input events to play; the game then steps 1/60 s a frame, as headless\n"
    "  --seconds S         quit after S seconds of game time\n"
    "  --screenshot FILE   save the last frame as a PNG (without --seconds: the timeline's end\n"
    "                      + 0.5 s, else 1 s)\n"
    "  --store DIR         the save store's folder\n"
    "  --record FILE       write the session's input as a timeline; the game then steps 1/60 s\n"
    "                      a frame, and `groundwork run SCENE --timeline FILE --frames N` (N as\n"
    "                      the file's last line says) ends in the same state\n"
    "  --dev               development build: the developer shortcut keys work (E adds money)\n"
    "  --size WxH          the window's size in pixels (default 1280x720); it can be resized\n"
    "  --fullscreen        fill the display\n"
    "  --dpi N             the screen's density for the layout (default: the display's, else "
    "160)\n";

// As a float this is slightly more than 1/60, so one second divided by it gives just under 60; the
// rounding up in play() makes that 60 frames.
constexpr float kScriptedStep = 1.0f / 60.0f;

struct PlayOptions {
  std::string scene = "giris";
  std::string timeline;
  // Negative means not given. play() then chooses a length for a screenshot run and otherwise sets
  // no time limit.
  double seconds = -1;
  std::string screenshot;
  std::string record;
  int width = 1280, height = 720;
  bool fullscreen = false;
  float dpi = 0;  // 0: the display's
  GameOptions game;
};

// Leaves by exception rather than by exit, so when the caller catches it, the destructors of
// play()'s locals have run.
[[noreturn]] void fail(const std::string& why) {
  throw std::runtime_error("play: " + why);
}

// Returns false only after printing the help, which means there is nothing to play; a bad argument
// throws instead. Arguments are handled left to right, so a repeated option keeps its last value,
// and whatever follows --help is not looked at.
bool parse_options(const std::vector<std::string>& args, PlayOptions& o) {
  bool scene_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it again as an option or a scene. The
    // value is taken as it stands, even with a leading dash: "--timeline --dev" names a file
    // called "--dev".
    auto value = [&](const char* what) -> const std::string& {
      if (i + 1 >= args.size()) fail(a + " needs " + what);
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return false;
    } else if (a == "--timeline") {
      o.timeline = value("a file");
      if (o.timeline.empty()) fail("the timeline file's path is empty");
    } else if (a == "--seconds") {
      const std::string& v = value("seconds");
      double d = 0;
      auto [p, ec] = real_from_chars(v.data(), v.data() + v.size(), d);
      // The whole text has to be a number, so "5s" is refused because p stops at the "s". The
      // isfinite test is needed for NaN, which would slip through both range comparisons.
      if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < 0 || d > 86400)
        fail("--seconds: expected seconds (0 to 86400), got \"" + v + "\"");
      o.seconds = d;
    } else if (a == "--screenshot") {
      o.screenshot = value("a file name (.png)");
    } else if (a == "--record") {
      o.record = value("a file");
      if (o.record.empty()) fail("the record file's path is empty");
    } else if (a == "--store") {
      o.game.store_dir = value("a folder");
      if (o.game.store_dir->empty()) fail("--store needs a folder");
    } else if (a == "--dev") {
      o.game.dev = true;
    } else if (a == "--size") {
      const std::string& v = value("WxH");
      if (!parse_screen_size(v, o.width, o.height))
        fail("--size: expected WIDTHxHEIGHT (16 to 16384 each), got \"" + v + "\"");
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--dpi") {
      const std::string& v = value("dots per inch");
      if (!parse_screen_dpi(v, o.dpi))
        fail("--dpi: expected dots per inch (20 to 2000), got \"" + v + "\"");
    } else if (!a.empty() && a[0] == '-') {
      fail("unknown option \"" + a + "\" (see groundwork play --help)");
    } else if (!scene_given) {
      o.scene = a;
      scene_given = true;
    } else {
      fail("unexpected argument \"" + a + "\"");
    }
  }
  return true;
}

// CPU time of the calling thread alone: time spent asleep or waiting does not count, nor does work
// on other threads. Only the difference between two calls is of use.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The SDL window and its OpenGL context, closed in the right order whatever happens.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Also runs when open_window() threw halfway, hence the null checks. The context goes before the
  // window it was made for, and SDL itself last.
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Stores each handle in w as soon as it exists, so that a later failure here still gets it
// released by w's destructor. The caller must therefore own w before calling.
void open_window(Window& w, const PlayOptions& o) {
  const std::string& scene = o.scene;
  // SDL's stand-in drivers draw nowhere: with no display there is nothing to play in.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen"))
    fail(std::string("no display to open a window on (SDL_VIDEODRIVER=") + driver +
         "); use groundwork run for headless play");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    fail(std::string("no display to open a window on (") + SDL_GetError() +
         "); use groundwork run for headless play");
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!chosen || std::string_view(chosen) == "dummy" || std::string_view(chosen) == "offscreen")
    fail(std::string("no display to open a window on (SDL chose the ") + (chosen ? chosen : "no") +
         " video driver); use groundwork run for headless play");
  // These attributes apply to windows and contexts created afterwards, so they have to come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const std::string title = "Groundwork - " + scene;
  w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              o.width, o.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                  (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!w.window) fail(std::string("cannot open a window: ") + SDL_GetError());
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w.window, w.context);
  // Needs the context to be current. The version comes as ten times the major number plus the
  // minor one: 33 is 3.3, and 46 would print as "4.6".
  if (epoxy_gl_version() < 33)
    fail("no OpenGL 3.3 core context (the driver offers " +
         std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
         ")");
}

// Has to be called before the buffers are swapped, because the back buffer's contents are
// undefined after that. The size is asked for in pixels, which on a high-density display can be
// larger than the window's size.
void save_screenshot(SDL_Window* window, const std::string& path) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  // Reads from the window itself, whichever framebuffer the last draw left bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // By default OpenGL pads each row to a multiple of 4 bytes. A width of 1366 makes rows of 4098
  // bytes that would be written as 4100, past the end of the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows start at the bottom; a PNG's at the top.
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  std::vector<std::uint8_t> flipped(pixels.size());
  // With h = 720, row 0 of the picture is copied from row 719 of what was read.
  for (int y = 0; y < h; ++y)
    std::copy_n(&pixels[static_cast<std::size_t>(h - 1 - y) * row], row,
                &flipped[static_cast<std::size_t>(y) * row]);
  std::string error;
  if (!write_png_rgb(path, flipped.data(), w, h, error)) fail("--screenshot: " + error);
  log().info("play: screenshot " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
}

// Sums of what the frames cost, for the line printed at the end, and the late frames' logic.
struct FrameCosts {
  long frames = 0;
  // All are sums over the run. cpu_ms covers the engine's frame only, not the swap, while wall_ms
  // is set once after the loop and includes everything in it.
  double wall_ms = 0, game_ms = 0, scene_ms = 0, ui_ms = 0, present_ms = 0, cpu_ms = 0;
  std::size_t draws = 0;
  LateFrames late_game;

  // Counts the frame before passing its number on, because LateFrames numbers the first frame 1.
  // It must be called once per frame, as the averages divide by this count.
  void add_game(double ms) {
    ++frames;
    game_ms += ms;
    late_game.add(frames, ms);
  }
  double legend_ms = 0;  // the controls legend's updates (its text is drawn with the widgets)

  void report() const {
    // Without frames the averages below would divide by zero.
    if (frames == 0) return;
    const double n = static_cast<double>(frames);
    char line[400];
    std::snprintf(
        line, sizeof line,
        "play: %ld frames, %.1f fps; per frame: game %.3f ms, 3D pass %.2f ms, widgets %.2f ms,"
        " present %.2f ms; main thread CPU %.2f ms; %.0f draws",
        frames, wall_ms > 0 ? n * 1000.0 / wall_ms : 0.0, game_ms / n, scene_ms / n, ui_ms / n,
        present_ms / n, cpu_ms / n, static_cast<double>(draws) / n);
    log().info(line);
    std::snprintf(line, sizeof line, "play: controls legend %.4f ms per frame", legend_ms / n);
    log().info(line);
    // A run of 600 frames or fewer keeps no late frames and prints no median. One of 1000 frames
    // keeps 400 and reports frames 601-1000.
    if (late_game.size() > 0) {
      std::snprintf(line, sizeof line, "play: game median %.4f ms over frames %ld-%ld",
                    late_game.median(), LateFrames::kWarmUpFrames + 1,
                    LateFrames::kWarmUpFrames + static_cast<long>(late_game.size()));
      log().info(line);
    }
  }
};

// Sets everything up in an order that lets bad input fail early: the timeline and the scene are
// loaded before a window appears. Returns 0 when the run ends normally and throws otherwise.
int play(const PlayOptions& o) {
  log().set_sink([](LogLevel, std::string_view line) { std::cout << line << '\n' << std::flush; });
  // Decides more than the step: a scripted run also does without vertical sync, the player's key
  // bindings and resizing at the game's request. Recording alone does not make a run scripted.
  const bool scripted = !o.timeline.empty() || !o.screenshot.empty();

  std::unique_ptr<Engine> engine = make_game_engine(o.game);
  install_pointer_input(*engine);
  std::unique_ptr<TimelinePlayer> player;
  if (!o.timeline.empty()) {
    try {
      Timeline t = Timeline::load(o.timeline);
      t.check_names();
      player = std::make_unique<TimelinePlayer>(std::move(t));
    } catch (const TimelineError& e) {
      fail(e.what());
    }
  }
  // With a screenshot and a timeline that ends at 2 s this becomes 2.5 s, which is 150 frames. The
  // small 1e-6 taken off below keeps a quotient a hair above a whole number from adding a frame,
  // and zero seconds still gives one frame.
  double seconds = o.seconds;
  if (seconds < 0 && !o.screenshot.empty())
    seconds = player ? player->timeline().end_time() + 0.5 : 1.0;
  // A scripted run counts its frames, as `run` does; a real-time one watches the game clock.
  // Either draws at least one frame.
  const long frames =
      scripted && seconds >= 0
          ? std::max(1L, static_cast<long>(std::ceil(seconds / kScriptedStep - 1e-6)))
          : -1;

  // The scene first: a bad name or file is refused before a window opens.
  try {
    engine->load_scene_now(o.scene);
  } catch (const std::exception& e) {
    fail(e.what());
  }

  // Declared after the engine and so destroyed before it, although the engine owns the renderer
  // that draws with this context. That is why Teardown below has to take the renderer out first.
  Window w;
  open_window(w, o);
  // A scripted run does not wait for the display's refresh and goes as fast as it can draw.
  SDL_GL_SetSwapInterval(scripted ? 0 : 1);
  SdlInput devices(w.window);
  devices.release_on_focus_loss = !scripted;
  devices.refresh_screen(engine->input());
  // The density: --dpi, else the display's where SDL knows it, else 160.
  float dpi = o.dpi;
  if (dpi <= 0) {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(w.window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) dpi = ddpi;
  }
  engine->input().set_screen_dpi(dpi);
  // The renderer keeps a reference to this painter, so it must live longer than the renderer;
  // Teardown, declared later, is destroyed earlier and sees to that.
  UiPainter ui(w.window, w.context);
  auto owned_renderer = std::make_unique<GlRenderer>(w.window, ui);
  // Taken before ownership moves to the engine, because the loop reads timings() through it. It
  // stays valid only while the engine keeps this renderer.
  GlRenderer& renderer = *owned_renderer;
  engine->set_renderer(std::move(owned_renderer));
  engine->set_audio(make_openal_mixer());
  engine->services().set_url_opener([](const std::string& url) { open_with_default_handler(url); });
  // The GL renderer and the sound device go before the context and the window do.
  struct Teardown {
    Engine& e;
    ~Teardown() {
      e.set_renderer(make_headless_renderer());
      e.set_audio(make_silent_mixer());
    }
  } teardown{*engine};

  // The player's key bindings; a scripted run keeps the scenes' own keys, as a timeline does.
  const KeyBindings bindings = scripted || o.game.memory_store
                                   ? KeyBindings{}
                                   : load_bindings(default_store_dir(o.game.store_dir));
  std::string bound_scene = "\n";  // no scene has that name: the first frame binds

  if (player) player->install(*engine);
  // The recorder writes what the devices and the timeline report; its file is tried now so that
  // a path that cannot be written is refused before the session.
  std::unique_ptr<TimelineRecorder> recorder;
  if (!o.record.empty()) {
    // Opening to append creates a missing file but leaves an existing one's contents alone; they
    // are replaced only when the session is over.
    if (!std::ofstream(o.record, std::ios::binary | std::ios::app))
      fail("--record: cannot write \"" + escape_control(o.record) + "\"");
    recorder = std::make_unique<TimelineRecorder>();
    recorder->install(*engine);
  }
  log().info("play: " + o.scene + (scripted ? " (scripted, 1/60 s a frame)" : ""));

  Resolution applied = engine->services().resolution();
  FrameCosts costs;
  // The legend's counter is a running total, so its value before the loop is subtracted at the
  // end.
  const double legend_ms_before = ControlsLegend::update_ms();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto started = last;
  bool quit = false;
  for (long f = 0; !quit && (frames < 0 || f < frames); ++f) {
    SDL_Event e;
    // Looks at the scene's name each frame, since the game can change scene while it runs. Done
    // before the events are read, so this frame's keys already go through the new scene's
    // bindings.
    if (const std::string& now_in = engine->active_scene_name(); now_in != bound_scene) {
      devices.set_key_remaps(bindings.of(now_in), engine->input());
      bound_scene = now_in;
    }
    devices.start_frame_events(engine->input());
    while (SDL_PollEvent(&e)) {
      // The frame under way still runs to its end, so that closing the window also yields the
      // screenshot and counts in the costs.
      if (e.type == SDL_QUIT) quit = true;
      // Out of focus: save now, the app may not come back.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        engine->store().flush();
      // Going to the background and coming back reach the components (the store flushes).
      if (e.type == SDL_APP_WILLENTERBACKGROUND ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED))
        if (!engine->application_paused()) engine->application_pause(true);
      // The pause state is checked first here and above, so two events for one change, such as a
      // minimise along with a move to the background, pause or resume the engine once.
      if (e.type == SDL_APP_DIDENTERFOREGROUND ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED))
        if (engine->application_paused()) engine->application_pause(false);
      devices.handle(e, engine->input());
    }
    // A minimised window shows nothing: a real-time run idles between its frames instead of
    // spinning through them.
    if (!scripted && (SDL_GetWindowFlags(w.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
      SDL_WaitEventTimeout(nullptr, 50);
    // Read after the idle wait, so that the time spent waiting is part of the next step. The wait
    // takes no event out of the queue, because it is given no place to put one.
    const auto now = Clock::now();
    // A recorded session steps as `run` does, so that its replay takes the same steps.
    const double dt = recorder   ? 1.0 / 60.0
                      : scripted ? kScriptedStep
                                 : std::chrono::duration<float>(now - last).count();
    last = now;

    const double cpu0 = thread_cpu_ms();
    const auto t0 = Clock::now();
    engine->frame(dt);
    const double frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double cpu1 = thread_cpu_ms();

    // With 60 frames the last has f = 59. Without a frame count the game's unscaled time decides,
    // if a limit was given; a timeline alone has neither, and runs until a quit or a failure of
    // the player.
    const bool time_up = frames >= 0
                             ? f + 1 >= frames
                             : seconds >= 0 && engine->time().unscaled_time >= seconds - 1e-9;
    const bool last_frame = quit || time_up || engine->services().quit_requested() ||
                            (player && !player->failed().empty());
    // Comes before the swap, while the back buffer still holds this frame.
    if (last_frame && !o.screenshot.empty()) save_screenshot(w.window, o.screenshot);
    const auto t1 = Clock::now();
    SDL_GL_SwapWindow(w.window);
    if (scripted) glFinish();  // a scripted run measures the whole frame
    // In a real-time run this can include the wait for the display's refresh; in a scripted one it
    // includes the wait for the graphics card to finish.
    const double present_ms = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();

    const RenderTimings& t = renderer.timings();
    // The engine's frame includes the drawing, so the renderer's own two figures are taken off to
    // leave the game logic: 5 ms with 2 ms of scene and 1 ms of widgets counts as 2 ms.
    costs.add_game(frame_ms - t.scene_ms - t.ui_ms);
    costs.scene_ms += t.scene_ms;
    costs.ui_ms += t.ui_ms;
    costs.present_ms += present_ms;
    costs.cpu_ms += cpu1 - cpu0;
    costs.draws += t.draws;
    if (last_frame) break;
    devices.apply_cursor(engine->services().cursor());

    // A resolution the game asks for resizes the window (not during a scripted run).
    const Resolution& wanted = engine->services().resolution();
    // Compares with the last size the game asked for, not with the window's present one, so a
    // window the player has resized by hand is left alone until the game asks for something new.
    if (!scripted && (wanted.width != applied.width || wanted.height != applied.height) &&
        wanted.width > 0 && wanted.height > 0) {
      SDL_SetWindowSize(w.window, wanted.width, wanted.height);
      applied = wanted;
      devices.refresh_screen(engine->input());
    }
  }
  costs.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  costs.legend_ms = ControlsLegend::update_ms() - legend_ms_before;
  engine->store().flush();
  // Looked at after the flush, so that it covers the last writes too. A failure here ends the run
  // before the report and the recording.
  if (const std::string& error = engine->store().last_error(); !error.empty())
    fail("save store " + engine->store().describe() + ": could not write the changes: " + error);
  costs.report();
  if (recorder) {
    std::ofstream out(o.record, std::ios::binary | std::ios::trunc);
    // The closing line starts with "#" and gives the frame count, known only now, that a headless
    // replay needs to end in the same state.
    out << recorder->text() << "# " << costs.frames << " frames of \"" << o.scene
        << "\": groundwork run " << o.scene << " --timeline FILE --frames " << costs.frames << '\n';
    if (!out) fail("--record: cannot write \"" + escape_control(o.record) + "\"");
    log().info("play: recorded " + std::to_string(costs.frames) + " frames to " + o.record);
  }
  // Raised last, so that a run whose timeline failed still prints its costs and writes its
  // recording.
  if (player && !player->failed().empty()) fail(player->failed());
  return 0;
}

}  // namespace

// Returns 0 both after the help and after a normal run; failures reach the caller as exceptions.
int play_main(const std::vector<std::string>& args) {
  PlayOptions o;
  if (!parse_options(args, o)) return 0;
  return play(o);
}

}  // namespace gw
