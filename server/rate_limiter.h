// Token buckets by key (a client address, a session token's hash), in this
// process's memory.
//
// NOTE: each server process counts on its own, so behind a load balancer of N
// servers a client gets up to N times the rate; that bounds abuse without a
// shared store, and the database stays the only shared state.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "server/config.h"

namespace server {

class RateLimiter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit RateLimiter(RateConfig rate) : rate_(rate) {}

  // Takes one request for `key`: 0 when allowed, else the seconds to wait.
  int Take(const std::string& key, TimePoint now);

 private:
  struct Bucket {
    double tokens;
    TimePoint updated;
  };

  // Forgets the full buckets once many keys are held, so memory stays bounded.
  void Prune(TimePoint now);

  RateConfig rate_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

}  // namespace server
