#pragma once
// Counts calls of the global operator new while counting is on (allocation_count.cpp replaces
// it for this test program).
#include <cstdint>

namespace gw::testing {

void start_counting_allocations();
// The allocations since start_counting_allocations(); counting stops.
std::uint64_t stop_counting_allocations();

}  // namespace gw::testing
