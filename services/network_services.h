// The network game-services back end: a client of kovra-server (the API of
// docs/services-api.md) over libcurl. Requests run one after another on a
// worker thread (the engine's background tasks in the game, so that the
// engine's end joins it and the script command `sync` waits for it); each
// completion comes back once, later, on the screen thread through `post`. Network faults are
// failures the game already handles: a server that is down, slow, busy or answering garbage never
// hangs the game.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_services.h"
#include "services/services_credentials.h"
#include "services/services_http.h"
#include "services/services_ui.h"
#include "services/sign_in_state.h"

namespace services {

class NetworkGameServices : public platform::GameServices {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  // Runs a function on a worker thread, with a stop token set when it must end.
  using Runner = std::function<void(std::function<void(std::stop_token)>)>;

  // `serverUrl` is the server's base URL ("http://127.0.0.1:8080"); the sign-in
  // is kept in `credentialsPath`. Without `run`, the client has a thread of its own.
  NetworkGameServices(std::string serverUrl, std::string credentialsPath, Poster post,
                      std::unique_ptr<ServicesUi> ui, ServicesHttpLimits limits = {},
                      Runner run = nullptr);
  // Waits for the request in flight; the requests after it and the completions
  // not yet run are dropped.
  ~NetworkGameServices() override;

  void Activate(const platform::ServicesConfig& config) override;
  void Authenticate(AuthCallback done) override;
  bool IsAuthenticated() const override { return signIn_.signedIn(); }
  std::string LocalPlayerName() const override { return signIn_.PlayerName(); }
  std::string LocalPlayerId() const override { return signIn_.PlayerId(); }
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
  struct OpenGame {
    std::string name;
    std::int64_t version = 0;
  };
  // A server's answer: the HTTP status (0: none came) and the JSON body.
  struct Reply {
    long status = 0;
    bool timedOut = false;
    nlohmann::json body;
    bool ok() const { return status >= 200 && status < 300 && !body.is_discarded(); }
  };

  // Runs `job` on the worker after the jobs before it. Screen thread.
  void Enqueue(std::function<void(std::stop_token)> job);
  // Runs the queued jobs until none is left.
  void Drain(std::stop_token stop);
  // Hands `work` to the screen thread, unless this client is gone by then.
  void Post(std::function<void()> work);

  Reply Send(const std::string& method, const std::string& path, const nlohmann::json& body,
             const std::string& token, std::stop_token stop) const;
  // A signed-in call; an expired or unknown token is renewed once and the call repeated.
  Reply SignedCall(const std::string& method, const std::string& path, const nlohmann::json& body,
                   std::stop_token stop);
  bool RenewSession(std::stop_token stop);
  Reply SignUpOrBackIn(const std::string& name, std::stop_token stop);
  // The credentials as they stand, and a change to them (kept in the file too).
  Credentials Kept() const;
  void Keep(const Credentials& credentials);
  std::vector<platform::LeaderboardEntry> FetchEntries(const std::string& boardId,
                                                       std::stop_token stop);

  void AskForName();
  void AnswerSignIns(const Reply& reply);
  // The failure status of a saved-game call that cannot go ahead, or Success.
  platform::ServicesStatus SavedGamesReady() const;
  static platform::ServicesStatus StatusOf(const Reply& reply);
  void Trace(const std::string& line) const;

  std::string serverUrl_;
  const std::string credentialsPath_;
  Poster post_;
  std::unique_ptr<ServicesUi> ui_;
  const ServicesHttpLimits limits_;

  // Screen-thread state.
  platform::ServicesConfig config_;
  bool activated_ = false;
  bool remembered_ = false;
  SignInState signIn_;
  std::map<std::uint64_t, OpenGame> openGames_;
  std::uint64_t nextHandle_ = 1;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();

  // Read and changed by the screen thread and the worker.
  mutable std::mutex credentialsMutex_;
  Credentials credentials_;

  Runner run_;
  std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<std::function<void(std::stop_token)>> jobs_;
  bool draining_ = false;
  bool closing_ = false;
  // The client's own worker, when no runner was given.
  std::jthread ownWorker_;
};

// The sign-in file of the network back end in the data folder `dataDir`.
std::string CredentialsPath(const std::string& dataDir);

}  // namespace services
