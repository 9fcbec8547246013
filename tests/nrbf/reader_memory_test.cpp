// The reader's memory against the size of the stream, counted by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "nrbf/reader.h"
#include "support/hostile_streams.h"

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t now = live += size;
  for (std::size_t p = peak; now > p && !peak.compare_exchange_weak(p, now);) {
  }
  return block + kHeader;
}

void Release(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  live -= size;
  std::free(block);
}

// The most the reader held at once while parsing `bytes`, above what was held before.
std::size_t PeakWhileParsing(const hostile::Bytes& bytes) {
  const std::size_t before = live;
  peak = before;
  try {
    const nrbf::Graph graph(bytes);
  } catch (const nrbf::FormatError&) {
    // Refused or not: the memory it took is what counts.
  }
  return peak - before;
}

TEST(ReaderMemory, StaysWithinASmallMultipleOfTheStream) {
  constexpr std::size_t kSize = 1 << 20;
  const hostile::Bytes shapes[] = {
      hostile::MemberCountBomb(kSize, 1),
      hostile::MemberCountBomb(kSize, 2),
      hostile::MemberCountBomb(4096, 1),
      hostile::ManyClassesNamedLast(34000, 56000),
      hostile::CollidingIds(kSize, 50000, 0, hostile::OneBucketStride(50000, false)),
      hostile::CollidingIds(kSize, 1, 60000, hostile::OneBucketStride(60002, true)),
  };
  for (const hostile::Bytes& bytes : shapes) {
    const std::size_t used = PeakWhileParsing(bytes);
    EXPECT_LE(used, 24 * bytes.size() + 64 * 1024) << bytes.size() << " bytes took " << used;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
