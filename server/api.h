// The services API as plain values: a request in, a response out, with no
// network in between (the HTTP front end and the fuzz target both drive it).
// Every answer is JSON; an error is {"error": "...", "code": "..."}.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "server/config.h"
#include "server/rate_limiter.h"
#include "server/store.h"

namespace server {

struct ApiRequest {
  std::string method;
  std::string path;  // without the query
  std::map<std::string, std::string> query;
  std::string authorization;  // the Authorization header
  std::string body;
  std::string remoteAddress;
};

struct ApiResponse {
  int status = 200;
  std::string body;
  // The route's path template for the request log ("/v1/leaderboards/{board}/scores").
  std::string route;
  // Seconds, for a 429.
  int retryAfter = 0;
};

class Api {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Api(const ServerConfig& config, Store& store, Pool& pool, Clock clock = nullptr);

  // Never throws: every failure is an error response.
  ApiResponse Handle(const ApiRequest& request);

 private:
  struct Call;
  using Handler = ApiResponse (Api::*)(Call&);
  struct Route {
    std::string method;
    std::string pattern;
    Handler handler;
    bool signedIn;
  };

  ApiResponse Dispatch(const ApiRequest& request, const Route& route,
                       const std::vector<std::string>& params);
  // Runs the handler; a refusal becomes its error answer.
  ApiResponse Answer(Call& call, Handler handler);
  ApiResponse CreateAccount(Call& call);
  ApiResponse OpenSession(Call& call);
  ApiResponse RefreshSession(Call& call);
  ApiResponse SignOut(Call& call);
  ApiResponse Me(Call& call);
  ApiResponse Boards(Call& call);
  ApiResponse ReportScore(Call& call);
  ApiResponse TopScores(Call& call);
  ApiResponse OwnRank(Call& call);
  ApiResponse OpenSavedGame(Call& call);
  ApiResponse ReadSavedGame(Call& call);
  ApiResponse CommitSavedGame(Call& call);
  ApiResponse PublishedVersion(Call& call);
  ApiResponse Health(Call& call);
  ApiResponse Ready(Call& call);

  const BoardConfig* FindBoard(const std::string& id) const;

  const ServerConfig& config_;
  Store& store_;
  Pool& pool_;
  RateLimiter addressLimits_;
  RateLimiter tokenLimits_;
  std::vector<Route> routes_;
  Clock clock_;
};

}  // namespace server
