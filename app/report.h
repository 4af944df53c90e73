#pragma once
// What `groundwork run` prints for a person: the log with repeated lines folded, and the short
// report of a level play-through (`--report`, which `./dev run` uses).
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class Engine;

// Prints log lines, folding a run of identical consecutive lines into the first one followed by
// "  (x N)". A line is held until the next different one arrives or finish() is called.
class LogFolder {
 public:
  explicit LogFolder(std::ostream& out) : out_(out) {}
  void line(std::string_view text);
  // Prints the held line, if any.
  void finish();

 private:
  std::ostream& out_;
  std::string held_;
  std::uint64_t repeats_ = 0;  // lines equal to held_, held_ included; 0 when none is held
};

// Follows a level play-through: the level shown, each load counted by the delivery goal, the
// win, the level shown after it, the analytics events and the stored keys that changed.
class PlayReport {
 public:
  // Takes the store's keys as they are now and follows the engine from its next frame on.
  void attach(Engine& engine);
  // Looks at the engine once more (call after the last frame).
  void observe(Engine& engine);
  // Prints the report; returns whether the level was won.
  bool print(Engine& engine, std::ostream& out) const;
  bool won() const { return won_; }

 private:
  struct Delivery {
    double time = 0;  // seconds since the level started
    std::string object;
    int count = 0;
    int required = 0;
  };
  std::map<std::string, int> store_before_;
  std::string scene_;
  int level_ = 0;  // 1-based number of the level played; 0 before one is shown
  double level_start_ = 0;
  bool won_ = false;
  double won_after_ = 0;  // seconds from the level's start to the win
  std::vector<Delivery> deliveries_;
  int count_ = 0, required_ = 0;
  std::size_t seen_ = 0;         // deliveries of the current goal already recorded
  std::uint64_t goal_id_ = 0;    // the delivery goal being followed
  std::uint64_t loader_id_ = 0;  // the level loader of the level played
  int next_level_ = 0;           // the level shown after the win (0: none)
  std::string next_scene_;
};

// "MM:SS" for a duration in seconds (minutes beyond 99 take more digits).
std::string minutes_seconds(double seconds);

}  // namespace gw
