/*
 * Keeps progression events in memory and, once reset() has set a folder, appends each to a file as
 * a line of JSON. initialize() only records that it was called; progression_event works without
 * it. Callers of analytics_kit() share one object, whose state lasts until reset().
 */
#include "engine/kits/analytics_kit.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace gw {

std::string_view progression_status_name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

void AnalyticsKit::reset(std::filesystem::path folder) {
  folder_ = std::move(folder);
  initialized_ = false;
  initialize_calls_ = 0;
  write_failed_ = false;
  events_.clear();
}

std::filesystem::path AnalyticsKit::file() const {
  return folder_.empty() ? std::filesystem::path() : folder_ / "analytics.jsonl";
}

void AnalyticsKit::initialize() {
  ++initialize_calls_;
  initialized_ = true;
}

void AnalyticsKit::progression_event(ProgressionStatus status, std::string_view name) {
  const Engine* engine = Engine::current_or_null();
  ProgressionEvent e{status, std::string(name), engine ? engine->time().time : 0.0};
  events_.push_back(e);
  if (folder_.empty()) return;
  nlohmann::json line = {{"status", std::string(progression_status_name(status))},
                         {"progression", e.name},
                         {"time", e.time}};
  std::ofstream out(file(), std::ios::app);
  out << line.dump() << '\n';
  // Flushing before the test brings out write errors that buffering would hide. After a failure,
  // later events still try the file; only the warning is held to one until reset().
  out.flush();
  if (!out && !write_failed_) {
    write_failed_ = true;
    log().warning("analytics: cannot append to " + file().string() +
                  "; events are kept for this run only");
  }
}

AnalyticsKit& analytics_kit() {
  static AnalyticsKit kit;
  return kit;
}

}  // namespace gw
