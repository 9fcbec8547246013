// HTTP for the game's few remote calls, behind a narrow interface so that a back
// end can bring its own client and tests can put in a double. The desktop's
// client runs libcurl on the calling thread, so callers run it on a worker
// thread; the browser's is asynchronous and answers on the screen thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/stop_token.h"

namespace platform {

// Bounds of one request: a slow or hostile server costs at most these.
struct HttpLimits {
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds totalTimeout{5000};
  // A longer body fails the request.
  std::size_t maxBodyBytes = 4096;
  // Redirects followed, each only to http or https; 0 follows none.
  long maxRedirects = 3;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Sent as they are ("Authorization", "Bearer ..."); never logged.
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent when not empty.
  std::string body;
};

// What a request brought back. `error` is empty when a response arrived (of any status).
struct HttpResponse {
  long status = 0;
  std::string body;
  std::string error;
  // The failure was a time limit.
  bool timedOut = false;

  // A response arrived with a 2xx status.
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpDone = std::function<void(HttpResponse)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Sends `request` (http or https only), decoding a compressed body, and hands
  // `done` the outcome exactly once: a response, a failure, a limit or a stop
  // request on `stop`. A blocking client (libcurl) calls `done` before Send
  // returns, on the calling thread; an asynchronous one (the browser's) later,
  // on the screen thread. Never throws.
  virtual void Send(const HttpRequest& request, const HttpLimits& limits, StopToken stop,
                    HttpDone done) = 0;
};

// Whether `url` starts with "http://" or "https://" (letter case ignored).
bool IsHttpUrl(const std::string& url);

// `text` as one segment of a URL's path: every byte but letters, digits and
// "-._~" percent-encoded. Nothing for "", "." and "..", which no encoding keeps
// from being read as a step through the path.
std::optional<std::string> UrlPathSegment(std::string_view text);

// The client the game uses: the one the back end or a test put in, else the
// build's own (libcurl on the desktop; one that fails every request elsewhere).
HttpClient& CurrentHttpClient();

// Puts in `client`; nullptr restores the build's own. The client must outlive its use.
void SetHttpClient(HttpClient* client);

}  // namespace platform
