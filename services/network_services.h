// The network game-services back end: a client of kovra-server (the API of
// docs/services-api.md) through the platform's HTTP client. Calls run one after
// another as coroutines (async_call.h) on a worker (the engine's background tasks
// in the game, so that the engine's end joins it and the script command `sync`
// waits for it; in the browser they go on where its fetches answer, on the
// screen thread); each completion comes back once, later, on the screen thread
// through `post`. Network faults are
// failures the game already handles: a server that is down, slow, busy or answering garbage never
// hangs the game.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_services.h"
#include "platform/stop_token.h"
#include "services/async_call.h"
#include "services/services_client.h"
#include "services/services_credentials.h"
#include "services/services_http.h"
#include "services/services_ui.h"

namespace services {

class NetworkGameServices : public ServicesClient {
 public:
  // One request to the server: a path below its URL, and a JSON body (null: none).
  struct Call {
    std::string method;
    std::string path;
    nlohmann::json body;
  };
  // The queue's drain: runs with a stop token set when it must end, and calls its
  // second argument once it has ended (with a blocking HTTP client, before it returns).
  using Drain = std::function<void(platform::StopToken, std::function<void()>)>;
  // Runs a drain on a worker thread (or, without threads, at once).
  using Runner = std::function<void(Drain)>;

  // `serverUrl` is the server's base URL ("http://127.0.0.1:8080"); the sign-in
  // is kept in `credentialsPath`. Without `run`, the client has a thread of its own.
  NetworkGameServices(std::string serverUrl, std::string credentialsPath, Poster post,
                      std::unique_ptr<ServicesUi> ui, ServicesHttpLimits limits = {},
                      Runner run = nullptr);
  // Waits for the request in flight; the requests after it and the completions
  // not yet run are dropped.
  ~NetworkGameServices() override;

  // Called each time the sign-in file has been written, on the thread that wrote
  // it: the browser then writes its data folder out to storage.
  void SetCredentialsKeptHandler(std::function<void()> kept) { credentialsKept_ = std::move(kept); }

  void Activate(const platform::ServicesConfig& config) override;
  void Authenticate(AuthCallback done) override;
  void SignOut() override;
  void LoadScores(const std::string& leaderboardId, ScoresCallback done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   ReportCallback done) override;
  void ShowLeaderboardUI() override;
  void OpenSavedGame(const std::string& name, platform::DataSource source,
                     platform::ConflictResolution resolution, OpenCallback done) override;
  void CommitUpdate(const platform::SavedGameHandle& handle,
                    const platform::SavedGameUpdate& update, const platform::Bytes& data,
                    CommitCallback done) override;
  void ReadData(const platform::SavedGameHandle& handle, ReadCallback done) override;

 private:
  // A server's answer: the HTTP status (0: none came) and the JSON body.
  struct Reply {
    long status = 0;
    bool timedOut = false;
    nlohmann::json body;
    bool ok() const { return status >= 200 && status < 300 && !body.is_discarded(); }
  };

  using Job = std::function<Async<void>(const platform::StopToken&)>;
  // Runs `job` on the worker after the jobs before it. Screen thread.
  void Enqueue(Job job);
  // Runs the queued jobs until none is left.
  Async<void> DrainJobs(platform::StopToken stop);
  // Hands `work` to the screen thread, unless this client is gone by then.
  void Post(std::function<void()> work);

  // The calls take references, and their callers pass named objects that live
  // until the call has ended (each call is awaited at once). Temporaries in an
  // await expression are avoided: GCC 12 destroys some of them twice.
  Async<Reply> Send(const Call& call, const std::string& token,
                    const platform::StopToken& stop) const;
  // A signed-in call; an expired or unknown token is renewed once and the call repeated.
  Async<Reply> SignedCall(const Call& call, const platform::StopToken& stop);
  Async<bool> RenewSession(const platform::StopToken& stop);
  Async<Reply> SignUpOrBackIn(const std::string& name, const platform::StopToken& stop);
  // The credentials as they stand, and a change to them (kept in the file too).
  Credentials Kept() const;
  void Keep(const Credentials& credentials);
  Async<std::vector<platform::LeaderboardEntry>> FetchEntries(const std::string& boardId,
                                                              const platform::StopToken& stop);
  // A board's standing in the leaderboard display.
  Async<BoardStanding> FetchStanding(const std::string& boardId, const platform::StopToken& stop);

  void AskForName();
  void AnswerSignIns(const Reply& reply);
  static platform::ServicesStatus StatusOf(const Reply& reply);

  std::string serverUrl_;
  const std::string credentialsPath_;
  const ServicesHttpLimits limits_;

  // Screen-thread state.
  bool remembered_ = false;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();

  // Read and changed by the screen thread and the worker.
  mutable std::mutex credentialsMutex_;
  Credentials credentials_;
  std::function<void()> credentialsKept_;

  Runner run_;
  std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<Job> jobs_;
  bool draining_ = false;
  // The drain under way while it waits for an asynchronous client's answer.
  engine::coroutine_handle<> suspendedDrain_;
  bool closing_ = false;
  // The client's own worker, when no runner was given.
  platform::StopSource ownStop_;
  std::thread ownWorker_;
};

// The sign-in file of the network back end in the data folder `dataDir`.
std::string CredentialsPath(const std::string& dataDir);

}  // namespace services
