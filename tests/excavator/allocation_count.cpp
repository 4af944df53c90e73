/*
 * Replaces the global operator new and delete with malloc and free, and adds one to a shared
 * counter for each new made while the flag is on; starting resets the counter, stopping returns
 * it.
 */
#include "tests/excavator/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
std::uint64_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would be taken for failure here, so an empty request asks for
  // one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace gw::testing {

void start_counting_allocations() {
  g_allocations = 0;
  g_counting = true;
}

std::uint64_t stop_counting_allocations() {
  g_counting = false;
  return g_allocations;
}

}  // namespace gw::testing
