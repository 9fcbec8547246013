// HTTP GET for the game's few remote reads, behind a narrow interface so that
// tests can put in a double. The default client runs libcurl on the calling
// thread; callers run it on a worker thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/stop_token.h"

namespace platform {

// Bounds of one request: a slow or hostile server costs at most these.
struct HttpLimits {
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds totalTimeout{5000};
  // A longer body fails the request.
  std::size_t maxBodyBytes = 4096;
  // Redirects followed, each only to http or https.
  long maxRedirects = 3;
};

// What a request brought back. `error` is empty when a response arrived (of any status).
struct HttpResponse {
  long status = 0;
  std::string body;
  std::string error;

  // A response arrived with a 2xx status.
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Fetches `url` (http or https only), decoding a compressed body. Blocks until
  // the response, a failure, a limit or a stop request on `stop`. Never throws.
  virtual HttpResponse Get(const std::string& url, const HttpLimits& limits, StopToken stop) = 0;
};

// Whether `url` starts with "http://" or "https://" (letter case ignored).
bool IsHttpUrl(const std::string& url);

// The client the game uses: libcurl unless a test put in another.
HttpClient& CurrentHttpClient();

// Puts in `client` (tests); nullptr restores libcurl. The client must outlive its use.
void SetHttpClient(HttpClient* client);

}  // namespace platform
