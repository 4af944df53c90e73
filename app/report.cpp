/*
 * Folds repeated log lines and follows one level from its first showing to its win.
 * PlayReport::attach records the stored keys and hooks observe to the start of each frame; observe
 * copies what it finds in the live loader, timer and goal into the report's own fields. print then
 * works from those fields, the analytics events and the store. The copies are needed because the
 * scene, and the goal with it, may be replaced before the report is printed.
 */
#include "app/report.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "engine/kits/analytics_kit.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/missions/kargosistem1.h"
#include "game/shell/level_loader.h"
#include "game/shell/timer.h"

namespace gw {

// For the lines A, A, B the first A is held, the second only raises the count, and B makes finish
// print "A  (x 2)" before B is held in turn.
void LogFolder::line(std::string_view text) {
  if (repeats_ > 0 && text == held_) {
    ++repeats_;
    return;
  }
  finish();
  held_.assign(text);
  repeats_ = 1;
}

void LogFolder::finish() {
  if (repeats_ == 0) return;
  out_ << held_;
  if (repeats_ > 1) out_ << "  (x " << repeats_ << ')';
  out_ << '\n';
  // Marks that nothing is held, so a second finish in a row prints nothing; run_command calls it
  // twice.
  repeats_ = 0;
}

std::string minutes_seconds(double seconds) {
  // Drops the fraction: 125.9 becomes 125 and prints as "02:05". Zero, negative and NaN durations
  // print as "00:00".
  const long long s = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
  return buf;
}

namespace {

// "MM:SS.hh" for the report's time column.
std::string stamp(double seconds) {
  if (seconds < 0) seconds = 0;
  // Works in whole hundredths so the parts can't disagree: 65.432 s is 6543, which gives 1 minute,
  // 65 % 60 = 5 seconds and 43 hundredths, "01:05.43".
  const long long hundredths = static_cast<long long>(std::floor(seconds * 100));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return buf;
}

template <class T>
T* live_component(Engine& engine) {
  std::vector<T*> all;
  engine.find_components(all);
  // The first match wins. Components that are inactive or not yet started are passed over, so
  // callers must expect null, for instance while a scene is coming up.
  for (T* c : all)
    if (c->active_and_enabled() && c->started()) return c;
  return nullptr;
}

}  // namespace

void PlayReport::attach(Engine& engine) {
  for (const auto& [key, value] : engine.store().entries()) store_before_[key] = value;
  // The hook keeps this object's address, so the report must stay in place for as long as the
  // engine runs frames.
  engine.add_frame_begin_hook([this](Engine& e) { observe(e); });
}

void PlayReport::observe(Engine& engine) {
  const double now = engine.time().time;
  const LevelLoader* loader = live_component<LevelLoader>(engine);
  if (loader && loader->shown() >= 0) {
    if (level_ == 0) {
      // shown() counts from 0, so its first level becomes 1 here and 0 stays free to mean that no
      // level has been seen.
      level_ = loader->shown() + 1;
      loader_id_ = loader->id();
      scene_ = engine.active_scene_name();
      // It started in an earlier frame; the timer knows how long ago.
      level_start_ = now;
      // With now at 12.0 and 0.5 s on the timer, the level began at 11.5. Without a live timer the
      // time of this look is used.
      if (const Timer* t = live_component<Timer>(engine)) level_start_ = now - t->elapsed();
    } else if (won_ && next_level_ == 0 && loader->id() != loader_id_) {
      // Reached after the win, at the first loader with another id. Setting next_level_ shuts this
      // branch, so later levels don't replace the one recorded.
      next_level_ = loader->shown() + 1;
      next_scene_ = engine.active_scene_name();
    }
  }
  // Only the level played is followed: a reload before its win ends the play-through.
  if (level_ == 0 || won_ || !loader || loader->id() != loader_id_) return;
  const kargosistem1* goal = live_component<kargosistem1>(engine);
  if (!goal) return;
  if (goal->id() != goal_id_) {
    // A new goal has its own delivery list, so the index into it starts over; deliveries already
    // recorded from an earlier goal stay in the report.
    goal_id_ = goal->id();
    seen_ = 0;
  }
  count_ = goal->count();
  required_ = goal->kargosayisi;
  // Picks up where the last look ended. With seen_ at 1 and three deliveries in the list, it adds
  // the second and third, numbered 2 and 3.
  for (; seen_ < goal->delivered().size(); ++seen_) {
    const kargosistem1::Delivery& d = goal->delivered()[seen_];
    deliveries_.push_back(Delivery{d.time - level_start_,
                                   d.object ? d.object->path() : std::string("(destroyed)"),
                                   static_cast<int>(seen_) + 1, goal->kargosayisi});
  }
  if (goal->completed()) {
    won_ = true;
    // Uses the time of the last delivery, not of this look, which can come a frame later. Once
    // won_ is set, the early return above freezes the counts.
    won_after_ = (goal->delivered().empty() ? now : goal->delivered().back().time) - level_start_;
  }
}

bool PlayReport::print(Engine& engine, std::ostream& out) const {
  out << "---- report ----\n";
  if (level_ == 0) {
    out << "no level was shown in \"" << engine.active_scene_name()
        << "\" (no LevelLoader started)\n";
    out << "not won: no level was played\n";
    return false;
  }
  out << "level " << level_ << " of \"" << scene_ << "\"\n";
  out << "loads delivered: " << deliveries_.size() << " (" << count_ << " counted, " << required_
      << " required)\n";
  for (const Delivery& d : deliveries_)
    out << "  " << stamp(d.time) << "  " << d.object << "  (" << d.count << " of " << d.required
        << ")\n";
  out << "analytics events: " << analytics_kit().events().size();
  if (!analytics_kit().file().empty()) out << " (" << analytics_kit().file().string() << ")";
  out << '\n';
  for (const ProgressionEvent& e : analytics_kit().events())
    out << "  " << stamp(e.time - level_start_) << "  " << progression_status_name(e.status)
        << " \"" << e.name << "\"\n";
  std::map<std::string, int> after;
  for (const auto& [key, value] : engine.store().entries()) after[key] = value;
  std::vector<std::string> changes;
  for (const auto& [key, value] : after) {
    auto it = store_before_.find(key);
    if (it == store_before_.end())
      changes.push_back(key + ": (absent) -> " + std::to_string(value));
    else if (it->second != value)
      changes.push_back(key + ": " + std::to_string(it->second) + " -> " + std::to_string(value));
  }
  // The pass above finds keys that are new or have another value; this one finds those that are
  // gone, which it could not see.
  for (const auto& [key, value] : store_before_)
    if (!after.count(key)) changes.push_back(key + ": " + std::to_string(value) + " -> (absent)");
  out << "store keys changed: " << changes.size() << '\n';
  for (const std::string& c : changes) out << "  " << c << '\n';
  if (next_level_ > 0)
    out << "then level " << next_level_ << " of \"" << next_scene_ << "\" was shown\n";
  if (won_) {
    out << "level " << level_ << " won in " << minutes_seconds(won_after_) << '\n';
  } else {
    out << "level " << level_ << " not won: " << count_ << " of " << required_
        << " loads delivered after " << minutes_seconds(engine.time().time - level_start_) << '\n';
  }
  return won_;
}

}  // namespace gw
