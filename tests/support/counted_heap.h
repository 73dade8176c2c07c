// Every allocation of the program that includes this (in one file of its
// own) counted: the bytes in use and their peak. operator new and delete
// are replaced here.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace counted_heap {

inline std::atomic<std::size_t> in_use{0}, peak{0};

inline void* counted(void* memory) {
  if (memory == nullptr) throw std::bad_alloc();
  const std::size_t now = in_use += malloc_usable_size(memory);
  for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return memory;
}

}  // namespace counted_heap

// The other forms of new and delete come to these.
void* operator new(std::size_t size) {
  return counted_heap::counted(std::malloc(size == 0 ? 1 : size));
}
// The nothrow form too (a sort's buffer takes it): the sanitizer's own would
// hand out what the delete below gives to free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* memory = std::malloc(size == 0 ? 1 : size);
  return memory == nullptr ? nullptr : counted_heap::counted(memory);
}
// What this operator new took from malloc goes back to free: the compiler,
// seeing a delete, would call that a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  counted_heap::in_use -= malloc_usable_size(memory);
  std::free(memory);
}
#pragma GCC diagnostic pop
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
