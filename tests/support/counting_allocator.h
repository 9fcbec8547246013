// The memory a test program holds, counted by replacing the global allocation
// functions. Include it in exactly one source file of a program of its own.
#pragma once

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace counting_allocator {

inline std::atomic<std::size_t> live{0};
inline std::atomic<std::size_t> peak{0};
inline constexpr std::size_t kHeader = alignof(std::max_align_t);

inline void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t now = live += size;
  for (std::size_t p = peak; now > p && !peak.compare_exchange_weak(p, now);) {
  }
  return block + kHeader;
}

inline void Release(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  live -= size;
  std::free(block);
}

// The most `work` held at once, above what was held before it.
template <class F>
std::size_t PeakDuring(F&& work) {
  const std::size_t before = live;
  peak = before;
  work();
  return peak - before;
}

}  // namespace counting_allocator

void* operator new(std::size_t size) {
  return counting_allocator::Allocate(size);
}
void* operator new[](std::size_t size) {
  return counting_allocator::Allocate(size);
}
void operator delete(void* p) noexcept {
  counting_allocator::Release(p);
}
void operator delete[](void* p) noexcept {
  counting_allocator::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  counting_allocator::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  counting_allocator::Release(p);
}
