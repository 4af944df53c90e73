#pragma once
// Counts heap allocations made through operator new, so that benchmarks can show that a
// steady-state frame allocates nothing.
#include <cstdint>

namespace gw::bench {

using AllocationCount = std::uint64_t;

// Calls of operator new (every form) since the program started.
AllocationCount allocations();

}  // namespace gw::bench
