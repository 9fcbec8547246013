// Stop requests for work on another thread: std::stop_source and std::stop_token
// where the standard library has them. An older one (the browser build's) gets a
// shared flag with the same calls in their place.
#pragma once

#if __has_include(<stop_token>)
#include <stop_token>
#else
#include <atomic>
#include <memory>
#endif

namespace platform {

#if __has_include(<stop_token>)

using StopSource = std::stop_source;
using StopToken = std::stop_token;

#else

class StopToken {
 public:
  StopToken() = default;
  explicit StopToken(std::shared_ptr<const std::atomic<bool> > flag) : flag_(std::move(flag)) {}
  bool stop_requested() const noexcept { return flag_ && flag_->load(); }

 private:
  std::shared_ptr<const std::atomic<bool> > flag_;
};

class StopSource {
 public:
  StopToken get_token() const { return StopToken(flag_); }
  // True for the call that made the request, as std::stop_source says.
  bool request_stop() noexcept { return !flag_->exchange(true); }

 private:
  std::shared_ptr<std::atomic<bool> > flag_ = std::make_shared<std::atomic<bool> >(false);
};

#endif

}  // namespace platform
