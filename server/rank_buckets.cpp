/*
 * Finds a value's bucket by arithmetic alone, with negative values counted as 0.
 */
#include "server/rank_buckets.h"

#include <bit>

namespace server {

Bucket BucketOf(std::int64_t value) {
  constexpr int kExactBits = 8;
  const auto v = static_cast<std::uint64_t>(value < 0 ? 0 : value);
  const int width = std::bit_width(v);
  if (width <= kExactBits) return {static_cast<std::int32_t>(v), value + 1};
  const int shift = width - kExactBits;
  const std::uint64_t top = v >> shift;  // 128 to 255
  // For 1000, width is 10, shift 2 and top 250, giving index 762 and end 1004.
  const auto index = static_cast<std::int32_t>((shift << kExactBits) + top);
  const std::uint64_t end = (top + 1) << shift;
  // In the highest bucket, end reaches 2^63, which int64 cannot hold.
  return {index,
          end > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(end)};
}

}  // namespace server
