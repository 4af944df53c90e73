/*
 * Checks when a RoutineScheduler starts, resumes, stops and destroys coroutines, and what it does
 * with failing bodies and refused calls. The bodies write to counters and vectors owned by the
 * test, which are declared before the scheduler so that they outlive its routines. Some tests
 * drive the scheduler through FrameLoop, which sets the clock, then runs the timed pass, then the
 * end-of-frame pass. The others call the passes directly with frame numbers and times of their
 * choice. Routines are addressed by owner id and name, and errors are read back from the shared
 * log.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace gw {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Where the frame loop is when a routine body runs.
enum class Step { Update = 5, Timed = 6, EndOfFrame = 9 };

struct Stamp {
  std::uint64_t frame;
  Step step;
  bool operator==(const Stamp&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stamp& stamp) {
  return out << "frame " << stamp.frame << " step " << static_cast<int>(stamp.step);
}

// Counts the destruction of a routine's locals.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// Drives a scheduler the way the frame loop does, and tells routines where it is.
class FrameLoop {
 public:
  RoutineScheduler scheduler;
  std::uint64_t frame = 0;
  Step step = Step::Update;

  // The next frame: clock, per-frame callbacks (`update`), step 6, step 9.
  template <class Update>
  void run_frame(Update&& update) {
    // Frame 1 is at 1/60 s, not 0. The clock is set before `update`, so a wait begun there counts
    // from this frame's time, and `step` changes before each pass so that here() tells a body
    // where it runs.
    ++frame;
    const double now = static_cast<double>(frame) * kDt;
    scheduler.set_clock(frame, now);
    step = Step::Update;
    update();
    step = Step::Timed;
    scheduler.resume_timed(frame, now);
    step = Step::EndOfFrame;
    scheduler.resume_end_of_frame();
  }
  void run_frame() {
    run_frame([] {});
  }
  void run_frames(int frames) {
    for (int i = 0; i < frames; ++i) run_frame();
  }
  Stamp here() const { return {frame, step}; }
};

// The coroutine keeps `loop` and `stamps` as references and `wait` as its own copy, so the first
// two must live as long as the routine.
StagedRoutine record_after(FrameLoop& loop, RoutineWait wait, std::vector<Stamp>& stamps) {
  co_await wait;
  stamps.push_back(loop.here());
}

// Starts `record_after(wait)` from inside a routine body that runs in step 6 or 9 of frame 1.
StagedRoutine start_from(FrameLoop& loop, RoutineWait launch, RoutineWait wait,
                         std::vector<Stamp>& stamps) {
  co_await launch;
  // start() runs the probe up to its wait right here, so that wait begins in the step the launcher
  // was resumed in.
  loop.scheduler.start(2, "probe", record_after(loop, wait, stamps));
}

TEST(Routine, EachWaitResumesInTheStepAndFrameItNames) {
  struct Case {
    Step started_in;  // in frame 1, at 1/60 s
    RoutineWait wait;
    // From frame 1 at 1/60 s, 0.5 s ends at 31/60 s, which is frame 31. 0.3f is about 1e-8 more
    // than 0.3, so an exact comparison in double would just miss frame 19 and resume in frame 20;
    // the case expects 19, so that rounding has to be allowed for.
    Stamp resumes;
    const char* what;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // clang-format off
  const Case cases[] = {
      {Step::Update,     wait_seconds(0),    {1, Step::Timed},       "0 s ends in this frame's step 6"},
      {Step::Update,     wait_seconds(-2),   {1, Step::Timed},       "negative seconds wait as 0"},
      {Step::Update,     wait_seconds(nan),  {1, Step::Timed},       "NaN seconds wait as 0"},
      {Step::Update,     wait_seconds(0.5f), {31, Step::Timed},      "the first frame at 1/60 + 0.5 s"},
      {Step::Update,     wait_seconds(0.3f), {19, Step::Timed},      "0.3f s is 18 frames at 60 fps"},
      {Step::Update,     next_frame(),       {2, Step::Timed},       "next frame"},
      {Step::Update,     end_of_frame(),     {1, Step::EndOfFrame},  "this frame's end"},
      {Step::Timed,      wait_seconds(0),    {2, Step::Timed},       "not again in the same pass"},
      {Step::Timed,      next_frame(),       {2, Step::Timed},       "next frame"},
      {Step::Timed,      end_of_frame(),     {1, Step::EndOfFrame},  "this frame's end"},
      {Step::EndOfFrame, wait_seconds(0),    {2, Step::Timed},       "next step 6"},
      {Step::EndOfFrame, next_frame(),       {2, Step::Timed},       "next frame"},
      {Step::EndOfFrame, end_of_frame(),     {2, Step::EndOfFrame},  "not again in the same pass"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "started in step " << static_cast<int>(c.started_in) << ": " << c.what);
    std::vector<Stamp> stamps;
    FrameLoop loop;
    loop.run_frame([&] {
      if (c.started_in == Step::Update)
        loop.scheduler.start(2, "probe", record_after(loop, c.wait, stamps));
      else if (c.started_in == Step::Timed)
        loop.scheduler.start(1, "launcher", start_from(loop, wait_seconds(0), c.wait, stamps));
      else
        loop.scheduler.start(1, "launcher", start_from(loop, end_of_frame(), c.wait, stamps));
    });
    // Runs up to frame 41, well past the latest expected stamp at 31, so a late resume shows up as
    // a wrong stamp rather than a missing one.
    loop.run_frames(40);
    EXPECT_EQ(stamps, std::vector<Stamp>{c.resumes});
    EXPECT_EQ(loop.scheduler.count(), 0u);
  }
}

// Awaits the same RoutineWait value in every round; each await is timed afresh from the moment it
// begins.
StagedRoutine count_waits(RoutineWait wait, int& resumed) {
  for (;;) {
    co_await wait;
    ++resumed;
  }
}

TEST(Routine, SecondsPassedManyTimesOverResumeOnceAndCountOnFromThatPass) {
  int resumed = 0;
  RoutineScheduler scheduler;
  scheduler.set_clock(1, 0.0);
  scheduler.start(1, "blink", count_waits(wait_seconds(0.5f), resumed));
  // The first wait was due at 0.5 and has passed many times over, yet the pass resumes it once.
  // The next wait runs from 10.0, not from 0.5, so it is due at 10.5 and 10.4 is too early.
  scheduler.resume_timed(2, 10.0);
  EXPECT_EQ(resumed, 1);
  scheduler.resume_timed(3, 10.4);
  EXPECT_EQ(resumed, 1);
  scheduler.resume_timed(4, 10.5);
  EXPECT_EQ(resumed, 2);
  scheduler.resume_end_of_frame();
  EXPECT_EQ(resumed, 2);
}

TEST(Routine, NextFrameAndEndOfFrameLoopOncePerFrame) {
  int frames = 0, ends = 0;
  FrameLoop loop;
  // Both are started before frame 1, so waiting for the next frame already ends in frame 1 and
  // five frames give five resumes, not four.
  loop.scheduler.start(1, "frames", count_waits(next_frame(), frames));
  loop.scheduler.start(1, "ends", count_waits(end_of_frame(), ends));
  loop.run_frames(5);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(ends, 5);
}

// Records one entry for each stretch between waits. With `waits` at 0 the body never suspends once
// begun; the Guard tells when its locals are gone.
StagedRoutine stages(std::vector<std::string>& trace, int& destroyed, int waits) {
  Guard guard{&destroyed};
  trace.push_back("begin");
  for (int i = 0; i < waits; ++i) {
    co_await next_frame();
    trace.push_back("stage " + std::to_string(i + 1));
  }
  trace.push_back("end");
}

TEST(Routine, StartRunsTheBodyUpToItsFirstWaitAtOnce) {
  std::vector<std::string> trace;
  int destroyed = 0;
  RoutineScheduler scheduler;
  StagedRoutine routine = stages(trace, destroyed, 2);
  EXPECT_TRUE(trace.empty()) << "calling the routine function runs nothing";
  scheduler.start(1, "stages", std::move(routine));
  EXPECT_FALSE(routine.valid());
  EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(scheduler.running(1, "stages"));
  EXPECT_EQ(scheduler.count(), 1u);

  // Only the frame number counts for next_frame(): the time stays at 0.0 while the two passes
  // finish two stages.
  scheduler.resume_timed(1, 0.0);
  scheduler.resume_timed(2, 0.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "stage 1", "stage 2", "end"}));
  EXPECT_EQ(destroyed, 1) << "a routine that finishes is destroyed";
  EXPECT_FALSE(scheduler.running(1, "stages"));
  EXPECT_EQ(scheduler.count(), 0u);
}

TEST(Routine, ABodyWithoutWaitsRunsToItsEndInStart) {
  std::vector<std::string> trace;
  int destroyed = 0;
  RoutineScheduler scheduler;
  scheduler.start(1, "once", stages(trace, destroyed, 0));
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scheduler.count(), 0u);
}

TEST(Routine, AnUnstartedRoutineFreesItsFrame) {
  std::vector<std::string> trace;
  int destroyed = 0;
  { StagedRoutine routine = stages(trace, destroyed, 1); }
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(destroyed, 0) << "the body never ran, so its locals never existed";
}

// Never returns by itself, so its Guard is destroyed only when the scheduler destroys the routine:
// `destroyed` shows a stop and `resumed` the passes it took part in.
StagedRoutine guarded_loop(int& destroyed, int& resumed) {
  Guard guard{&destroyed};
  for (;;) {
    co_await next_frame();
    ++resumed;
  }
}

TEST(Routine, StopByNameEndsEveryRoutineOfThatNameOnThatOwnerOnly) {
  int destroyed[4] = {}, resumed[4] = {};
  RoutineScheduler scheduler;
  scheduler.start(1, "LightCrane", guarded_loop(destroyed[0], resumed[0]));
  scheduler.start(1, "LightCrane", guarded_loop(destroyed[1], resumed[1]));
  scheduler.start(1, "TrunSignalIE", guarded_loop(destroyed[2], resumed[2]));
  scheduler.start(2, "LightCrane", guarded_loop(destroyed[3], resumed[3]));

  // No pass is running, so both matching routines are destroyed before stop() returns. Owner 1's
  // other name and owner 2's same name stay.
  scheduler.stop(1, "LightCrane");
  EXPECT_EQ(destroyed[0], 1);
  EXPECT_EQ(destroyed[1], 1);
  EXPECT_EQ(destroyed[2] + destroyed[3], 0);
  EXPECT_FALSE(scheduler.running(1, "LightCrane"));
  EXPECT_TRUE(scheduler.running(1, "TrunSignalIE"));
  EXPECT_TRUE(scheduler.running(2, "LightCrane"));
  EXPECT_EQ(scheduler.count(), 2u);

  scheduler.stop(1, "");  // an empty name matches nothing, not the unnamed routines
  scheduler.stop(3, "LightCrane");
  EXPECT_EQ(scheduler.count(), 2u);

  scheduler.resume_timed(1, 0.0);
  EXPECT_EQ(resumed[0] + resumed[1], 0);
  EXPECT_EQ(resumed[2], 1);
  EXPECT_EQ(resumed[3], 1);
}

TEST(Routine, StopAllEndsEveryRoutineOfTheOwnerNamedOrNot) {
  int destroyed[3] = {}, resumed[3] = {};
  RoutineScheduler scheduler;
  scheduler.start(1, "GearChanging", guarded_loop(destroyed[0], resumed[0]));
  scheduler.start(1, "", guarded_loop(destroyed[1], resumed[1]));
  scheduler.start(2, "GearChanging", guarded_loop(destroyed[2], resumed[2]));
  EXPECT_FALSE(scheduler.running(1, "")) << "unnamed routines are not found by name";

  scheduler.stop_all(1);
  EXPECT_EQ(destroyed[0], 1);
  EXPECT_EQ(destroyed[1], 1);
  EXPECT_EQ(destroyed[2], 0);
  EXPECT_EQ(scheduler.count(), 1u);
  scheduler.resume_timed(1, 0.0);
  EXPECT_EQ(resumed[2], 1);
}

TEST(Routine, DestroyingTheSchedulerDestroysItsRoutines) {
  int destroyed[2] = {}, resumed[2] = {};
  {
    RoutineScheduler scheduler;
    scheduler.start(1, "a", guarded_loop(destroyed[0], resumed[0]));
    scheduler.start(2, "b", guarded_loop(destroyed[1], resumed[1]));
  }
  EXPECT_EQ(destroyed[0], 1);
  EXPECT_EQ(destroyed[1], 1);
}

// Stops `target` on owner 1 when resumed, then notes that it ran on and waits again.
StagedRoutine stopper(RoutineScheduler& scheduler, std::string target, int& destroyed,
                      std::vector<std::string>& trace, std::string me) {
  // `target` and `me` are taken by value because the body outlives the call that made it;
  // references to temporary strings would dangle after the first wait.
  Guard guard{&destroyed};
  for (;;) {
    co_await next_frame();
    trace.push_back(me);
    scheduler.stop(1, target);
    trace.push_back(me + " ran on");
  }
}

TEST(Routine, ARoutineThatStopsItselfRunsOnToItsWaitAndIsThenDestroyed) {
  std::vector<std::string> trace;
  int destroyed = 0, other_destroyed = 0, other_resumed = 0;
  RoutineScheduler scheduler;
  scheduler.start(1, "self", stopper(scheduler, "self", destroyed, trace, "self"));
  scheduler.start(1, "other", guarded_loop(other_destroyed, other_resumed));

  // A coroutine must not be destroyed while it is executing, so stopping itself takes effect
  // later: the body goes on to its next co_await and is destroyed after that.
  scheduler.resume_timed(1, 0.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"self", "self ran on"}));
  EXPECT_EQ(destroyed, 1) << "destroyed at the end of the pass";
  EXPECT_EQ(other_resumed, 1) << "the rest of the pass goes on";
  EXPECT_EQ(scheduler.count(), 1u);
  scheduler.resume_timed(2, 0.0);
  EXPECT_EQ(trace.size(), 2u);
}

TEST(Routine, ARoutineStoppedByAnotherDuringAPassIsNotResumedAgain) {
  std::vector<std::string> trace;
  int destroyed[3] = {};
  RoutineScheduler scheduler;
  // "first" stops "second" (later in the pass) and "second" would stop "first" (earlier).
  scheduler.start(1, "first", stopper(scheduler, "second", destroyed[0], trace, "first"));
  scheduler.start(1, "second", stopper(scheduler, "first", destroyed[1], trace, "second"));
  scheduler.start(1, "third", stopper(scheduler, "nobody", destroyed[2], trace, "third"));

  // Routines resume in the order they were started. "first" ends "second" before its turn, so the
  // reverse stop never happens, and the loss of an entry must not make the pass skip "third".
  scheduler.resume_timed(1, 0.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "first ran on", "third", "third ran on"}));
  EXPECT_EQ(destroyed[1], 1);
  EXPECT_EQ(destroyed[0] + destroyed[2], 0);
  EXPECT_TRUE(scheduler.running(1, "first"));
  EXPECT_FALSE(scheduler.running(1, "second"));
}

// Each time it resumes, starts `fan_out` routines that wait for the next frame.
StagedRoutine spawner(RoutineScheduler& scheduler, int fan_out, int& destroyed, int& resumed) {
  for (;;) {
    co_await next_frame();
    for (int i = 0; i < fan_out; ++i) scheduler.start(1, "child", guarded_loop(destroyed, resumed));
  }
}

TEST(Routine, RoutinesStartedDuringAPassRunAtOnceButResumeInALaterPass) {
  int destroyed = 0, resumed = 0;
  RoutineScheduler scheduler;
  scheduler.start(1, "spawner", spawner(scheduler, 100, destroyed, resumed));  // grows the list
  scheduler.resume_timed(1, 0.0);
  EXPECT_EQ(scheduler.count(), 101u);
  EXPECT_EQ(resumed, 0);
  // The first 100 children resume now and the spawner adds another 100: 1 + 100 + 100 = 201.
  scheduler.resume_timed(2, 0.0);
  EXPECT_EQ(scheduler.count(), 201u);
  EXPECT_EQ(resumed, 100);

  scheduler.stop(1, "child");
  EXPECT_EQ(destroyed, 200);
  EXPECT_TRUE(scheduler.running(1, "spawner"));
}

StagedRoutine inner(std::vector<std::string>& trace) {
  trace.push_back("inner begins");
  co_await end_of_frame();
  trace.push_back("inner ends");
}

StagedRoutine starts_in_start(RoutineScheduler& scheduler, std::vector<std::string>& trace) {
  trace.push_back("outer begins");
  scheduler.start(1, "inner", inner(trace));
  trace.push_back("outer goes on");
  // Stops itself while start() is still running its first stretch. The routine can already be
  // found by name here; the body reaches its wait and is then destroyed, so the last line is never
  // traced.
  scheduler.stop(1, "outer");
  co_await end_of_frame();
  trace.push_back("outer resumed");
}

TEST(Routine, ABodyMayStartAndStopRoutinesBeforeItsFirstWait) {
  std::vector<std::string> trace;
  RoutineScheduler scheduler;
  scheduler.start(1, "outer", starts_in_start(scheduler, trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "inner begins", "outer goes on"}));
  EXPECT_FALSE(scheduler.running(1, "outer"));
  EXPECT_TRUE(scheduler.running(1, "inner"));
  scheduler.resume_end_of_frame();
  EXPECT_EQ(trace.back(), "inner ends");
  EXPECT_EQ(scheduler.count(), 0u);
}

// A local whose destructor ends owner 2's routines and starts one for owner 3.
struct StopsOthers {
  RoutineScheduler* scheduler;
  std::vector<std::string>* late_trace;
  int* late_destroyed;
  // Runs while the scheduler is ending a routine and calls back into it, so that work has to cope
  // with the set of routines changing under it.
  ~StopsOthers() {
    scheduler->stop_all(2);
    scheduler->start(3, "late", stages(*late_trace, *late_destroyed, 1));
  }
};

StagedRoutine stops_others_when_destroyed(RoutineScheduler& scheduler,
                                          std::vector<std::string>& late_trace,
                                          int& late_destroyed) {
  // Initialised in place; a temporary copy would run the destructor, and so stop and start
  // routines, once too often.
  StopsOthers local{&scheduler, &late_trace, &late_destroyed};
  for (;;) co_await next_frame();
}

TEST(Routine, DestructorsOfEndedRoutinesMayStopAndStartRoutines) {
  int destroyed = 0, resumed = 0, late_destroyed = 0;
  std::vector<std::string> late_trace;
  {
    RoutineScheduler scheduler;
    scheduler.start(1, "a", stops_others_when_destroyed(scheduler, late_trace, late_destroyed));
    scheduler.start(2, "b", guarded_loop(destroyed, resumed));
    // Destroying "a" runs its local's destructor, which ends "b" and starts "late" as far as
    // "begin". Of the three only "late" remains.
    scheduler.stop_all(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(scheduler.running(3, "late"));
    EXPECT_EQ(late_trace, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(scheduler.count(), 1u);

    scheduler.start(1, "a", stops_others_when_destroyed(scheduler, late_trace, late_destroyed));
  }  // ends "a" and "late"; the "late" that a's local starts now is dropped unrun
  EXPECT_EQ(late_trace, (std::vector<std::string>{"begin"}));
  // One destroyed Guard, from the "late" that had begun. The one dropped unrun never built a
  // Guard, so it adds neither a trace entry nor a count.
  EXPECT_EQ(late_destroyed, 1);
}

// With 0 waits it throws inside start(), with 1 inside a pass. Unwinding destroys the Guard, so
// the counter also shows that the locals were cleaned up.
StagedRoutine throws_after(int waits, int& destroyed) {
  Guard guard{&destroyed};
  for (int i = 0; i < waits; ++i) co_await next_frame();
  throw std::runtime_error("boom");
}

StagedRoutine throws_non_standard() {
  co_await end_of_frame();
  throw 7;
}

TEST(Routine, AnExceptionFromABodyIsLoggedAndEndsOnlyThatRoutine) {
  // Entries left by other tests could satisfy contains(), so the shared log is cleared here and
  // again at the end.
  log().clear();
  int destroyed[3] = {}, resumed = 0;
  RoutineScheduler scheduler;
  // The exception does not leave start(): the caller carries on, and the routine is gone when
  // start() returns.
  scheduler.start(4, "at once", throws_after(0, destroyed[0]));
  EXPECT_TRUE(log().contains("error: routine \"at once\" on owner 4 threw: boom"));
  EXPECT_EQ(destroyed[0], 1);
  EXPECT_EQ(scheduler.count(), 0u);

  scheduler.start(4, "later", throws_after(1, destroyed[1]));
  scheduler.start(4, "after it", guarded_loop(destroyed[2], resumed));
  scheduler.start(5, "odd", throws_non_standard());
  scheduler.resume_timed(1, 0.0);
  EXPECT_TRUE(log().contains("routine \"later\" on owner 4 threw: boom"));
  EXPECT_EQ(destroyed[1], 1);
  EXPECT_EQ(resumed, 1) << "the pass goes on after the failed routine";
  scheduler.resume_end_of_frame();
  EXPECT_TRUE(log().contains("routine \"odd\" on owner 5 threw: an exception that is not a"));
  EXPECT_EQ(scheduler.count(), 1u);
  EXPECT_TRUE(scheduler.running(4, "after it"));
  log().clear();
}

StagedRoutine resumes_from_inside(RoutineScheduler& scheduler, int& resumed) {
  for (;;) {
    co_await next_frame();
    ++resumed;
    scheduler.resume_timed(scheduler.frame() + 1, scheduler.now());
    scheduler.resume_end_of_frame();
  }
}

TEST(Routine, RefusedStartsAndPassesAreLogged) {
  log().clear();
  int destroyed = 0, resumed = 0;
  RoutineScheduler scheduler;
  // Owner id 0 is refused: the routine is logged and dropped, and the count stays 0.
  scheduler.start(0, "orphan", guarded_loop(destroyed, resumed));
  EXPECT_TRUE(log().contains("routine \"orphan\": started without an owner (id 0)"));
  EXPECT_EQ(scheduler.count(), 0u);
  scheduler.start(1, "empty", StagedRoutine{});
  EXPECT_TRUE(log().contains("routine \"empty\": started without a routine body"));

  scheduler.start(1, "nested", resumes_from_inside(scheduler, resumed));
  scheduler.resume_timed(1, 0.0);
  // One resume from one outer pass: neither nested call got back into the routine.
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(log().contains("resume_timed called from inside a routine; ignored"));
  EXPECT_TRUE(log().contains("resume_end_of_frame called from inside a routine; ignored"));
  log().clear();
}

}  // namespace
}  // namespace gw
