// HTTP servers on 127.0.0.1 for tests: a real one (cpp-httplib) that handlers
// fill in, and a raw one that answers with scripted bytes, pauses included, for
// the answers a real server library will not give (HTTP/1.0, garbage, a stall).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP/1.1 server: register handlers on server(), then Start().
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }

  // Starts listening on a free port; returns the base URL ("http://127.0.0.1:PORT").
  std::string Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    return url();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Answers every connection with `steps` (bytes, then a pause), then closes it.
class RawHttpServer {
 public:
  struct Step {
    std::string bytes;
    std::chrono::milliseconds pauseAfter{0};
  };

  explicit RawHttpServer(std::vector<Step> steps) : steps_(std::move(steps)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The head of the last request received (request line and header lines).
  std::string lastRequest() {
    std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      Answer(connection);
      close(connection);
    }
  }

  void Answer(int connection) {
    std::string head;
    char c = 0;
    while (head.find("\r\n\r\n") == std::string::npos && recv(connection, &c, 1, 0) == 1) head += c;
    {
      std::lock_guard lock(mutex_);
      request_ = head;
    }
    for (const Step& step : steps_) {
      if (!step.bytes.empty()) send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, step.pauseAfter, [this] { return stopping_; })) return;
    }
  }

  std::vector<Step> steps_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string request_;
};
