/*
 * Puts the API behind an HTTP server: it turns an HTTP request into an ApiRequest, calls Handle
 * and copies the answer back. The catch-all routes leave path matching to the API. Before routing,
 * the header deadline is lifted and CORS is settled; then the time limit is checked, a POST or PUT
 * body is read in pieces, and the API is called. A thread-local trace carries the start time and
 * route from the handlers to the log. Bind must come before Run, and the config and API must
 * outlive the object, which keeps references to them.
 */
#include "server/http_front.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "server/connection_server.h"
#include "server/cors.h"

namespace server {
namespace {

using Clock = ConnectionServer::Clock;

// What the request thread knows of the request it serves: when its handler
// started, and its route.
struct RequestTrace {
  Clock::time_point handled;
  std::string route;
};
thread_local RequestTrace trace;

std::string ErrorBody(const std::string& code, const std::string& message) {
  return nlohmann::json{{"error", message}, {"code", code}}.dump();
}

ApiRequest ToApiRequest(const httplib::Request& req, std::string body) {
  ApiRequest request;
  request.method = req.method;
  request.path = req.path;
  // A repeated key keeps its first value, because emplace ignores later ones: ?a=5&a=9 passes on
  // 5.
  for (const auto& [key, value] : req.params) request.query.emplace(key, value);
  request.authorization = req.get_header_value("Authorization");
  request.body = std::move(body);
  request.remoteAddress = req.remote_addr;
  return request;
}

std::string LogLine(const httplib::Request& req, const httplib::Response& res) {
  // The cast to long below cuts this to two decimals: 12.3456 ms becomes 1234, then 12.34.
  const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - trace.handled).count();
  return nlohmann::json{{"method", req.method},
                        {"route", trace.route.empty() ? "(refused)" : trace.route},
                        {"status", res.status},
                        {"ms", static_cast<double>(static_cast<long>(ms * 100)) / 100}}
      .dump();
}

}  // namespace

HttpFront::HttpFront(const ServerConfig& config, Api& api,
                     std::function<void(const std::string&)> log)
    : config_(config),
      api_(api),
      log_(std::move(log)),
      http_(std::make_unique<ConnectionServer>(std::chrono::milliseconds(config.headerTimeoutMs))) {
  Install();
}

// Defined here because deleting the ConnectionServer needs its full type, which the header only
// declares.
HttpFront::~HttpFront() = default;

void HttpFront::Install() {
  httplib::Server& http = *http_;
  const int threads = config_.threads;
  // httplib owns the pool returned here. A connection holds its thread while it is kept alive, so
  // this count also bounds the connections served at once.
  http.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<std::size_t>(threads));
  };
  const auto readTimeout = std::chrono::milliseconds(config_.readTimeoutMs);
  http.set_read_timeout(readTimeout);
  http.set_write_timeout(readTimeout);
  http.set_keep_alive_timeout(std::max<time_t>(1, config_.readTimeoutMs / 1000));
  // A client keeps its connection for many requests (the library's default is 5).
  http.set_keep_alive_max_count(1000);
  http.set_payload_max_length(static_cast<std::size_t>(config_.maxBodyBytes));
  // Small answers go out at once, not after the peer's delayed acknowledgement.
  http.set_tcp_nodelay(true);

  const auto requestTimeout = std::chrono::milliseconds(config_.requestTimeoutMs);
  // The lambdas below are copied into the server, because this function's locals are gone by the
  // time a request runs.
  const auto answer = [this](const httplib::Request& req, httplib::Response& res,
                             std::string body) {
    const ApiResponse response = api_.Handle(ToApiRequest(req, std::move(body)));
    trace.route = response.route;
    res.status = response.status;
    if (response.retryAfter > 0) res.set_header("Retry-After", std::to_string(response.retryAfter));
    if (!response.body.empty()) res.set_content(response.body, "application/json");
  };
  const auto timedOut = [](httplib::Response& res) {
    // The Connection header tells the client; this call makes the connection loop stop, so unread
    // bytes are not taken for a next request.
    ConnectionServer::CloseAfterAnswer();
    res.status = 408;
    res.set_header("Connection", "close");
    res.set_content(ErrorBody("timeout", "the request took too long"), "application/json");
  };
  const auto begin = [requestTimeout, timedOut](httplib::Response& res) {
    trace.handled = Clock::now();
    trace.route.clear();
    // Time already spent on the headers counts against the request's limit.
    if (trace.handled - ConnectionServer::RequestBegan() <= requestTimeout) return true;
    timedOut(res);
    return false;
  };
  const auto withoutBody = [answer, begin](const httplib::Request& req, httplib::Response& res) {
    if (begin(res)) answer(req, res, "");
  };
  // A body is read in pieces, so that one that trickles in is cut at the time limit.
  const auto maxBody = static_cast<std::size_t>(config_.maxBodyBytes);
  const auto withBody = [answer, begin, timedOut, requestTimeout, maxBody](
                            const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& read) {
    if (!begin(res)) return;
    std::string body;
    bool late = false;
    // A declared size over the limit is refused before reading. With no Content-Length the value
    // is 0, and the running check on the body's size decides: at a limit of 131072 bytes, one more
    // is too many.
    bool tooLarge =
        std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > maxBody;
    const bool whole = !tooLarge && read([&](const char* data, std::size_t length) {
      body.append(data, length);
      late = Clock::now() - ConnectionServer::RequestBegan() > requestTimeout;
      tooLarge = body.size() > maxBody;
      // Returning false stops the reader, which then reports the body as not whole.
      return !late && !tooLarge;
    });
    // Lateness is tested first, since a late body is also not whole and would otherwise get a 400.
    if (late) return timedOut(res);
    if (!whole) {
      res.status = tooLarge ? 413 : 400;
      res.set_header("Connection", "close");
      res.set_content(tooLarge ? ErrorBody("too_large", "the request body is too large")
                               : ErrorBody("bad_request", "the request body did not arrive whole"),
                      "application/json");
      return;
    }
    answer(req, res, std::move(body));
  };
  http.Get(".*", withoutBody);
  http.Delete(".*", withoutBody);
  http.Post(".*", withBody);
  http.Put(".*", withBody);

  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // This runs once the headers are parsed and before a body is read, so from here reads have the
    // plain read timeout and the request's own limit bounds the body.
    ConnectionServer::HeadersRead();
    return AnswerCors(config_.corsOrigins, req, res) ? httplib::Server::HandlerResponse::Handled
                                                     : httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_error_handler([timedOut](const httplib::Request&, httplib::Response& res) {
    // Late headers do not reach a route, so their 408 is made here. A body already set, such as
    // the API's own error JSON, is kept.
    if (ConnectionServer::HeadersLate()) return timedOut(res);
    if (!res.body.empty()) return;
    const bool tooLarge = res.status == 413 || res.status == 414;
    res.set_content(tooLarge ? ErrorBody("too_large", "the request is too large")
                             : ErrorBody("bad_request", "the request is malformed"),
                    "application/json");
  });
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(ErrorBody("internal", "the request failed"), "application/json");
      });
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    log_(LogLine(req, res));
  });
}

int HttpFront::Bind() {
  const int port = config_.port == 0 ? http_->bind_to_any_port(config_.listenAddress)
                   : http_->bind_to_port(config_.listenAddress, config_.port) ? config_.port
                                                                              : -1;
  // The listening socket exists only after a successful bind.
  if (port > 0) http_->WidenBacklog();
  return port;
}

bool HttpFront::Run() {
  return http_->listen_after_bind();
}

void HttpFront::Stop() {
  http_->stop();
}

}  // namespace server
