/*
 * Serves client connections for httplib, one at a time on a request thread, with a deadline on
 * each request's headers. The connection loop waits for a first byte, hands the stream to the
 * library's request processing and repeats while the connection may stay open. The stream enforces
 * the deadline in its reads until it is told that the headers have been read. The static calls
 * reach the stream through a thread-local pointer, so they work on the thread serving the request;
 * elsewhere they do nothing or return a default.
 */
#include "server/connection_server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace server {
namespace {

using Clock = ConnectionServer::Clock;
using std::chrono::milliseconds;

// How often an idle connection looks whether the server has stopped listening.
constexpr milliseconds kStopCheck{50};

// 2 s and 500000 us make 2500 ms; a rest below one millisecond is dropped.
milliseconds ToMilliseconds(time_t seconds, time_t microseconds) {
  return milliseconds(seconds * 1000 + microseconds / 1000);
}

// Whether `fd` becomes ready for `events` within `wait`.
bool Await(int fd, short events, milliseconds wait) {
  pollfd entry{fd, events, 0};
  const auto until = Clock::now() + wait;
  for (;;) {
    // Recomputed after each interrupted poll, so signals do not lengthen the wait. Rounding up
    // keeps it from ending early, and a time already past becomes 0, because poll takes a negative
    // timeout as no limit.
    const auto left = std::chrono::ceil<milliseconds>(until - Clock::now());
    const int ready =
        poll(&entry, 1, static_cast<int>(std::max<milliseconds::rep>(0, left.count())));
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
}

std::pair<std::string, int> NumericAddress(const sockaddr_storage& address, socklen_t length) {
  std::array<char, NI_MAXHOST> host{};
  std::array<char, NI_MAXSERV> port{};
  // The numeric flags avoid a name lookup, which could hold up the request thread.
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                  port.data(), port.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return {"", 0};
  }
  return {host.data(), std::atoi(port.data())};
}

struct StreamLimits {
  milliseconds read;
  milliseconds write;
  milliseconds headers;
};

// One client connection, read through a buffer (httplib reads the request line
// and headers a byte at a time). While a request's headers are pending, a read
// waits no longer than what is left of their deadline.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int fd, StreamLimits limits) : fd_(fd), limits_(limits) {}

  // Waits for the first byte of the next request, at most `idle`; false when
  // none came, or the server stopped listening meanwhile.
  bool AwaitRequest(milliseconds idle, const std::atomic<socket_t>& listener) {
    const auto until = Clock::now() + idle;
    while (listener != INVALID_SOCKET && Clock::now() < until) {
      const auto left = std::chrono::ceil<milliseconds>(until - Clock::now());
      // Bytes of a next request that came with the previous one are already in the buffer, where
      // poll would not see them. Waiting in short slices lets the loop notice a closed listener.
      if (buffered() > 0 || Await(fd_, POLLIN, std::min(left, kStopCheck))) {
        began_ = Clock::now();
        headersRead_ = false;
        return true;
      }
    }
    return false;
  }

  Clock::time_point began() const { return began_; }
  void MarkHeadersRead() { headersRead_ = true; }
  bool headersLate() const { return headersLate_; }
  void CloseAfterAnswer() { closing_ = true; }
  bool closing() const { return closing_ || headersLate_; }

  bool is_readable() const override { return buffered() > 0 || Await(fd_, POLLIN, ReadWait()); }
  bool is_writable() const override { return Await(fd_, POLLOUT, limits_.write); }

  ssize_t read(char* ptr, size_t size) override {
    if (buffered() == 0) {
      // Overdue is checked before polling: with no time left, poll still reports waiting bytes,
      // and a client that keeps sending would not be cut off.
      if (HeadersOverdue() || !is_readable()) {
        headersLate_ = HeadersOverdue();
        return -1;
      }
      const ssize_t got = recv(fd_, buffer_.data(), buffer_.size(), 0);
      if (got <= 0) return got;
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const std::size_t n = std::min(size, buffered());
    std::memcpy(ptr, buffer_.data() + start_, n);
    start_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which
    // would end the process by default. Fewer bytes than asked may be sent; the count tells the
    // caller.
    return send(fd_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::tie(ip, port) = NumericAddress(address, length);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::tie(ip, port) = NumericAddress(address, length);
  }

  socket_t socket() const override { return fd_; }

 private:
  std::size_t buffered() const { return end_ - start_; }
  bool HeadersOverdue() const { return !headersRead_ && Clock::now() >= began_ + limits_.headers; }

  // The per-read limit, cut to what is left of the headers' deadline.
  milliseconds ReadWait() const {
    if (headersRead_) return limits_.read;
    const auto left = std::chrono::ceil<milliseconds>(began_ + limits_.headers - Clock::now());
    // With 5000 ms for both limits and headers begun 4800 ms ago, a read waits at most 200 ms.
    return std::clamp(left, milliseconds(0), limits_.read);
  }

  int fd_;
  StreamLimits limits_;
  std::array<char, 4096> buffer_{};
  // Unread bytes are those from start_ up to end_; equal values mean an empty buffer.
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Clock::time_point began_ = Clock::now();
  bool headersRead_ = false;
  bool headersLate_ = false;
  bool closing_ = false;
};

// The connection this request thread is serving.
thread_local ConnectionStream* serving = nullptr;

}  // namespace

ConnectionServer::ConnectionServer(milliseconds headerTimeout) : headerTimeout_(headerTimeout) {}

void ConnectionServer::WidenBacklog() {
  // Listening again on a listening socket changes its backlog.
  ::listen(svr_sock_, SOMAXCONN);
}

Clock::time_point ConnectionServer::RequestBegan() {
  return serving ? serving->began() : Clock::now();
}

void ConnectionServer::HeadersRead() {
  if (serving) serving->MarkHeadersRead();
}

bool ConnectionServer::HeadersLate() {
  return serving && serving->headersLate();
}

void ConnectionServer::CloseAfterAnswer() {
  if (serving) serving->CloseAfterAnswer();
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
  ConnectionStream stream(
      sock, {ToMilliseconds(read_timeout_sec_, read_timeout_usec_),
             ToMilliseconds(write_timeout_sec_, write_timeout_usec_), headerTimeout_});
  // Points at a local object, so it must be cleared before this function returns: the thread goes
  // on to other connections.
  serving = &stream;
  const milliseconds idle(keep_alive_timeout_sec_ * 1000);
  bool served = false;
  for (std::size_t left = keep_alive_max_count_; left > 0 && stream.AwaitRequest(idle, svr_sock_);
       --left) {
    bool closedByClient = false;
    // On the last permitted request the library is told to close, so the client learns of it in
    // the answer.
    served = process_request(stream, left == 1, closedByClient, nullptr);
    if (!served || closedByClient || stream.closing()) break;
  }
  serving = nullptr;
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace server
