// Routines looping on waits must not touch the heap once started. This program counts every
// allocation made through the global operator new (bench/alloc_counter.h).
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "engine/routine/routine.h"

namespace gw {
namespace {

StagedRoutine blink(const float& half_period, bool& lit) {
  for (;;) {
    lit = true;
    co_await wait_seconds(half_period);
    lit = false;
    co_await wait_seconds(half_period);
  }
}

StagedRoutine gearbox(int& shifts) {
  for (;;) {
    co_await wait_seconds(0.01f);
    co_await next_frame();
    ++shifts;
  }
}

StagedRoutine save_at_end_of_frame(int& saves) {
  for (;;) {
    co_await end_of_frame();
    ++saves;
  }
}

StagedRoutine short_lived() {
  co_await next_frame();
}

TEST(RoutineAllocation, LoopingOnWaitsAllocatesNothing) {
  const float half_period = 0.25f;
  bool lit = false;
  int shifts = 0, saves = 0;
  RoutineScheduler scheduler;  // after what its routines refer to, so it goes first
  scheduler.start(1, "LightCrane", blink(half_period, lit));
  scheduler.start(1, "GearChanging", gearbox(shifts));
  scheduler.start(2, "", save_at_end_of_frame(saves));
  // A routine that ends during the run: removing it must not shrink or regrow the lists.
  scheduler.start(3, "brief", short_lived());

  const bench::AllocationCount before = bench::allocations();
  for (std::uint64_t frame = 1; frame <= 600; ++frame) {
    const double now = static_cast<double>(frame) / 60.0;
    scheduler.set_clock(frame, now);
    scheduler.resume_timed(frame, now);
    scheduler.resume_end_of_frame();
  }

  EXPECT_EQ(bench::allocations() - before, 0u);
  EXPECT_EQ(saves, 600);
  EXPECT_GT(shifts, 100);
  EXPECT_EQ(scheduler.count(), 3u);
}

}  // namespace
}  // namespace gw
