/*
 * Turns the game's services calls into HTTP requests to one server and runs them in order, one job
 * at a time. A public method checks what it can on the screen thread and passes the rest to
 * Enqueue as a coroutine; DrainJobs awaits the queued jobs one after another, and each posts its
 * answer back with Post. Requests made for the player go through SignedCall, which renews the
 * session once when the server answers 401. The queue and the drain's state are guarded by mutex_,
 * the kept sign-in by credentialsMutex_.
 */
#include "services/network_services.h"

#include <utility>

#include "platform/base64.h"
#include "platform/http_client.h"

namespace services {
namespace {

using nlohmann::json;
using platform::ServicesStatus;

std::string ServerError(long status, const json& body) {
  if (status == 0) return "the services server cannot be reached";
  // Uses the server's own text if there is one. A 502 with an HTML page has no JSON object as its
  // body, so it reads "the services server answered 502".
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return body["error"].get<std::string>();
  }
  return "the services server answered " + std::to_string(status);
}

// A member of the answer, or the fallback when it is missing or of another type.
template <class T>
T Member(const json& body, const char* key, T fallback) {
  // The check makes null and unparsable bodies give the fallback too, so callers may read members
  // before they look at the status. A member of the wrong type throws in get() and ends the same
  // way: "value": "12" read as a number gives the fallback.
  if (!body.is_object() || !body.contains(key)) return fallback;
  try {
    return body.at(key).get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}

// What an unsigned call sends as its token.
const std::string kNoToken;

// A request to the server's `path`.
NetworkGameServices::Call GetRequest(std::string path) {
  // The nullptr makes a JSON null, which Send turns into an empty request body. An empty object
  // would be sent as "{}" instead.
  return {"GET", std::move(path), nullptr};
}
NetworkGameServices::Call DeleteRequest(std::string path) {
  return {"DELETE", std::move(path), nullptr};
}
NetworkGameServices::Call PostRequest(std::string path, json body) {
  return {"POST", std::move(path), std::move(body)};
}

// The path of a board's scores, or of a saved game, with its name as one path
// segment; nothing for a name no segment can carry.
std::optional<std::string> ScoresPath(const std::string& boardId) {
  const auto segment = platform::UrlPathSegment(boardId);
  if (!segment) return std::nullopt;
  return "/v1/leaderboards/" + *segment + "/scores";
}

std::optional<std::string> SavedGamePath(const std::string& name) {
  const auto segment = platform::UrlPathSegment(name);
  if (!segment) return std::nullopt;
  return "/v1/saved-games/" + *segment;
}

}  // namespace

NetworkGameServices::NetworkGameServices(std::string serverUrl, std::string credentialsPath,
                                         Poster post, std::unique_ptr<ServicesUi> ui,
                                         ServicesHttpLimits limits, Runner run)
    : ServicesClient(std::move(post), std::move(ui)),
      serverUrl_(std::move(serverUrl)),
      credentialsPath_(std::move(credentialsPath)),
      limits_(limits),
      run_(std::move(run)) {
  while (!serverUrl_.empty() && serverUrl_.back() == '/') serverUrl_.pop_back();
  // Without a runner from outside, each drain gets a thread of its own. Enqueue starts a drain
  // only after the last one cleared draining_, so the join below waits at most for the tail of a
  // thread that has finished its jobs.
  if (!run_) {
    run_ = [this](Drain drain) {
      if (ownWorker_.joinable()) ownWorker_.join();  // the last drain has ended
      ownWorker_ =
          std::thread([this, drain = std::move(drain)] { drain(ownStop_.get_token(), [] {}); });
    };
  }
}

NetworkGameServices::~NetworkGameServices() {
  // Asked first, so that a drain on the own worker learns of the stop before this thread begins to
  // wait for it.
  ownStop_.request_stop();
  {
    std::unique_lock lock(mutex_);
    closing_ = true;
    // Jobs that have not begun are dropped and their callbacks never run. A job already under way
    // is waited for, unless its drain is suspended.
    jobs_.clear();
    drained_.wait(lock, [this] { return !draining_ || suspendedDrain_; });
    // A drain suspended on an asynchronous client would go on only where that
    // client answers, this thread: it ends here instead.
    if (suspendedDrain_) suspendedDrain_.destroy();
  }
  // The drain reports its end slightly before its thread finishes, and a std::thread destroyed
  // while still joinable ends the program.
  if (ownWorker_.joinable()) ownWorker_.join();
}

void NetworkGameServices::Activate(const platform::ServicesConfig& config) {
  if (!platform::IsHttpUrl(serverUrl_)) {
    throw std::runtime_error("the services URL " + serverUrl_ + " is not an http or https URL");
  }
  Configure(config);
  // A repeated activation keeps the sign-in held in memory and does not read the file again.
  if (!activated()) {
    std::lock_guard lock(credentialsMutex_);
    if (const auto kept = LoadCredentials(credentialsPath_, serverUrl_)) credentials_ = *kept;
    credentials_.serverUrl = serverUrl_;
    // Only a kept token counts as remembered. After a sign-out just the device key is left, so
    // Authenticate asks for the name again.
    remembered_ = !credentials_.token.empty();
  }
  MarkActivated(serverUrl_);
}

void NetworkGameServices::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // A drain under way will find the new job itself. Testing and setting draining_ under the same
    // lock as the push keeps it to one drain at a time.
    if (draining_) return;
    draining_ = true;
  }
  // Called with mutex_ released: a runner may run the drain right here, and DrainJobs takes the
  // same mutex.
  run_([this](platform::StopToken stop, std::function<void()> ended) {
    const engine::coroutine_handle<> suspended = StartCall(DrainJobs(stop), std::move(ended));
    // Suspended: it waits for an asynchronous client, which answers on the
    // screen thread, so this client is still there.
    if (!suspended) return;
    std::lock_guard lock(mutex_);
    suspendedDrain_ = suspended;
  });
}

Async<void> NetworkGameServices::DrainJobs(platform::StopToken stop) {
  for (;;) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      // Finding the queue empty and clearing draining_ happen under one lock. Otherwise Enqueue
      // could add a job in between, see a drain still running, and leave the job with nobody to
      // run it.
      if (jobs_.empty() || closing_ || stop.stop_requested()) {
        jobs_.clear();
        draining_ = false;
        suspendedDrain_ = {};
        drained_.notify_all();
        co_return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // `job` has to stay alive until this await ends: a coroutine lambda reads its captures through
    // the lambda object, which lives in `job`. The lock is released by now, so new jobs can be
    // added meanwhile.
    co_await job(stop);
  }
}

void NetworkGameServices::Post(std::function<void()> work) {
  // The work usually holds a bare `this`, so it is dropped if the client has gone by the time the
  // screen thread reaches it. The weak pointer does not keep the client alive.
  PostToScreen([alive = std::weak_ptr<char>(lifetime_), work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

Async<NetworkGameServices::Reply> NetworkGameServices::Send(const Call& call,
                                                            const std::string& token,
                                                            const platform::StopToken& stop) const {
  const std::weak_ptr<const void> alive = lifetime_;
  const ServicesHttpRequest request{call.method, serverUrl_ + call.path, std::move(token),
                                    call.body.is_null() ? std::string() : call.body.dump()};
  const ServicesHttpResponse response = co_await SendServicesRequest(request, limits_, stop, alive);
  Reply reply{response.status, response.timedOut, json()};
  // Without an answer (status 0) the body stays null. An empty body becomes {}, and malformed JSON
  // becomes a discarded value instead of an exception, from which Member returns its fallback.
  if (response.status != 0) {
    reply.body =
        response.body.empty() ? json::object() : json::parse(response.body, nullptr, false);
  }
  co_return reply;
}

Async<NetworkGameServices::Reply> NetworkGameServices::SignedCall(const Call& call,
                                                                  const platform::StopToken& stop) {
  // A copy in this coroutine's frame, because Send takes the token by reference and may suspend
  // while using it.
  const std::string token = Kept().token;
  Reply reply = co_await Send(call, token, stop);
  // Only 401 leads to a renewal; other failures, an unreachable server included, go back as they
  // are.
  if (reply.status != 401) co_return reply;
  // When the renewal fails the caller sees the first 401, which StatusOf turns into
  // "NotAuthenticated".
  if (!co_await RenewSession(stop)) co_return reply;
  const std::string renewed = Kept().token;
  // The second answer is returned whatever it is, so a server that keeps answering 401 cannot
  // cause a loop.
  co_return co_await Send(call, renewed, stop);
  co_return reply;
}

Async<bool> NetworkGameServices::RenewSession(const platform::StopToken& stop) {
  Credentials c = Kept();
  Reply renewed;
  // First the token is refreshed; if there is none or the server refuses, the device key opens a
  // new session. With neither at hand no request is sent and the result is false.
  if (!c.token.empty()) {
    const Call refresh = PostRequest("/v1/sessions/refresh", json::object());
    renewed = co_await Send(refresh, c.token, stop);
  }
  if (!renewed.ok() && !c.deviceKey.empty()) {
    const Call session =
        PostRequest("/v1/sessions", {{"player_id", c.playerId}, {"device_key", c.deviceKey}});
    renewed = co_await Send(session, kNoToken, stop);
  }
  c.token = Member<std::string>(renewed.body, "token", "");
  // A good status without a token counts as a failure too. Returning before Keep leaves the kept
  // sign-in as it was.
  if (!renewed.ok() || c.token.empty()) co_return false;
  // `c` began as a copy of the kept sign-in and only its token has changed, so player id, name and
  // device key are written back as they were.
  Keep(c);
  co_return true;
}

Credentials NetworkGameServices::Kept() const {
  std::lock_guard lock(credentialsMutex_);
  // Returned by value, so that callers can hold it across an await without holding the lock.
  return credentials_;
}

void NetworkGameServices::Keep(const Credentials& credentials) {
  std::lock_guard lock(credentialsMutex_);
  credentials_ = credentials;
  try {
    SaveCredentials(credentialsPath_, credentials_);
    // Runs after a successful write and while credentialsMutex_ is still held, so the handler must
    // not reach Kept or Keep. It may run on whichever thread called Keep.
    if (credentialsKept_) credentialsKept_();
  } catch (const std::runtime_error& e) {
    // Signed in for this run still; the next run asks again.
    Trace(std::string("sign-in not kept: ") + e.what());
  }
}

void NetworkGameServices::Authenticate(AuthCallback done) {
  if (!signIn().Wait(activated(), std::move(done))) return;  // answered, or a sign-in is under way
  if (!remembered_) {
    AskForName();
    return;
  }
  // A remembered token is first tried on the server. If it has expired, SignedCall renews it, so
  // the player is asked for nothing.
  Enqueue([this](const platform::StopToken& stop) -> Async<void> {
    const Call me = GetRequest("/v1/me");
    const Reply reply = co_await SignedCall(me, stop);
    Post([this, reply] { AnswerSignIns(reply); });
  });
}

void NetworkGameServices::AskForName() {
  ui().AskPlayerName(SuggestedPlayerName(), [this](std::optional<std::string> name) {
    if (!name || name->empty()) {
      // A cancelled prompt is dressed up as a 401 reply whose error member holds the message;
      // ServerError reads it back out, so AnswerSignIns handles this case like a server's refusal.
      AnswerSignIns({401, false, {{"error", kSignInCancelled}}});
      return;
    }
    Enqueue([this, name = *name](const platform::StopToken& stop) -> Async<void> {
      const Reply reply = co_await SignUpOrBackIn(name, stop);
      Post([this, reply] { AnswerSignIns(reply); });
    });
  });
}

Async<NetworkGameServices::Reply> NetworkGameServices::SignUpOrBackIn(
    const std::string& name, const platform::StopToken& stop) {
  // The name this device signed in with before is its account again, as with
  // the embedded back end; another name is a new account.
  bool backIn = name == Kept().displayName;
  // If the renewal fails, the code goes on to ask for a new account under the same name; when the
  // server cannot be reached, that request fails as well and its reply is the answer.
  if (backIn) backIn = co_await RenewSession(stop);
  if (backIn) {
    // Built with the members AnswerSignIns reads from a server's reply, since RenewSession returns
    // only whether it worked.
    const json known = {{"player_id", Kept().playerId}, {"display_name", name}};
    co_return Reply{200, false, known};
  }
  const Call account = PostRequest("/v1/accounts", {{"display_name", name}});
  Reply made = co_await Send(account, kNoToken, stop);
  if (!made.ok()) co_return made;
  // Reached only for a good reply, so a refused name leaves the earlier sign-in in place. A new
  // account replaces it as a whole, the earlier name's device key included.
  Keep({serverUrl_, Member<std::string>(made.body, "player_id", ""), name,
        Member<std::string>(made.body, "device_key", ""),
        Member<std::string>(made.body, "token", "")});
  co_return made;
}

void NetworkGameServices::AnswerSignIns(const Reply& reply) {
  // A good status is not enough: a 200 with neither a player_id nor an error text fails the
  // sign-in with "the services server answered 200".
  if (!reply.ok() || !reply.body.contains("player_id")) {
    signIn().Fail(ServerError(reply.status, reply.body));
    return;
  }
  Account account{Member<std::string>(reply.body, "player_id", ""),
                  Member<std::string>(reply.body, "display_name", "")};
  remembered_ = true;
  Trace("signed in as " + account.displayName);
  signIn().Succeed(std::move(account));
}

void NetworkGameServices::SignOut() {
  ForgetPlayer();
  remembered_ = false;
  // Forgotten here at once; the device key stays, so the same name signs back in.
  Credentials c = Kept();
  // Taken out of the copy, so Keep stores an empty token. The job needs its own copy, because
  // Kept().token is already empty when it runs.
  const std::string token = std::exchange(c.token, "");
  Keep(c);
  if (token.empty()) return;
  Enqueue([this, token](const platform::StopToken& stop) -> Async<void> {
    const Call signOut = DeleteRequest("/v1/sessions/current");
    // Sent with Send and not SignedCall, as a 401 would otherwise renew the session of a player
    // who is signing out. The reply is ignored: on this device the sign-out is already done.
    co_await Send(signOut, token, stop);
  });
}

Async<std::vector<platform::LeaderboardEntry>> NetworkGameServices::FetchEntries(
    const std::string& boardId, const platform::StopToken& stop) {
  const auto scores = ScoresPath(boardId);
  if (!scores) co_return std::vector<platform::LeaderboardEntry>();
  const Call topRead = GetRequest(*scores + "?limit=" + std::to_string(kTopEntries));
  const Reply top = co_await SignedCall(topRead, stop);
  std::vector<platform::LeaderboardEntry> entries;
  const std::string playerId = Kept().playerId;
  bool ownListed = false;
  for (const json& e : Member<json>(top.body, "entries", json::array())) {
    const std::string id = Member<std::string>(e, "player_id", "");
    // Once the player's own id has appeared among the top entries, the flag stays true and the
    // second request below is spared.
    ownListed = ownListed || id == playerId;
    entries.push_back({id, GroupedNumber(Member<std::int64_t>(e, "value", 0))});
  }
  if (!top.ok()) co_return std::vector<platform::LeaderboardEntry>();
  if (!ownListed) {
    const Call ownRead = GetRequest(*scores + "/me");
    const Reply mine = co_await SignedCall(ownRead, stop);
    const json own = Member<json>(mine.body, "entry", json());
    // When the second request fails or the player has no entry, `own` is null and the top entries
    // are returned without it.
    if (own.is_object()) {
      entries.push_back({Member<std::string>(own, "player_id", ""),
                         GroupedNumber(Member<std::int64_t>(own, "value", 0))});
    }
  }
  co_return entries;
}

Async<BoardStanding> NetworkGameServices::FetchStanding(const std::string& boardId,
                                                        const platform::StopToken& stop) {
  BoardStanding board{boardId, {}, 0, 0};
  const auto scores = ScoresPath(boardId);
  if (!scores) co_return board;
  const Call topRead = GetRequest(*scores + "?limit=" + std::to_string(kTopEntries));
  const Reply top = co_await SignedCall(topRead, stop);
  for (const json& e : Member<json>(top.body, "entries", json::array())) {
    board.top.push_back({Member<std::string>(e, "player_id", ""),
                         Member<std::string>(e, "display_name", ""),
                         Member<std::int64_t>(e, "value", 0)});
  }
  // Asked even when the player is among the top entries, because the rank comes from this reply.
  // If either request fails its part keeps the fallback: no rows, or rank 0, which is displayed as
  // "-".
  const Call ownRead = GetRequest(*scores + "/me");
  const Reply mine = co_await SignedCall(ownRead, stop);
  const json own = Member<json>(mine.body, "entry", json());
  board.playerRank = static_cast<int>(Member<std::int64_t>(own, "rank", 0));
  board.playerValue = Member<std::int64_t>(own, "value", 0);
  co_return board;
}

void NetworkGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback done) {
  if (!signIn().signedIn()) {
    // Posted and not called directly, so the callback takes the same way back to the game as after
    // a request.
    PostToScreen([done] { done({}); });
    return;
  }
  Enqueue([this, leaderboardId, done](const platform::StopToken& stop) -> Async<void> {
    const std::vector<platform::LeaderboardEntry> entries =
        co_await FetchEntries(leaderboardId, stop);
    Post([done, entries] { done(entries); });
  });
}

void NetworkGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                      ReportCallback done) {
  // Worked out before queueing, so a board name that fits no path segment is answered with false
  // and no request is made.
  const auto scores = ScoresPath(leaderboardId);
  if (!signIn().signedIn() || !scores) {
    PostToScreen([done] { done(false); });
    return;
  }
  Enqueue([this, score, path = *scores, done](const platform::StopToken& stop) -> Async<void> {
    const Call report = PostRequest(path, {{"value", score}});
    const Reply reply = co_await SignedCall(report, stop);
    if (!reply.ok()) Trace("score not reported: " + ServerError(reply.status, reply.body));
    Post([done, ok = reply.ok()] { done(ok); });
  });
}

void NetworkGameServices::ShowLeaderboardUI() {
  if (!signIn().signedIn()) return;
  Enqueue([this](const platform::StopToken& stop) -> Async<void> {
    const Call list = GetRequest("/v1/leaderboards");
    const Reply boards = co_await SignedCall(list, stop);
    if (!boards.ok()) {
      Trace("leaderboards not shown: " + ServerError(boards.status, boards.body));
      co_return;
    }
    std::vector<BoardStanding> standings;
    for (const json& id : Member<json>(boards.body, "boards", json::array())) {
      if (!id.is_string()) continue;
      const std::string boardId = id.get<std::string>();
      // Boards are read one after another with two requests each, so two boards take five requests
      // with the list, not counting renewals.
      standings.push_back(co_await FetchStanding(boardId, stop));
    }
    Post([this, standings] { ui().ShowLeaderboards(standings); });
  });
}

ServicesStatus NetworkGameServices::StatusOf(const Reply& reply) {
  if (reply.ok()) return ServicesStatus::Success();
  // Status 0 means no answer arrived, and only timedOut tells a slow server from one that could
  // not be reached.
  if (reply.status == 0)
    return ServicesStatus::Failure(reply.timedOut ? "Timeout" : "NetworkError");
  if (reply.status == 401) return ServicesStatus::Failure("NotAuthenticated");
  if (reply.status == 413) return ServicesStatus::Failure("DataTooLarge");
  if (reply.status == 429) return ServicesStatus::Failure("RateLimited");
  if (reply.status >= 500) return ServicesStatus::Failure("ServiceUnavailable");
  // A status below 300 gets this far only if ok() refused the reply. What is left, such as a 404,
  // becomes "RequestRefused".
  if (reply.status < 300) return ServicesStatus::Failure("BadResponse");
  return ServicesStatus::Failure("RequestRefused");
}

void NetworkGameServices::OpenSavedGame(const std::string& name, platform::DataSource,
                                        platform::ConflictResolution, OpenCallback done) {
  const auto path = SavedGamePath(name);
  const ServicesStatus ready = path ? SavedGamesReady() : ServicesStatus::Failure("RequestRefused");
  if (!ready.ok()) {
    PostToScreen([done, ready] { done(ready, {}); });
    return;
  }
  Enqueue([this, name, path = *path, done](const platform::StopToken& stop) -> Async<void> {
    const Call open = PostRequest(path + "/open", json::object());
    const Reply reply = co_await SignedCall(open, stop);
    // The handle is made in the posted work and not in the job, so the table of open games is
    // changed on the screen thread, where the public methods read it too.
    Post([this, name, done, reply] {
      ServicesStatus status = StatusOf(reply);
      platform::SavedGameHandle handle;
      if (status.ok()) {
        // A reply without a version opens the game at 0, which ReadData takes as nothing saved
        // yet.
        handle = AddOpenGame(name, Member<std::int64_t>(reply.body, "version", 0));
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
  ServicesStatus status;
  const OpenGame* open = FindOpenGame(handle, status);
  if (!open) {
    PostToScreen([done, status] { done(status); });
    return;
  }
  // Copied out of `open` now, because the request is sent later and the job must not depend on the
  // open game still being there. base_version tells the server which version this data was built
  // on.
  const json body = {{"base_version", open->version},
                     {"description", update.description},
                     {"played_time_ms", update.playedTimeMs},
                     {"data", platform::Base64Encode(std::string(data.begin(), data.end()))}};
  // Dereferenced without a check, because OpenSavedGame refuses a name that fits no path segment,
  // so an open game's name has one.
  const std::string path = *SavedGamePath(open->name) + "/commits";
  Enqueue([this, path, body, id = handle.id, done](const platform::StopToken& stop) -> Async<void> {
    const Call commit = PostRequest(path, body);
    const Reply reply = co_await SignedCall(commit, stop);
    Post([this, id, done, reply] {
      const ServicesStatus status = StatusOf(reply);
      // Only a successful commit closes the handle, so after a timeout, for instance, the game can
      // commit again with the same one.
      if (status.ok()) CloseOpenGame(id);
      if (!status.ok()) Trace("saved game not written: " + status.name);
      done(status);
    });
  });
}

void NetworkGameServices::ReadData(const platform::SavedGameHandle& handle, ReadCallback done) {
  ServicesStatus status;
  const OpenGame* open = FindOpenGame(handle, status);
  // For version 0 no request is made, and the callback gets empty data with the status
  // FindOpenGame left.
  if (!open || open->version == 0) {
    PostToScreen([done, status] { done(status, {}); });
    return;
  }
  const std::string path =
      *SavedGamePath(open->name) + "/versions/" + std::to_string(open->version);
  Enqueue([this, path, done](const platform::StopToken& stop) -> Async<void> {
    const Call read = GetRequest(path);
    const Reply reply = co_await SignedCall(read, stop);
    ServicesStatus status = StatusOf(reply);
    std::optional<std::string> data;
    // The fallback "*" is not a Base64 character, so a reply without data fails to decode and
    // becomes "BadResponse". An empty fallback would pass for a saved game of zero bytes.
    if (status.ok()) data = platform::Base64Decode(Member<std::string>(reply.body, "data", "*"));
    if (status.ok() && !data) status = ServicesStatus::Failure("BadResponse");
    const platform::Bytes bytes =
        data ? platform::Bytes(data->begin(), data->end()) : platform::Bytes();
    Post([done, status, bytes] { done(status, bytes); });
  });
}

std::string CredentialsPath(const std::string& dataDir) {
  return dataDir + "/services_sign_in.json";
}

}  // namespace services
