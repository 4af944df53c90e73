#pragma once
// The measurement every frame benchmark makes: the median microseconds of one call of `body`
// and the heap allocations per call (which must be 0 in a steady state), as the counters
// "median_us" and "allocs_per_iteration".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/alloc_counter.h"

namespace gw::bench {

template <class Body>
void measure(benchmark::State& state, Body&& body) {
  std::vector<double> times;
  times.reserve(1 << 20);  // made before the loop, so that recording allocates nothing
  const AllocationCount before = allocations();
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    ++n;
  }
  const AllocationCount allocs = allocations() - before;
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["allocs_per_iteration"] =
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0;
}

}  // namespace gw::bench
