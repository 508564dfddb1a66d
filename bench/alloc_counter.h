// Counts every heap allocation of the process (malloc level, so operator new, Bullet's allocator
// and C code are all seen). Include in exactly one source file of a benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace alloc_counter {
inline std::uint64_t count = 0;
inline std::uint64_t Allocations() { return __atomic_load_n(&count, __ATOMIC_RELAXED); }
inline void Note() { __atomic_add_fetch(&count, 1, __ATOMIC_RELAXED); }
}  // namespace alloc_counter

extern "C" {
void* malloc(std::size_t n) {
  alloc_counter::Note();
  return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
  alloc_counter::Note();
  return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
  alloc_counter::Note();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
  alloc_counter::Note();
  return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) {
  alloc_counter::Note();
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
  alloc_counter::Note();
  *out = __libc_memalign(a, n);
  return *out ? 0 : 12;
}
}
