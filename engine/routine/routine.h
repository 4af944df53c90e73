#pragma once
// Staged routines: C++20 coroutines that run in stages separated by waits, started and stopped by
// name on the component that owns them.
//
//   StagedRoutine blink(Light& light, const float& half_period) {
//     for (;;) {
//       light.set_enabled(true);
//       co_await wait_seconds(half_period);
//       light.set_enabled(false);
//       co_await wait_seconds(half_period);
//     }
//   }
//   scheduler.start(component_id, "LightCrane", blink(light, speedLight));
//
// Calling a routine function allocates its coroutine frame and runs nothing; the scheduler runs
// the body when the routine is started and resumes it after each wait. Only the three waits below
// can be awaited inside a routine (anything else does not compile).
//
// When a wait ends, measured in the frame loop: step 6 is `resume_timed`, step 9 is
// `resume_end_of_frame`; "the clock" is the frame and time last given to `set_clock` or
// `resume_timed`.
//
//   wait                  awaited                      resumes
//   wait_seconds(s)       at clock time t              first resume_timed with now >= t + s
//   wait_seconds(0)       (also s < 0 or NaN)          the next resume_timed, even this frame's
//   next_frame()          in clock frame f             first resume_timed with frame > f
//   end_of_frame()        anywhere                     the next resume_end_of_frame
//
// A resume pass visits the routines that existed when it began, in the order they were started,
// and resumes each at most once: a routine that waits again during the pass, or that was started
// during it, is left for a later pass, even if its new wait is already over (a zero-second wait
// begun in step 6 ends in step 6 of the next frame, an end-of-frame wait begun in step 9 ends in
// step 9 of the next frame). A seconds wait that several frames' worth of time have passed resumes
// once, and the next wait counts from that pass's `now`.
//
// Ending: a routine is destroyed (its frame freed, the destructors of its locals run) when it is
// stopped by name, by `stop_all`, by the destruction of the scheduler, when its body ends, or when
// its body throws (the exception is logged as an error). A routine stopped while routines are
// running (from inside a body, its own included) is never resumed again and is destroyed once the
// running body has reached its wait: at the end of the current `start` or resume pass. A routine
// that stops itself therefore runs on to its next wait.
//
// Steady state is allocation-free: awaiting and resuming allocate nothing and the scheduler's
// lists keep their capacity; starting a routine allocates its frame and possibly its name.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/compat.h"

namespace gw {

class RoutinePromise;
class RoutineScheduler;

enum class WaitKind : std::uint8_t {
  Seconds,     // game time; resumes in resume_timed
  NextFrame,   // resumes in resume_timed of a later frame
  EndOfFrame,  // resumes in resume_end_of_frame
};

// When a waiting routine is due: what the wait was, and its wake frame or time.
struct RoutineWake {
  WaitKind kind = WaitKind::NextFrame;
  std::uint64_t frame = 0;  // NextFrame: the first frame counter that resumes it
  double time = 0;          // Seconds: the game time in seconds that resumes it
};

// The awaitable returned by wait_seconds, next_frame and end_of_frame.
class RoutineWait {
 public:
  constexpr RoutineWait(WaitKind kind, float seconds) : kind_(kind), seconds_(seconds) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<RoutinePromise> routine) const noexcept;
  void await_resume() const noexcept {}

 private:
  WaitKind kind_;
  float seconds_;  // Seconds only; negative or NaN waits as 0
};

// Seconds of game time (paused game time does not count).
inline RoutineWait wait_seconds(float seconds) {
  return {WaitKind::Seconds, seconds};
}
// Step 6 of the next frame.
inline RoutineWait next_frame() {
  return {WaitKind::NextFrame, 0};
}
// Step 9: this frame's when awaited before it, else the next frame's.
inline RoutineWait end_of_frame() {
  return {WaitKind::EndOfFrame, 0};
}

class StagedRoutine;

class RoutinePromise {
 public:
  StagedRoutine get_return_object() noexcept;
  // The body runs when the scheduler starts it, not when the routine function is called.
  coro::suspend_always initial_suspend() const noexcept { return {}; }
  // The frame stays until the scheduler destroys it, so that it can see that the body ended.
  coro::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
  RoutineWait await_transform(RoutineWait wait) const noexcept { return wait; }

  RoutineScheduler* scheduler = nullptr;  // set by RoutineScheduler::start
  RoutineWake wake;                       // written by the wait the body suspended on
  std::exception_ptr error;               // what the body threw, if it ended by throwing
};

// The return type of a routine function. Move-only; owns the coroutine frame until it is started.
class StagedRoutine {
 public:
  using promise_type = RoutinePromise;
  using Handle = coro::coroutine_handle<RoutinePromise>;

  StagedRoutine() = default;
  StagedRoutine(StagedRoutine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  StagedRoutine& operator=(StagedRoutine&& other) noexcept;
  StagedRoutine(const StagedRoutine&) = delete;
  StagedRoutine& operator=(const StagedRoutine&) = delete;
  ~StagedRoutine();

  // False once started or moved from.
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutinePromise;
  friend class RoutineScheduler;
  explicit StagedRoutine(Handle handle) : handle_(handle) {}
  Handle release() {
    Handle handle = handle_;
    handle_ = {};
    return handle;
  }

  Handle handle_;
};

class RoutineScheduler {
 public:
  using OwnerId = std::uint64_t;  // the owning component's id; 0 is invalid

  // Seconds waits count as over when `now` is within this much of the wake time, so that a wait
  // given as a float ends in the frame a reader expects (0.3f is a little above 0.3; 0.3 s at 60
  // frames per second is 18 frames). Far below any frame time.
  static constexpr double kWakeSlack = 1e-5;

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  // Destroys every routine. A routine started by a destructor that this runs is destroyed unrun.
  ~RoutineScheduler();

  // Runs the body at once up to its first wait (or to its end). `name` may be empty; an unnamed
  // routine ends only by stop_all, by finishing, or with the scheduler. Owner 0 or an empty
  // routine is refused with an error in the log.
  void start(OwnerId owner, std::string_view name, StagedRoutine routine);
  // Ends every routine of that name on that owner. An empty name matches nothing.
  void stop(OwnerId owner, std::string_view name);
  // Ends every routine of the owner (its node was deactivated or destroyed).
  void stop_all(OwnerId owner);
  // Whether a routine of that name on that owner has not ended (and has not been stopped).
  bool running(OwnerId owner, std::string_view name) const;

  // Frame step 6: resumes the routines whose seconds are up or that wait for a frame after the
  // one they waited in. Sets the clock to (frame, now) first.
  void resume_timed(std::uint64_t frame, double now);
  // Frame step 9: resumes the routines waiting for the end of the frame.
  void resume_end_of_frame();

  // Routines that have not ended or been stopped.
  std::size_t count() const;

  // The frame counter and the game time in seconds that start() and the waits read as "now". The
  // engine sets them at the start of each frame, before any component runs.
  void set_clock(std::uint64_t frame, double now) {
    frame_ = frame;
    now_ = now;
  }
  std::uint64_t frame() const { return frame_; }
  double now() const { return now_; }

 private:
  struct Entry {
    OwnerId owner = 0;
    std::string name;
    StagedRoutine::Handle handle;
    RoutineWake wake;    // copied from the promise each time the body suspends
    bool ended = false;  // stopped, finished or failed; destroyed by the next sweep
  };

  // Runs entries_[index] up to its next wait and records how it suspended.
  void resume_entry(std::size_t index);
  // Whether a resume pass may begin; a pass asked for from inside a body is refused.
  bool begin_pass(std::string_view what) const;
  // Removes the ended entries and destroys their frames, unless a body is running.
  void sweep();

  std::vector<Entry> entries_;                // in start order
  std::vector<StagedRoutine::Handle> dying_;  // frames being destroyed by sweep
  std::uint64_t frame_ = 0;
  double now_ = 0;
  int running_bodies_ = 0;  // bodies on the call stack (a body may start another)
  bool sweeping_ = false;
  bool closing_ = false;  // in the destructor
};

inline void RoutineWait::await_suspend(
    coro::coroutine_handle<RoutinePromise> routine) const noexcept {
  RoutinePromise& promise = routine.promise();
  const RoutineScheduler& scheduler = *promise.scheduler;
  promise.wake.kind = kind_;
  promise.wake.frame = scheduler.frame() + 1;
  const double seconds = seconds_ > 0 ? double{seconds_} : 0.0;  // false for NaN too
  promise.wake.time = scheduler.now() + seconds;
}

}  // namespace gw
