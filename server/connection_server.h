// cpp-httplib's server with connection handling of its own.
// - httplib bounds each read of a request, but not the request line and headers
//   as a whole: a client sending one byte a second would hold a request thread
//   for as long as it likes. Here every request's line and headers must arrive
//   within a deadline counted from their first byte; a client that misses it is
//   answered 408 (when the request line had arrived) and its connection is
//   closed. The connection loop is the library's own otherwise: keep-alive up to
//   the configured count and idle time, and an end once the server stops.
// - httplib listens with a backlog of 5; a burst of clients connecting at once
//   would see the rest wait a second for their connection to be retried.
#pragma once

#include <httplib.h>

#include <chrono>

namespace server {

class ConnectionServer : public httplib::Server {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ConnectionServer(std::chrono::milliseconds headerTimeout);

  // Gives the bound socket the system's listen backlog.
  void WidenBacklog();

  // Called on a request thread, about the request it is serving:
  // when the request's first byte arrived;
  static Clock::time_point RequestBegan();
  // that its headers have all been read, which lifts their deadline;
  static void HeadersRead();
  // whether its headers missed their deadline;
  static bool HeadersLate();
  // that its connection is closed once it is answered.
  static void CloseAfterAnswer();

 private:
  bool process_and_close_socket(socket_t sock) override;

  std::chrono::milliseconds headerTimeout_;
};

}  // namespace server
