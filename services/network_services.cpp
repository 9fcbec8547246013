#include "services/network_services.h"

#include <utility>

#include "platform/base64.h"
#include "platform/http_client.h"
#include "platform/system.h"
#include "services/embedded_services.h"

namespace services {
namespace {

using nlohmann::json;
using platform::ServicesStatus;

std::string ServerError(long status, const json& body) {
  if (status == 0) return "the services server cannot be reached";
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return body["error"].get<std::string>();
  }
  return "the services server answered " + std::to_string(status);
}

// A member of the answer, or the fallback when it is missing or of another type.
template <class T>
T Member(const json& body, const char* key, T fallback) {
  if (!body.is_object() || !body.contains(key)) return fallback;
  try {
    return body.at(key).get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}

}  // namespace

NetworkGameServices::NetworkGameServices(std::string serverUrl, std::string credentialsPath,
                                         Poster post, std::unique_ptr<ServicesUi> ui,
                                         ServicesHttpLimits limits, Runner run)
    : serverUrl_(std::move(serverUrl)),
      credentialsPath_(std::move(credentialsPath)),
      post_(post),
      ui_(std::move(ui)),
      limits_(limits),
      signIn_(std::move(post)),
      run_(std::move(run)) {
  while (!serverUrl_.empty() && serverUrl_.back() == '/') serverUrl_.pop_back();
  if (!run_) {
    run_ = [this](std::function<void(std::stop_token)> work) {
      ownWorker_ = std::jthread(std::move(work));  // the last drain has ended
    };
  }
}

NetworkGameServices::~NetworkGameServices() {
  ownWorker_.request_stop();
  std::unique_lock lock(mutex_);
  closing_ = true;
  jobs_.clear();
  drained_.wait(lock, [this] { return !draining_; });
}

void NetworkGameServices::Activate(const platform::ServicesConfig& config) {
  if (!platform::IsHttpUrl(serverUrl_)) {
    throw std::runtime_error("the services URL " + serverUrl_ + " is not an http or https URL");
  }
  config_ = config;
  if (!activated_) {
    std::lock_guard lock(credentialsMutex_);
    if (const auto kept = LoadCredentials(credentialsPath_, serverUrl_)) credentials_ = *kept;
    credentials_.serverUrl = serverUrl_;
    remembered_ = !credentials_.token.empty();
  }
  activated_ = true;
  Trace("activated on " + serverUrl_);
}

void NetworkGameServices::Enqueue(std::function<void(std::stop_token)> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (draining_) return;
    draining_ = true;
  }
  run_([this](std::stop_token stop) { Drain(stop); });
}

void NetworkGameServices::Drain(std::stop_token stop) {
  for (;;) {
    std::function<void(std::stop_token)> job;
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty() || closing_ || stop.stop_requested()) {
        jobs_.clear();
        draining_ = false;
        drained_.notify_all();
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job(stop);
  }
}

void NetworkGameServices::Post(std::function<void()> work) {
  post_([alive = std::weak_ptr<char>(lifetime_), work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

NetworkGameServices::Reply NetworkGameServices::Send(const std::string& method,
                                                     const std::string& path, const json& body,
                                                     const std::string& token,
                                                     std::stop_token stop) const {
  const ServicesHttpResponse response =
      SendServicesRequest({method, serverUrl_ + path, token, body.is_null() ? "" : body.dump()},
                          limits_, std::move(stop));
  Reply reply{response.status, response.timedOut, json()};
  if (response.status != 0) {
    reply.body =
        response.body.empty() ? json::object() : json::parse(response.body, nullptr, false);
  }
  return reply;
}

NetworkGameServices::Reply NetworkGameServices::SignedCall(const std::string& method,
                                                           const std::string& path,
                                                           const json& body, std::stop_token stop) {
  Reply reply = Send(method, path, body, Kept().token, stop);
  if (reply.status == 401 && RenewSession(stop))
    reply = Send(method, path, body, Kept().token, stop);
  return reply;
}

bool NetworkGameServices::RenewSession(std::stop_token stop) {
  Credentials c = Kept();
  Reply renewed;
  if (!c.token.empty()) {
    renewed = Send("POST", "/v1/sessions/refresh", json::object(), c.token, stop);
  }
  if (!renewed.ok() && !c.deviceKey.empty()) {
    renewed = Send("POST", "/v1/sessions", {{"player_id", c.playerId}, {"device_key", c.deviceKey}},
                   "", stop);
  }
  c.token = Member<std::string>(renewed.body, "token", "");
  if (!renewed.ok() || c.token.empty()) return false;
  Keep(c);
  return true;
}

Credentials NetworkGameServices::Kept() const {
  std::lock_guard lock(credentialsMutex_);
  return credentials_;
}

void NetworkGameServices::Keep(const Credentials& credentials) {
  std::lock_guard lock(credentialsMutex_);
  credentials_ = credentials;
  try {
    SaveCredentials(credentialsPath_, credentials_);
  } catch (const std::runtime_error& e) {
    // Signed in for this run still; the next run asks again.
    Trace(std::string("sign-in not kept: ") + e.what());
  }
}

void NetworkGameServices::Authenticate(AuthCallback done) {
  if (!signIn_.Wait(activated_, std::move(done))) return;  // answered, or a sign-in is under way
  if (!remembered_) {
    AskForName();
    return;
  }
  Enqueue([this](std::stop_token stop) {
    const Reply reply = SignedCall("GET", "/v1/me", nullptr, stop);
    Post([this, reply] { AnswerSignIns(reply); });
  });
}

void NetworkGameServices::AskForName() {
  ui_->AskPlayerName(SuggestedPlayerName(), [this](std::optional<std::string> name) {
    if (!name || name->empty()) {
      AnswerSignIns({401, false, {{"error", kSignInCancelled}}});
      return;
    }
    Enqueue([this, name = *name](std::stop_token stop) {
      const Reply reply = SignUpOrBackIn(name, stop);
      Post([this, reply] { AnswerSignIns(reply); });
    });
  });
}

NetworkGameServices::Reply NetworkGameServices::SignUpOrBackIn(const std::string& name,
                                                               std::stop_token stop) {
  // The name this device signed in with before is its account again, as with
  // the embedded back end; another name is a new account.
  if (name == Kept().displayName && RenewSession(stop)) {
    return {200, false, {{"player_id", Kept().playerId}, {"display_name", name}}};
  }
  Reply made = Send("POST", "/v1/accounts", {{"display_name", name}}, "", stop);
  if (!made.ok()) return made;
  Keep({serverUrl_, Member<std::string>(made.body, "player_id", ""), name,
        Member<std::string>(made.body, "device_key", ""),
        Member<std::string>(made.body, "token", "")});
  return made;
}

void NetworkGameServices::AnswerSignIns(const Reply& reply) {
  if (!reply.ok() || !reply.body.contains("player_id")) {
    signIn_.Fail(ServerError(reply.status, reply.body));
    return;
  }
  Account account{Member<std::string>(reply.body, "player_id", ""),
                  Member<std::string>(reply.body, "display_name", "")};
  remembered_ = true;
  Trace("signed in as " + account.displayName);
  signIn_.Succeed(std::move(account));
}

void NetworkGameServices::SignOut() {
  signIn_.SignOut();
  openGames_.clear();
  remembered_ = false;
  // Forgotten here at once; the device key stays, so the same name signs back in.
  Credentials c = Kept();
  const std::string token = std::exchange(c.token, "");
  Keep(c);
  if (token.empty()) return;
  Enqueue([this, token](std::stop_token stop) {
    Send("DELETE", "/v1/sessions/current", nullptr, token, stop);
  });
}

std::vector<platform::LeaderboardEntry> NetworkGameServices::FetchEntries(
    const std::string& boardId, std::stop_token stop) {
  const std::string scores = "/v1/leaderboards/" + boardId + "/scores";
  const Reply top =
      SignedCall("GET", scores + "?limit=" + std::to_string(kTopEntries), nullptr, stop);
  std::vector<platform::LeaderboardEntry> entries;
  const std::string playerId = Kept().playerId;
  bool ownListed = false;
  for (const json& e : Member<json>(top.body, "entries", json::array())) {
    const std::string id = Member<std::string>(e, "player_id", "");
    ownListed = ownListed || id == playerId;
    entries.push_back({id, GroupedNumber(Member<std::int64_t>(e, "value", 0))});
  }
  if (!top.ok()) return {};
  if (!ownListed) {
    const json own =
        Member<json>(SignedCall("GET", scores + "/me", nullptr, stop).body, "entry", json());
    if (own.is_object()) {
      entries.push_back({Member<std::string>(own, "player_id", ""),
                         GroupedNumber(Member<std::int64_t>(own, "value", 0))});
    }
  }
  return entries;
}

void NetworkGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback done) {
  if (!signIn_.signedIn()) {
    post_([done] { done({}); });
    return;
  }
  Enqueue([this, leaderboardId, done](std::stop_token stop) {
    const std::vector<platform::LeaderboardEntry> entries = FetchEntries(leaderboardId, stop);
    Post([done, entries] { done(entries); });
  });
}

void NetworkGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                      ReportCallback done) {
  if (!signIn_.signedIn()) {
    post_([done] { done(false); });
    return;
  }
  Enqueue([this, score, leaderboardId, done](std::stop_token stop) {
    const Reply reply = SignedCall("POST", "/v1/leaderboards/" + leaderboardId + "/scores",
                                   {{"value", score}}, stop);
    if (!reply.ok()) Trace("score not reported: " + ServerError(reply.status, reply.body));
    Post([done, ok = reply.ok()] { done(ok); });
  });
}

void NetworkGameServices::ShowLeaderboardUI() {
  if (!signIn_.signedIn()) return;
  Enqueue([this](std::stop_token stop) {
    const Reply boards = SignedCall("GET", "/v1/leaderboards", nullptr, stop);
    if (!boards.ok()) {
      Trace("leaderboards not shown: " + ServerError(boards.status, boards.body));
      return;
    }
    std::vector<BoardStanding> standings;
    for (const json& id : Member<json>(boards.body, "boards", json::array())) {
      if (!id.is_string()) continue;
      const std::string scores = "/v1/leaderboards/" + id.get<std::string>() + "/scores";
      BoardStanding board{id.get<std::string>(), {}, 0, 0};
      const Reply top =
          SignedCall("GET", scores + "?limit=" + std::to_string(kTopEntries), nullptr, stop);
      for (const json& e : Member<json>(top.body, "entries", json::array())) {
        board.top.push_back({Member<std::string>(e, "player_id", ""),
                             Member<std::string>(e, "display_name", ""),
                             Member<std::int64_t>(e, "value", 0)});
      }
      const json own =
          Member<json>(SignedCall("GET", scores + "/me", nullptr, stop).body, "entry", json());
      board.playerRank = static_cast<int>(Member<std::int64_t>(own, "rank", 0));
      board.playerValue = Member<std::int64_t>(own, "value", 0);
      standings.push_back(std::move(board));
    }
    Post([this, standings] { ui_->ShowLeaderboards(standings); });
  });
}

ServicesStatus NetworkGameServices::SavedGamesReady() const {
  if (!activated_ || !config_.enableSavedGames)
    return ServicesStatus::Failure("SavedGamesDisabled");
  if (!signIn_.signedIn()) return ServicesStatus::Failure("NotAuthenticated");
  return ServicesStatus::Success();
}

ServicesStatus NetworkGameServices::StatusOf(const Reply& reply) {
  if (reply.ok()) return ServicesStatus::Success();
  if (reply.status == 0)
    return ServicesStatus::Failure(reply.timedOut ? "Timeout" : "NetworkError");
  if (reply.status == 401) return ServicesStatus::Failure("NotAuthenticated");
  if (reply.status == 413) return ServicesStatus::Failure("DataTooLarge");
  if (reply.status == 429) return ServicesStatus::Failure("RateLimited");
  if (reply.status >= 500) return ServicesStatus::Failure("ServiceUnavailable");
  if (reply.status < 300) return ServicesStatus::Failure("BadResponse");
  return ServicesStatus::Failure("RequestRefused");
}

void NetworkGameServices::OpenSavedGame(const std::string& name, platform::DataSource,
                                        platform::ConflictResolution, OpenCallback done) {
  const ServicesStatus ready = SavedGamesReady();
  if (!ready.ok()) {
    post_([done, ready] { done(ready, {}); });
    return;
  }
  Enqueue([this, name, done](std::stop_token stop) {
    const Reply reply =
        SignedCall("POST", "/v1/saved-games/" + name + "/open", json::object(), stop);
    Post([this, name, done, reply] {
      ServicesStatus status = StatusOf(reply);
      platform::SavedGameHandle handle;
      if (status.ok()) {
        handle = {nextHandle_++, name};
        openGames_[handle.id] = {name, Member<std::int64_t>(reply.body, "version", 0)};
      } else {
        Trace("saved game not opened: " + status.name);
      }
      done(status, handle);
    });
  });
}

void NetworkGameServices::CommitUpdate(const platform::SavedGameHandle& handle,
                                       const platform::SavedGameUpdate& update,
                                       const platform::Bytes& data, CommitCallback done) {
  ServicesStatus status = SavedGamesReady();
  const auto open = openGames_.find(handle.id);
  if (status.ok() && open == openGames_.end()) status = ServicesStatus::Failure("BadHandle");
  if (!status.ok()) {
    post_([done, status] { done(status); });
    return;
  }
  const json body = {{"base_version", open->second.version},
                     {"description", update.description},
                     {"played_time_ms", update.playedTimeMs},
                     {"data", platform::Base64Encode(std::string(data.begin(), data.end()))}};
  const std::string path = "/v1/saved-games/" + open->second.name + "/commits";
  Enqueue([this, path, body, id = handle.id, done](std::stop_token stop) {
    const Reply reply = SignedCall("POST", path, body, stop);
    Post([this, id, done, reply] {
      const ServicesStatus status = StatusOf(reply);
      if (status.ok()) openGames_.erase(id);
      if (!status.ok()) Trace("saved game not written: " + status.name);
      done(status);
    });
  });
}

void NetworkGameServices::ReadData(const platform::SavedGameHandle& handle, ReadCallback done) {
  ServicesStatus status = SavedGamesReady();
  const auto open = openGames_.find(handle.id);
  if (status.ok() && open == openGames_.end()) status = ServicesStatus::Failure("BadHandle");
  if (!status.ok() || open->second.version == 0) {
    post_([done, status] { done(status, {}); });
    return;
  }
  const std::string path =
      "/v1/saved-games/" + open->second.name + "/versions/" + std::to_string(open->second.version);
  Enqueue([this, path, done](std::stop_token stop) {
    const Reply reply = SignedCall("GET", path, nullptr, stop);
    ServicesStatus status = StatusOf(reply);
    std::optional<std::string> data;
    if (status.ok()) data = platform::Base64Decode(Member<std::string>(reply.body, "data", "*"));
    if (status.ok() && !data) status = ServicesStatus::Failure("BadResponse");
    const platform::Bytes bytes =
        data ? platform::Bytes(data->begin(), data->end()) : platform::Bytes();
    Post([done, status, bytes] { done(status, bytes); });
  });
}

void NetworkGameServices::Trace(const std::string& line) const {
  if (config_.debugLog) platform::ConsoleWrite("[services] " + line);
}

std::string CredentialsPath(const std::string& dataDir) {
  return dataDir + "/services_sign_in.json";
}

}  // namespace services
