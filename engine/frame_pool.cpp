#include "engine/frame_pool.h"

#include <array>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define KOVRA_FRAME_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVRA_FRAME_POOL_OFF 1
#endif
#endif

namespace engine::frame_pool {
namespace {

#ifdef KOVRA_FRAME_POOL_OFF
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 16;  // blocks up to 1 KiB are recycled

struct FreeBlock {
  FreeBlock* next;
};

// The free blocks of one thread by size class; closed once the thread has given
// them back to the heap.
struct FreeLists {
  std::array<FreeBlock*, kClasses> heads;
  bool closed;
};

constinit thread_local FreeLists t_lists{};

// Gives the free blocks of its thread back to the heap when the thread ends; a
// block released after that goes to the heap as well. Kept apart from the lists
// so that taking a recycled block needs no check that this was set up.
struct ListsRelease {
  bool armed = false;
  ~ListsRelease() {
    t_lists.closed = true;
    for (FreeBlock*& head : t_lists.heads) {
      while (head != nullptr) ::operator delete(std::exchange(head, head->next));
    }
  }
};

thread_local ListsRelease t_release;

// The size class of a block of `size` bytes (more than 0).
std::size_t ClassOf(std::size_t size) {
  return (size - 1) / kGrain;
}

bool Recycled(std::size_t sizeClass) {
  return kRecycle && sizeClass < kClasses && !t_lists.closed;
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  if (!Recycled(sizeClass)) return ::operator new(size);
  FreeBlock*& head = t_lists.heads[sizeClass];
  if (head != nullptr) return std::exchange(head, head->next);
  t_release.armed = true;
  return ::operator new((sizeClass + 1) * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
  const std::size_t sizeClass = ClassOf(size);
  if (!Recycled(sizeClass)) {
    ::operator delete(block);
    return;
  }
  t_release.armed = true;
  FreeBlock*& head = t_lists.heads[sizeClass];
  head = new (block) FreeBlock{head};
}

}  // namespace engine::frame_pool
