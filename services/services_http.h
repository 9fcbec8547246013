// One HTTP exchange with the services server through the platform's HTTP client:
// any method, JSON in and out, a bearer token, bounds on time and size, and no
// redirect (one would carry the token away). Awaited by the network back end's
// calls. Nothing is logged, so a token never reaches a log.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/coroutine.h"
#include "platform/http_client.h"
#include "services/async_call.h"

namespace services {

struct ServicesHttpLimits {
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds totalTimeout{10000};
  std::size_t maxBodyBytes = 256 * 1024;
};

struct ServicesHttpRequest {
  std::string method;  // GET, POST, DELETE
  std::string url;
  std::string token;  // empty: no Authorization header
  std::string body;   // JSON, sent when not empty
};

struct ServicesHttpResponse {
  // 0 when no answer came; `timedOut` tells a time limit from other faults.
  long status = 0;
  bool timedOut = false;
  std::string body;
};

// `co_await SendServicesRequest(...)`: the answer, once the client has given it.
// When `alive` has expired by the answer, the call is not resumed: its owner is
// gone, and has destroyed the call's frames.
class SendServicesRequest {
 public:
  SendServicesRequest(const ServicesHttpRequest& request, const ServicesHttpLimits& limits,
                      const platform::StopToken& stop, const std::weak_ptr<const void>& alive);

  bool await_ready() const noexcept { return false; }
  bool await_suspend(engine::coroutine_handle<> awaiting);
  ServicesHttpResponse await_resume() { return std::move(exchange_->response); }

 private:
  struct Exchange {
    ServicesHttpResponse response;
    engine::coroutine_handle<> awaiting;
    Handover handover;
    std::weak_ptr<const void> alive;
  };
  platform::HttpRequest request_;
  platform::HttpLimits limits_;
  platform::StopToken stop_;
  std::shared_ptr<Exchange> exchange_ = std::make_shared<Exchange>();
};

}  // namespace services
