#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace gw {

StagedRoutine RoutinePromise::get_return_object() noexcept {
  return StagedRoutine(StagedRoutine::Handle::from_promise(*this));
}

StagedRoutine& StagedRoutine::operator=(StagedRoutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.release();
  }
  return *this;
}

StagedRoutine::~StagedRoutine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  closing_ = true;
  for (Entry& entry : entries_) entry.ended = true;
  sweep();
}

void RoutineScheduler::start(OwnerId owner, std::string_view name, StagedRoutine routine) {
  if (closing_) return;  // `routine` is destroyed unrun
  if (!routine.valid()) {
    log().error("routine \"" + std::string(name) + "\": started without a routine body");
    return;
  }
  if (owner == 0) {
    log().error("routine \"" + std::string(name) + "\": started without an owner (id 0)");
    return;
  }
  // The entry goes in before the body runs, so that the body can stop itself by name and the
  // routines it starts come after it. `routine` keeps its frame until nothing more can throw.
  entries_.push_back(Entry{owner, std::string(name), {}, {}, false});
  // Sweeping then never allocates, however many routines end at once.
  if (dying_.capacity() < entries_.capacity()) dying_.reserve(entries_.capacity());
  entries_.back().handle = routine.release();
  entries_.back().handle.promise().scheduler = this;
  resume_entry(entries_.size() - 1);
  sweep();
}

void RoutineScheduler::stop(OwnerId owner, std::string_view name) {
  if (name.empty()) return;
  for (Entry& entry : entries_)
    if (entry.owner == owner && entry.name == name) entry.ended = true;
  sweep();
}

void RoutineScheduler::stop_all(OwnerId owner) {
  for (Entry& entry : entries_)
    if (entry.owner == owner) entry.ended = true;
  sweep();
}

bool RoutineScheduler::running(OwnerId owner, std::string_view name) const {
  if (name.empty()) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.ended && entry.owner == owner && entry.name == name;
  });
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& entry) { return !entry.ended; }));
}

void RoutineScheduler::resume_timed(std::uint64_t frame, double now) {
  if (!begin_pass("resume_timed")) return;
  set_clock(frame, now);
  // Entries are only marked while bodies run, never removed, so indices hold; the ones started
  // during the pass lie past `existing` and wait for a later pass.
  const std::size_t existing = entries_.size();
  for (std::size_t i = 0; i < existing; ++i) {
    const Entry& entry = entries_[i];
    if (entry.ended) continue;
    const bool due =
        (entry.wake.kind == WaitKind::Seconds && now + kWakeSlack >= entry.wake.time) ||
        (entry.wake.kind == WaitKind::NextFrame && frame >= entry.wake.frame);
    if (due) resume_entry(i);
  }
  sweep();
}

void RoutineScheduler::resume_end_of_frame() {
  if (!begin_pass("resume_end_of_frame")) return;
  const std::size_t existing = entries_.size();
  for (std::size_t i = 0; i < existing; ++i) {
    const Entry& entry = entries_[i];
    if (!entry.ended && entry.wake.kind == WaitKind::EndOfFrame) resume_entry(i);
  }
  sweep();
}

bool RoutineScheduler::begin_pass(std::string_view what) const {
  if (running_bodies_ == 0) return true;
  // The running body would be resumed from inside itself.
  log().error("routines: " + std::string(what) + " called from inside a routine; ignored");
  return false;
}

void RoutineScheduler::resume_entry(std::size_t index) {
  StagedRoutine::Handle handle = entries_[index].handle;
  ++running_bodies_;
  handle.resume();
  --running_bodies_;
  // The body may have started routines and so moved the entries; look the entry up again.
  Entry& entry = entries_[index];
  RoutinePromise& promise = handle.promise();
  if (promise.error) {
    std::string reason = "an exception that is not a std::exception";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& error) {
      reason = error.what();
    } catch (...) {
    }
    promise.error = nullptr;
    log().error("routine \"" + entry.name + "\" on owner " + std::to_string(entry.owner) +
                " threw: " + reason + "; the routine has been ended");
    entry.ended = true;
  } else if (handle.done()) {
    entry.ended = true;
  } else {
    entry.wake = promise.wake;
  }
}

void RoutineScheduler::sweep() {
  if (running_bodies_ > 0 || sweeping_) return;
  sweeping_ = true;
  for (;;) {
    // Take the ended entries out first: destroying a frame runs destructors that may start or
    // stop routines, and they must find the list consistent.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].ended) {
        dying_.push_back(entries_[i].handle);
      } else {
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
      }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    if (dying_.empty()) break;
    while (!dying_.empty()) {
      StagedRoutine::Handle handle = dying_.back();
      dying_.pop_back();
      handle.destroy();  // routines stopped from here are marked and taken on the next round
    }
  }
  sweeping_ = false;
}

}  // namespace gw
