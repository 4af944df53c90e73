#pragma once
// The analytics kit: records level progression events. Each event is a status (start, complete
// or fail) and a progression name ("level 3"); it is kept in memory for the run and appended as
// one JSON object a line to analytics.jsonl in the data folder (the store's folder):
//
//   {"status":"start","progression":"level 1","time":0.016667}
//
// `time` is the game time of the running engine in seconds (0 outside one). A kit without a
// folder (tests, memory stores) keeps the events in memory only. A file that cannot be written
// gives one warning in the log and the events go on being kept in memory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view progression_status_name(ProgressionStatus status);

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string name;  // "level 3"
  double time = 0;   // game seconds when it was sent
};

class AnalyticsKit {
 public:
  // Forgets every event and the initialisation and sets the data folder (empty: memory only).
  void reset(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  // The file events are appended to (empty without a folder).
  std::filesystem::path file() const;

  // Starting the kit; a second call changes nothing.
  void initialize();
  bool initialized() const { return initialized_; }
  int initialize_calls() const { return initialize_calls_; }

  // Records one event and appends it to the file.
  void progression_event(ProgressionStatus status, std::string_view name);
  const std::vector<ProgressionEvent>& events() const { return events_; }

 private:
  std::filesystem::path folder_;
  bool initialized_ = false;
  int initialize_calls_ = 0;
  bool write_failed_ = false;  // warned once
  std::vector<ProgressionEvent> events_;
};

// The process-wide analytics kit.
AnalyticsKit& analytics_kit();

}  // namespace gw
