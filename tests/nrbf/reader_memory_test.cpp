// The reader's memory against the size of the stream, counted by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include "nrbf/reader.h"
#include "support/counting_allocator.h"
#include "support/hostile_streams.h"

namespace {

// The most the reader held at once while parsing `bytes`, above what was held before.
std::size_t PeakWhileParsing(const hostile::Bytes& bytes) {
  return counting_allocator::PeakDuring([&] {
    try {
      const nrbf::Graph graph(bytes);
    } catch (const nrbf::FormatError&) {
      // Refused or not: the memory it took is what counts.
    }
  });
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
