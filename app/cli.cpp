/*
 * Dispatches the command line and carries out the headless run. run_cli picks the command from the
 * first word and is the single place where a thrown Failure or other exception becomes a line on
 * stderr and exit code 1. run_command reads its options, builds the engine, loads the scene, steps
 * frames with a fixed time, then flushes the store and prints the log, the dump and the report in
 * that order. Its local objects depend on each other, so the order in which they are declared, and
 * so destroyed, matters.
 */
#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <span>

#include "app/game_setup.h"
#include "app/report.h"
#include "app/store_command.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav_file.h"
#include "engine/core/compat.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/timeline.h"
#include "engine/serial/scene_file.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"

namespace gw {

namespace {

// Stays null until set_play_command is called; run_cli checks it before calling, so a build
// without a window player gives a plain message.
PlayCommand g_play = nullptr;

constexpr const char* kUsage =
    "usage: groundwork run SCENE [--timeline FILE] [--seconds S | --frames N] [--fps F]\n"
    "                        [--store DIR] [--seed N] [--dev] [--report] [--size WxH] [--dpi N]\n"
    "                        [--dump PATH...] [--audio-out FILE.wav]\n"
    "       groundwork play [SCENE] [--timeline FILE] [--seconds S] [--screenshot FILE.png]\n"
    "                        [--store DIR] [--dev] [--size WxH] [--fullscreen] [--dpi N]\n"
    "       groundwork store [--store DIR] dump | get KEY | set KEY VALUE | reset\n"
    "       groundwork scenes\n";

constexpr const char* kRunHelp =
    "groundwork run SCENE [options]: plays SCENE headless with a fixed frame time and prints the\n"
    "log, then the dumped state as one JSON object.\n"
    "  --timeline FILE   input events to play (see assets/timelines)\n"
    "  --seconds S       game seconds to run (default: the timeline's end + 0.5, else 1)\n"
    "  --frames N        frames to run instead of --seconds\n"
    "  --fps F           frames per second (default 60)\n"
    "  --store DIR       the save store's folder (default $GROUNDWORK_HOME, else\n"
    "                    $XDG_DATA_HOME/groundwork, else ~/.local/share/groundwork)\n"
    "  --seed N          the random generator's seed\n"
    "  --dev             development build: the developer shortcut keys work (E adds money)\n"
    "  --report          after the run, a short report of the level played (loads delivered,\n"
    "                    analytics events, stored keys changed); exit 0 only if it was won\n"
    "  --size WxH        the screen the on-screen controls are laid out for (default 1280x720)\n"
    "  --dpi N           that screen's density in dots per inch (default 160)\n"
    "  --dump PATH...    nodes (\"Site/Crane\") and components (\"Site/Crane#Type\", \"#Type\") "
    "to\n"
    "                    print at the end\n"
    "  --audio-out FILE  also mix what the scene's sounds play, as the window would, and write\n"
    "                    it to FILE (WAV, mono, 16-bit, 22050 Hz)\n";

// Thrown for a problem the user should read as one line. It does not derive from std::exception,
// so run_cli catches it separately, and handlers for std::exception inside run_command let it
// pass.
struct Failure {
  std::string message;
};

// Keys added, removed or given another value between two sorted listings of the store.
std::size_t count_changed_keys(const std::vector<std::pair<std::string, int32_t>>& before,
                               const std::vector<std::pair<std::string, int32_t>>& after) {
  std::size_t changed = 0, i = 0, j = 0;
  // Walks both listings in step, which works only because both are sorted by key. The smaller key
  // is missing from the other side and counts once; equal keys count only if their values differ.
  // From a=1, b=2 to b=3, c=4 gives 3: a removed, b changed, c added.
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && before[i].first < after[j].first)) {
      ++changed;
      ++i;
    } else if (i == before.size() || after[j].first < before[i].first) {
      ++changed;
      ++j;
    } else {
      if (before[i].second != after[j].second) ++changed;
      ++i;
      ++j;
    }
  }
  return changed;
}

bool parse_number(const std::string& s, double& out) {
  auto [p, ec] = real_from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be used up, so "5s" fails, and infinity or NaN is refused even where the
  // conversion accepts it.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Decimal digits only: "1.5", "1e3", "+2" and " 7" are not whole numbers.
template <class T>
bool parse_whole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A word from the command line, quoted for a message.
std::string quoted(const std::string& word) {
  return "\"" + escape_control(word) + "\"";
}

// "--store=DIR" is the same as "--store DIR".
std::vector<std::string> split_store_option(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const auto& a : args) {
    if (a.rfind("--store=", 0) == 0) {
      out.push_back("--store");
      // The 8 is the length of "--store=". An empty folder gives an empty second word, which
      // run_command refuses when it reads the option.
      out.push_back(a.substr(8));
    } else {
      out.push_back(a);
    }
  }
  return out;
}

int run_command(const std::vector<std::string>& given) {
  const std::vector<std::string> args = split_store_option(given);
  std::string scene;
  std::optional<std::string> timeline_path;
  // A negative value means the option was not given. The ranges accepted below start at 0, so a
  // given value can't be mistaken for it.
  double seconds = -1, fps = 60;
  long long frames = -1;
  GameOptions options;
  std::vector<std::string> dumps;
  bool report_wanted = false;
  std::optional<std::string> audio_path;
  int width = 1280, height = 720;
  float dpi = kUiDefaultDpi;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves i onto it, so the main loop does not read it again
    // as an option or scene. The name a still refers to the option itself, which the messages rely
    // on.
    auto value = [&](const char* what) -> const std::string& {
      if (i + 1 >= args.size()) throw Failure{std::string("run: ") + a + " needs " + what};
      return args[++i];
    };
    auto number = [&](const char* what, double lo, double hi) {
      const std::string& v = value(what);
      double d = 0;
      if (!parse_number(v, d) || d < lo || d > hi)
        throw Failure{"run: " + a + ": expected " + what + ", got " + quoted(v)};
      return d;
    };
    // T comes from both hi and out, so the limit must have the exact type of the variable: long
    // long for frames, the seed's own type for the seed.
    auto whole = [&]<class T>(const char* what, T hi, T& out) {
      const std::string& v = value(what);
      const bool read = parse_whole(v, out);
      bool negative = false;
      // Only signed types can hold a minus sign; for the unsigned seed, from_chars already fails
      // on "-1".
      if constexpr (std::is_signed_v<T>) negative = out < 0;
      if (!read || negative || out > hi)
        throw Failure{"run: " + a + ": expected " + what + ", got " + quoted(v)};
    };
    if (a == "--help" || a == "-h") {
      std::cout << kRunHelp;
      return 0;
    } else if (a == "--timeline") {
      timeline_path = value("a file");
    } else if (a == "--seconds") {
      seconds = number("seconds (0 to 86400)", 0, 86400);
    } else if (a == "--frames") {
      whole("a whole frame count (0 to 10000000)", 10000000LL, frames);
    } else if (a == "--fps") {
      fps = number("frames per second (1 to 1000)", 1, 1000);
    } else if (a == "--store") {
      options.store_dir = value("a folder");
      if (options.store_dir->empty()) throw Failure{"run: --store needs a folder"};
    } else if (a == "--seed") {
      whole("a whole seed (0 to 2^64 - 1)", UINT64_MAX, options.seed);
    } else if (a == "--dev") {
      options.dev = true;
    } else if (a == "--report") {
      report_wanted = true;
    } else if (a == "--size") {
      const std::string& v = value("WxH");
      if (!parse_screen_size(v, width, height))
        throw Failure{"run: --size: expected WIDTHxHEIGHT (16 to 16384 each), got " + quoted(v)};
    } else if (a == "--dpi") {
      const std::string& v = value("dots per inch");
      if (!parse_screen_dpi(v, dpi))
        throw Failure{"run: --dpi: expected dots per inch (20 to 2000), got " + quoted(v)};
    } else if (a == "--audio-out") {
      audio_path = value("a file");
      if (audio_path->empty()) throw Failure{"run: --audio-out needs a file"};
    } else if (a == "--dump") {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) dumps.push_back(args[++i]);
      // The loop above takes words until one starts with "--", so a SCENE written straight after
      // the paths would be taken as one more path. It has to come before --dump or after a later
      // option.
      if (dumps.empty()) throw Failure{"run: --dump needs at least one PATH"};
    } else if (!a.empty() && a[0] == '-') {
      throw Failure{"run: unknown option " + quoted(a) + " (see groundwork run --help)"};
    } else if (scene.empty()) {
      scene = a;
    } else {
      throw Failure{"run: unexpected argument " + quoted(a)};
    }
  }
  if (scene.empty()) throw Failure{"run: name a scene (groundwork scenes lists them)"};
  // Both variables are still negative unless their option was given, so this fires only when both
  // were, even if one of them is 0.
  if (seconds >= 0 && frames >= 0)
    throw Failure{"run: --seconds and --frames both say how long to run; give one of them"};

  // Repeated identical lines are printed once with their count.
  LogFolder folder(std::cout);
  int errors_logged = 0;
  // The sink refers to two locals of this function, so it must be removed before they go out of
  // scope; the guard below does that on each way out, exceptions included.
  log().set_sink([&folder, &errors_logged](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++errors_logged;
    folder.line(line);
  });
  // Declared before the engine, so it is destroyed after it: what the engine logs while shutting
  // down still reaches the folder. Its destructor first detaches the sink, then prints the held
  // line, so a run that ends in a throw keeps its last log line.
  struct SinkReset {
    LogFolder& f;
    ~SinkReset() {
      log().set_sink(nullptr);
      f.finish();
    }
  } sink_reset{folder};
  // Declared before the engine because attach gives the engine a hook that points at this object;
  // the engine is destroyed first.
  PlayReport report;

  std::unique_ptr<Engine> engine;
  try {
    engine = make_game_engine(options);
  } catch (const std::exception& e) {
    throw Failure{e.what()};
  }
  // The mix is made only when it is asked for: a plain headless run does not pay for it.
  std::unique_ptr<WavFile> wav;
  if (audio_path) {
    try {
      wav = std::make_unique<WavFile>(*audio_path);
    } catch (const std::exception& e) {
      throw Failure{std::string("run: --audio-out: ") + e.what()};
    }
    engine->set_audio(std::make_unique<OfflineMixer>(
        [w = wav.get()](std::span<const float> samples) { w->write(samples); }));
  }
  engine->input().set_screen_size(Vec2(static_cast<float>(width), static_cast<float>(height)));
  engine->input().set_screen_dpi(dpi);
  // Taken before the scene loads, so keys written during loading count in the closing line as
  // well.
  const auto store_before = engine->store().entries();
  std::unique_ptr<TimelinePlayer> player;
  if (timeline_path) {
    try {
      Timeline t = Timeline::load(*timeline_path);
      // Done before the scene is loaded, so a bad timeline ends the run without loading it.
      t.check_names();
      player = std::make_unique<TimelinePlayer>(std::move(t));
    } catch (const TimelineError& e) {
      throw Failure{e.what()};
    }
  }
  try {
    engine->load_scene_now(scene);
  } catch (const std::exception& e) {
    throw Failure{e.what()};
  }
  if (player) player->install(*engine);
  if (report_wanted) report.attach(*engine);

  if (frames < 0) {
    // With neither option given, a timeline that ends at 2 s runs for 2.5 s, and a run without a
    // timeline lasts 1 s.
    if (seconds < 0) seconds = player ? player->timeline().end_time() + 0.5 : 1.0;
    // Rounds up to whole frames: 1.01 s at 60 fps is 60.6, so 61 frames. Taking off 1e-9 first
    // keeps a product that floating-point rounding left a hair above a whole number from costing
    // an extra frame; 1.5 s gives exactly 90.
    frames = static_cast<long long>(std::ceil(seconds * fps - 1e-9));
  }
  const double dt = 1.0 / fps;
  long long frames_run = 0;
  for (long long f = 0; f < frames; ++f) {
    engine->frame(dt);
    ++frames_run;
    // Only leaves the loop. The failure is thrown further down, after the store has been flushed
    // and the audio file closed, so what the run wrote up to then is kept.
    if (player && !player->failed().empty()) break;
    if (engine->services().quit_requested()) break;
  }
  // The last flush: a failure here loses the run's writes, so the run fails.
  engine->store().flush();
  if (const std::string& error = engine->store().last_error(); !error.empty())
    throw Failure{"save store " + engine->store().describe() +
                  ": could not write the changes: " + error};
  if (wav && !wav->close())
    throw Failure{"run: --audio-out \"" + *audio_path + "\": could not write the file"};
  if (player && !player->failed().empty()) throw Failure{player->failed()};
  // A load that failed during the run is a failed run, though the old scene went on.
  if (!engine->load_failure().empty()) throw Failure{engine->load_failure()};

  // The folder holds back the latest line, so it must be emptied here or that line would appear
  // after the JSON. The guard's later finish prints only what was logged since.
  folder.finish();
  nlohmann::json out = nlohmann::json::object();
  for (const auto& d : dumps) {
    try {
      out[d] = dump_path(*engine, d);
    } catch (const std::exception& e) {
      throw Failure{std::string("run: --dump: ") + e.what()};
    }
  }
  if (!dumps.empty()) std::cout << out.dump(2) << '\n';
  int status = 0;
  if (report_wanted) {
    // The frame hook runs at the start of a frame, so what the last frame did has not been seen
    // yet. Without this call a win in that frame would be reported as not won.
    report.observe(*engine);
    status = report.print(*engine, std::cout) ? 0 : 1;
  }
  std::cout << std::flush;
  // The closing line goes to stderr, so that stdout stays the log, the dump and the report.
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "%lld frames, %.2f s game time, %d errors logged, %zu stored keys changed",
                frames_run, static_cast<double>(frames_run) * dt, errors_logged,
                count_changed_keys(store_before, engine->store().entries()));
  std::cerr << "run: " << escape_control(scene) << ": " << summary << '\n';
  return status;
}

int scenes_command(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << "groundwork scenes: lists the scene names on offer\n";
    return 0;
  }
  if (!args.empty()) throw Failure{"scenes: takes no arguments"};
  for (const auto& s : list_scenes(asset_dir() / "scenes")) std::cout << s << '\n';
  return 0;
}

}  // namespace

void set_play_command(PlayCommand command) {
  g_play = command;
}

int run_cli(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    // Asking for help succeeds with 0, while giving no command prints the same text but counts as
    // wrong use, with 2.
    return args.empty() ? 2 : 0;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (args[0] == "run") return run_command(rest);
    if (args[0] == "scenes") return scenes_command(rest);
    // Gets its words unsplit, because the store command reads "--store=DIR" itself. It also
    // returns its own exit codes, including 2 for wrong use.
    if (args[0] == "store") return run_store_command(rest, std::cout, std::cerr);
    if (args[0] == "play") rest = split_store_option(rest);
    if (args[0] == "play") {
      if (!g_play) throw Failure{"play: this build has no window player (build with GW_WINDOW=ON)"};
      return g_play(rest);
    }
    std::cerr << "groundwork: unknown command " << quoted(args[0]) << '\n' << kUsage;
    return 1;
  } catch (const Failure& f) {
    std::cerr << "groundwork: " << escape_control(f.message) << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "groundwork: " << escape_control(e.what()) << '\n';
    return 1;
  }
}

}  // namespace gw
