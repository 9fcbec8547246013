/*
 * Refills a key's tokens for the time since its last request, up to the burst, then spends one or
 * reports the wait.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace server {
namespace {

constexpr std::size_t kPruneAbove = 100'000;

}  // namespace

int RateLimiter::Take(const std::string& key, TimePoint now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) Prune(now);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{rate_.burst, now});
  Bucket& bucket = it->second;
  const double minutes =
      std::chrono::duration<double, std::ratio<60>>(now - bucket.updated).count();
  bucket.tokens = std::min(rate_.burst, bucket.tokens + minutes * rate_.perMinute);
  bucket.updated = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  // With 0.25 tokens at 30 a minute the wait is 1.5 seconds, returned as 2; the lower bound on the
  // rate prevents a division by zero.
  const double seconds = (1 - bucket.tokens) * 60 / std::max(rate_.perMinute, 1e-9);
  return static_cast<int>(std::ceil(std::min(seconds, 3600.0)));
}

// Runs with the mutex held by Take. A full bucket equals a fresh one, so forgetting it changes no
// key's allowance.
void RateLimiter::Prune(TimePoint now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double minutes =
        std::chrono::duration<double, std::ratio<60>>(now - entry.second.updated).count();
    return entry.second.tokens + minutes * rate_.perMinute >= rate_.burst;
  });
}

}  // namespace server
