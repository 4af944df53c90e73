// Plays scenes in the window under Xvfb (Mesa, software rendering) and checks the screenshots:
// not blank, the on-screen controls drawn, and a machine moved by a mouse click on its button
// changes the picture. Skips, saying why, when the build has no window player or no X server can
// be started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "png_reader.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome run(const std::string& command) {
  Outcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) r.output.append(buffer, n);
  const int s = pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return r;
}

bool on_path(const char* program) {
  return run(std::string("command -v ") + program + " >/dev/null").status == 0;
}

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("window-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Plays `scene` with `timeline` for `seconds` and reads the screenshot into `shot`. False when
  // it failed (a failure is added) or cannot run here (`skip_` says why).
  bool play(const std::string& assets, const std::string& scene, const std::string& timeline,
            double seconds, const std::string& name, RgbImage& shot, const std::string& env = "") {
    const fs::path timeline_file = dir_ / (name + ".txt");
    std::ofstream(timeline_file) << timeline;
    const fs::path png = dir_ / (name + ".png");
    std::string prefix;
    if (on_path("xvfb-run")) {
      prefix = "xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' ";
    } else if (!std::getenv("DISPLAY")) {
      skip_ = "no X server: neither xvfb-run nor $DISPLAY (install xvfb to run this check)";
      return false;
    }
    const std::string command =
        prefix + "env LIBGL_ALWAYS_SOFTWARE=1 " + env + " GROUNDWORK_ASSETS=" + quoted(assets) +
        " " + quoted(GW_BINARY) + " play " + quoted(scene) + " --timeline " +
        quoted(timeline_file.string()) + " --seconds " + std::to_string(seconds) +
        " --screenshot " + quoted(png.string()) + " --store " + quoted((dir_ / "store").string());
    const Outcome r = run(command);
    if (r.status != 0) {
      if (r.output.find("no window player") != std::string::npos) {
        skip_ = "this build has no window player (GW_WINDOW=OFF)";
        return false;
      }
      if (r.output.find("xvfb-run: error") != std::string::npos ||
          r.output.find("cannot open a window") != std::string::npos ||
          r.output.find("Fatal server error") != std::string::npos) {
        skip_ = "no X server could be started:\n" + r.output;
        return false;
      }
      ADD_FAILURE() << command << "\nexit " << r.status << ":\n" << r.output;
      return false;
    }
    output_ = r.output;
    std::string error;
    if (!read_png_rgb(png.string(), shot, error)) {
      ADD_FAILURE() << error << "\n" << r.output;
      return false;
    }
    return true;
  }

  fs::path dir_;
  std::string skip_;
  std::string output_;  // what the last run printed
};

#define PLAY_OR_RETURN(...)                    \
  if (!play(__VA_ARGS__)) {                    \
    if (!skip_.empty()) GTEST_SKIP() << skip_; \
    return;                                    \
  }

// Pixels that differ by more than a small tolerance in some channel.
std::size_t changed_pixels(const RgbImage& a, const RgbImage& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int{a.rgb[i + c]} - int{b.rgb[i + c]}) > 24) {
        ++n;
        break;
      }
  return n;
}

// Not blank: many colours, and light and dark parts.
void expect_a_picture(const RgbImage& img) {
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  std::set<std::uint32_t> colours;
  int darkest = 255, lightest = 0;
  for (std::size_t i = 0; i < img.rgb.size(); i += 3 * 7) {
    colours.insert((std::uint32_t{img.rgb[i]} << 16) | (std::uint32_t{img.rgb[i + 1]} << 8) |
                   img.rgb[i + 2]);
    const int luma = (img.rgb[i] * 3 + img.rgb[i + 1] * 6 + img.rgb[i + 2]) / 10;
    darkest = std::min(darkest, luma);
    lightest = std::max(lightest, luma);
  }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(lightest - darkest, 120);
}

// White-ish pixels inside a rectangle (top-left origin): a label's letters, a joystick's rim.
int white_pixels(const RgbImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = img.at(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
    }
  return n;
}

// The test scene: its Drive button (x 1070..1250, y 600..680 from the top) plays the machine's
// Drive pose, 3 m to the left and 4 m forward.
TEST_F(Screenshots, AClickOnTheDriveButtonMovesTheMachineInThePicture) {
  const std::string assets = GW_WINDOW_TEST_DATA;
  RgbImage before, after;
  PLAY_OR_RETURN(assets, "window_test", "0.1 mouse at 640 300\n", 1.0, "before", before);
  PLAY_OR_RETURN(assets, "window_test", "0.1 mouse at 1160 640\n0.2 mouse down 0\n0.4 mouse up 0\n",
                 1.0, "after", after);
  expect_a_picture(before);
  expect_a_picture(after);
  // The machine left its place: a large part of the view changed.
  EXPECT_GT(changed_pixels(before, after), 1280u * 720u / 50u);
  // The controls are drawn: the button's label, the joystick's rim, the slider's handle.
  EXPECT_GT(white_pixels(before, 1100, 620, 1220, 660), 80);
  EXPECT_GT(white_pixels(before, 40, 460, 260, 680), 200);
  // The bluish button face.
  const std::uint8_t* face = before.at(1080, 610);
  EXPECT_GT(int{face[2]}, int{face[0]} + 40);
}

// The excavator: holding the Forward button with the mouse drives it ahead.
// An image whose node is turned 90 degrees about z is drawn turned: the wide bar stands upright.
TEST_F(Screenshots, AnImageIsDrawnTurnedWithItsNode) {
  RgbImage shot;
  PLAY_OR_RETURN(GW_WINDOW_TEST_DATA, "turned_widget", "0.1 mouse at 10 10\n", 0.3, "turned", shot);
  auto red = [&](int x, int y) {
    const std::uint8_t* p = shot.at(x, y);
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  EXPECT_TRUE(red(640, 360));
  EXPECT_TRUE(red(640, 360 - 150));
  EXPECT_TRUE(red(640, 360 + 150));
  EXPECT_FALSE(red(640 + 150, 360));
  EXPECT_FALSE(red(640 - 150, 360));
}

TEST_F(Screenshots, TheExcavatorDrivesForwardWhileItsButtonIsHeld) {
  const std::string assets = GW_ASSETS;
  if (!fs::exists(fs::path(assets) / "scenes" / "excavator.json"))
    GTEST_SKIP() << "no excavator scene";
  RgbImage before, after;
  PLAY_OR_RETURN(assets, "excavator", "0.1 mouse at 640 200\n", 2.2, "excavator-before", before);
  // Forward: BottomLeft [230, 240], 120 x 70, so x 170..290, y 445..515 from the top.
  PLAY_OR_RETURN(assets, "excavator", "0.1 mouse at 230 480\n0.2 mouse down 0\n2.0 mouse up 0\n",
                 2.2, "excavator-after", after);
  expect_a_picture(before);
  expect_a_picture(after);
  EXPECT_GT(changed_pixels(before, after), 1280u * 720u / 100u);
  EXPECT_GT(white_pixels(before, 175, 465, 285, 495), 40);  // "Forward"
}

// A scene that cannot be played is refused in one line before any window opens (no X server is
// offered, so an attempt to open one would say so instead), and the exit status says it failed.
TEST_F(Screenshots, ASceneThatDoesNotLoadIsRefusedInOneLineBeforeAWindowOpens) {
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "unknown_type.json")
      << R"({"nodes": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]})";
  std::ofstream(dir_ / "scenes" / "cut_short.json") << R"({"nodes": [)";
  struct Case {
    const char* scene;
    const char* says;
  } cases[] = {
      {"no_such_scene", "scene \"no_such_scene\" not found"},
      {"unknown_type", "unknown component type \"NoSuchComponent\""},
      {"cut_short", "invalid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Outcome r = run(
        "unset DISPLAY; SDL_VIDEODRIVER=x11 GROUNDWORK_ASSETS=" + quoted(dir_.string()) + " " +
        quoted(GW_BINARY) + " play " + c.scene + " --store " + quoted((dir_ / "store").string()));
    if (r.output.find("no window player") != std::string::npos)
      GTEST_SKIP() << "this build has no window player (GW_WINDOW=OFF)";
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.find("cannot open a window"), std::string::npos) << r.output;
  }
}

// The largest sample of a 32-bit float or 16-bit WAV file, 0 to 1 (-1 when it cannot be read).
float loudest_sample(const fs::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(d[i]) |
                                 static_cast<unsigned char>(d[i + 1]) << 8);
  };
  auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
  int bits = 0;
  for (std::size_t i = 12; i + 8 <= d.size();) {
    const std::string id(&d[i], 4);
    const std::size_t size = u32(i + 4);
    if (id == "fmt " && i + 24 <= d.size()) bits = static_cast<int>(u16(i + 22));
    if (id == "data") {
      float loudest = 0;
      for (std::size_t at = i + 8; at + 4 <= std::min(d.size(), i + 8 + size);
           at += bits == 16 ? 2 : 4) {
        float v = 0;
        if (bits == 16) {
          v = static_cast<float>(static_cast<std::int16_t>(u16(at))) / 32768.0f;
        } else {
          const std::uint32_t raw = u32(at);
          std::memcpy(&v, &raw, 4);
        }
        loudest = std::max(loudest, std::abs(v));
      }
      return loudest;
    }
    i += 8 + size;
  }
  return -1;
}

// The engine sound of the test scene reaches an OpenAL device (here OpenAL Soft's WAV writer);
// without a device the game plays silent and says so once.
TEST_F(Screenshots, SoundReachesTheDeviceOrTheGameSaysItIsSilent) {
  const fs::path wav = dir_ / "sound.wav";
  std::ofstream(dir_ / "wave.conf")
      << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
  std::ofstream(dir_ / "none.conf") << "[general]\ndrivers=oss\n[oss]\ndevice=/nonexistent/dsp\n";
  RgbImage shot;
  PLAY_OR_RETURN(GW_WINDOW_TEST_DATA, "window_test", "", 1.0, "sound", shot,
                 "ALSOFT_CONF=" + quoted((dir_ / "wave.conf").string()));
  EXPECT_EQ(output_.find("no sound device"), std::string::npos) << output_;
  EXPECT_GT(loudest_sample(wav), 0.05f);

  PLAY_OR_RETURN(GW_WINDOW_TEST_DATA, "window_test", "", 0.3, "silent", shot,
                 "ALSOFT_CONF=" + quoted((dir_ / "none.conf").string()));
  const std::string line = "audio: no sound device; the game runs silent";
  const auto first = output_.find(line);
  ASSERT_NE(first, std::string::npos) << output_;
  EXPECT_EQ(output_.find("sound device", first + line.size()), std::string::npos) << output_;
}

// Widgets show their state: a chosen button has a bright frame and a lit bar at its foot, a
// disabled one a grey face, and a lamp is a lens with a dark rim and round ends where a plain
// image fills its rectangle.
TEST_F(Screenshots, ChosenDisabledAndLampWidgetsLookTheirPart) {
  RgbImage shot;
  PLAY_OR_RETURN(GW_WINDOW_TEST_DATA, "widget_states", "0.1 mouse at 10 10\n", 0.3, "states", shot);
  auto cream = [&](int x, int y) {
    const std::uint8_t* p = shot.at(x, y);
    return p[0] > 220 && p[1] > 200 && p[2] < 190;
  };
  auto red = [&](int x, int y) {
    const std::uint8_t* p = shot.at(x, y);
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  // Frame (2 px inside the left edge) and foot bar of the chosen button, not of the other.
  EXPECT_TRUE(cream(142, 210));
  EXPECT_TRUE(cream(240, 250));
  EXPECT_FALSE(cream(442, 210));
  EXPECT_FALSE(cream(540, 250));
  // A live face keeps its blue; a disabled one is grey.
  const std::uint8_t* live = shot.at(540, 200);
  const std::uint8_t* off = shot.at(840, 200);
  EXPECT_GT(int{live[2]}, int{live[0]} + 60);
  EXPECT_LT(std::abs(int{off[2]} - int{off[0]}), 25);
  // The lamp: lit in the middle, dark at its rim and not filled in its corners.
  EXPECT_TRUE(red(340, 530));
  EXPECT_FALSE(red(340, 461));
  EXPECT_FALSE(red(192, 462));
  EXPECT_TRUE(red(890, 461));
  EXPECT_TRUE(red(742, 462));
}

}  // namespace
}  // namespace gw
