// The value buckets of a leaderboard's rank count. Values below 256 have a
// bucket each; above, a bucket spans 1/128 to 1/256 of its values (the top 8
// bits of the value and its bit length), so that a board has at most a few
// thousand buckets and a bucket holds a small share of a board's players.
#pragma once

#include <cstdint>

namespace server {

struct Bucket {
  std::int32_t index;
  std::int64_t end;  // the first value above the bucket
};

// The bucket of a non-negative value; buckets rise with the value.
Bucket BucketOf(std::int64_t value);

}  // namespace server
