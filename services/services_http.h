// One HTTP exchange with the services server over libcurl: any method, JSON in
// and out, a bearer token, and bounds on time and size. Blocking: the network
// back end calls it on its worker thread. Nothing is logged, so a token never
// reaches a log.
#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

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

// Never throws.
ServicesHttpResponse SendServicesRequest(const ServicesHttpRequest& request,
                                         const ServicesHttpLimits& limits, std::stop_token stop);

}  // namespace services
