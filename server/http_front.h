// The services API over HTTP/1.1 (cpp-httplib): limits on slow and large
// requests (a deadline for the headers, another for the whole request), the request log (one JSON
// line a request: method, route, status, milliseconds; never a token or a body) and a stop that
// lets the requests in flight finish.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "server/api.h"
#include "server/config.h"

namespace server {

class ConnectionServer;

class HttpFront {
 public:
  // `log` takes one finished line at a time, from any request thread.
  HttpFront(const ServerConfig& config, Api& api, std::function<void(const std::string&)> log);
  ~HttpFront();

  // Binds the configured address and port (0: a free one); returns the port, or
  // -1 when it cannot be bound.
  int Bind();
  // Serves until Stop(); returns false when serving failed.
  bool Run();
  // Stops accepting; Run() returns once the requests in flight have finished.
  void Stop();

 private:
  void Install();

  const ServerConfig& config_;
  Api& api_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<ConnectionServer> http_;
};

}  // namespace server
