// The soak: every scene in assets/scenes played with random input (keys, axes, joysticks, buttons,
// touches, the mouse, scene changes). Poses stay finite, no error reaches the log, and the peak
// memory stays flat once every scene has been played.
//
// GW_SOAK_SECONDS plays for that long (`./dev soak MINUTES`); by default a short fixed number of
// frames, the same every run.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/scene/node.h"
#include "engine/serial/scene_file.h"
#include "engine/ui/ui.h"

// Built with AddressSanitizer: GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define GW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GW_ADDRESS_SANITIZER 1
#endif
#endif

namespace gw {
namespace {

// The peak resident memory of this process (kB), from /proc/self/status.
long peak_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

constexpr const char* kKeys[] = {
    "W",       "A",         "S",         "D",          "Q",      "E",        "R",      "F",
    "T",       "B",         "N",         "M",          "J",      "G",        "H",      "K",
    "L",       "Alpha1",    "Alpha2",    "Alpha3",     "Alpha4", "Tab",      "Space",  "LeftShift",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "PageUp", "PageDown", "Escape", "Return"};
constexpr const char* kJoysticks[] = {"dozer", "vincana", "vincyan"};

class Soak {
 public:
  Soak() : scenes_(list_scenes(asset_dir() / "scenes")) {
    GameOptions options;
    options.memory_store = true;
    engine_ = make_game_engine(options);
    log().set_sink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && first_error_.empty()) first_error_ = line;
    });
  }
  ~Soak() { log().set_sink(nullptr); }

  const std::vector<std::string>& scenes() const { return scenes_; }
  const std::string& first_error() const { return first_error_; }
  const std::string& bad_pose() const { return bad_pose_; }
  long buttons_pressed() const { return buttons_pressed_; }

  // Plays `name` for `frames` frames of random input.
  void play(const std::string& name, int frames) {
    engine_->load_scene(name);
    engine_->frame(1.0 / 60);
    buttons_.clear();
    if (Scene* s = engine_->active_scene())
      for (Component* c : s->all_components())
        if (auto* b = dynamic_cast<UiButton*>(c)) buttons_.emplace_back(b);
    Input& in = engine_->input();
    for (int f = 0; f < frames; ++f) {
      const std::uint32_t roll = next() % 100;
      if (roll < 20) {
        const Key k = keys::named(kKeys[next() % std::size(kKeys)]);
        // Escape rarely: it leaves for the menu.
        if (k == keys::named("Escape") && next() % 8 != 0) continue;
        in.set_key(k, next() % 2 == 0);
      } else if (roll < 25) {
        in.hold_axis(next() % 2 ? "Horizontal" : "Vertical", unit());
      } else if (roll < 35) {
        in.set_joystick(kJoysticks[next() % std::size(kJoysticks)], Vec2(unit(), unit()));
      } else if (roll < 45 && !buttons_.empty()) {
        if (UiButton* b = buttons_[next() % buttons_.size()].get()) {
          if (next() % 2) {
            b->press();
            ++buttons_pressed_;
          } else {
            b->release();
          }
        }
      } else if (roll < 50) {
        static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved,
                                                 TouchPhase::Ended};
        in.touch(static_cast<int>(next() % 3), kPhases[next() % 3],
                 Vec2(static_cast<float>(next() % 1280), static_cast<float>(next() % 720)));
      } else if (roll < 53) {
        in.set_mouse_position(
            Vec2(static_cast<float>(next() % 1280), static_cast<float>(next() % 720)));
        in.set_mouse_button(0, next() % 2 == 0);
      } else if (roll < 54) {
        in.set_acceleration(Vec3(unit(), unit(), unit()));
      }
      engine_->frame(1.0 / 60);
      if (f % 30 == 0) check_poses();
    }
    in.release_all();
    for (auto& b : buttons_)
      if (UiButton* button = b.get()) button->release();
  }

 private:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float unit() { return static_cast<float>(next() % 2001) / 1000.0f - 1.0f; }

  void check_poses() {
    auto visit = [this](Node& n) {
      if (bad_pose_.empty() && (!finite(n.position()) || !finite(n.euler_angles())))
        bad_pose_ = n.path();
    };
    if (Scene* s = engine_->active_scene()) s->each_node(visit);
    engine_->kept().each_node(visit);
  }

  std::vector<std::string> scenes_;
  std::unique_ptr<Engine> engine_;
  std::vector<Ref<UiButton>> buttons_;
  std::uint32_t state_ = 2463534242u;
  std::string first_error_;
  std::string bad_pose_;
  long buttons_pressed_ = 0;
};

TEST(Soak, EverySceneTakesRandomInputWithoutAFault) {
  const char* seconds_text = std::getenv("GW_SOAK_SECONDS");
  const double seconds = seconds_text != nullptr ? std::atof(seconds_text) : 0;
  Soak soak;
  ASSERT_FALSE(soak.scenes().empty());
  // One pass over every scene first; memory may grow while each is seen for the first time.
  for (const auto& name : soak.scenes()) {
    SCOPED_TRACE(name);
    soak.play(name, 240);
    ASSERT_EQ(soak.first_error(), "");
    ASSERT_EQ(soak.bad_pose(), "");
  }
  const long warm_kb = peak_kb();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int passes = 0;
  do {
    for (const auto& name : soak.scenes()) {
      SCOPED_TRACE(name);
      soak.play(name, 300);
      ASSERT_EQ(soak.first_error(), "");
      ASSERT_EQ(soak.bad_pose(), "");
    }
    ++passes;
  } while (std::chrono::steady_clock::now() < until || passes < 2);
  std::cout << "soak: " << passes << " passes over " << soak.scenes().size() << " scenes, "
            << soak.buttons_pressed() << " button presses, peak " << peak_kb() / 1024 << " MB\n";
#if defined(GW_ADDRESS_SANITIZER)
  (void)warm_kb;  // the sanitizer holds freed memory back for a while: no measure of growth
#else
  // Flat: a few MB of slack for the allocator, not growth with the number of passes.
  EXPECT_LE(peak_kb(), warm_kb + 8 * 1024) << passes << " passes";
#endif
}

}  // namespace
}  // namespace gw
