/*
 * Replaces the program's global operator new and delete with malloc and free, adding to the count
 * only while the flag is on.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

bool counting_allocations = false;
long allocations = 0;

void* operator new(std::size_t size) {
  if (counting_allocations) ++allocations;
  // malloc(0) may return null, which would throw here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
