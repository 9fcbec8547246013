// The embedded game-services back end: a real client whose provider is a SQLite
// database of its own on this device.
//
// NOTE: the database work runs inside the call on the screen thread (a local
// file, a few milliseconds); only the completion is deferred, through the
// engine's main-thread queue, so that the game meets the same order as with a
// network back end.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "services/services_db.h"
#include "services/services_ui.h"
#include "services/sign_in_state.h"

namespace services {

// The best entries a leaderboard load or display lists.
inline constexpr std::size_t kTopEntries = 10;

class EmbeddedGameServices : public platform::GameServices {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  // `post` hands work to the screen thread; `ui` asks and shows for the client.
  EmbeddedGameServices(std::string databasePath, Poster post, std::unique_ptr<ServicesUi> ui);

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

  const ServicesDb& database() const { return db_; }

 private:
  struct OpenGame {
    std::string name;
    std::int64_t version = 0;  // 0: a new saved game
  };

  void FinishSignIn(const std::optional<std::string>& name);
  std::vector<BoardStanding> Standings() const;
  // The failure status of a saved-game call that cannot go ahead, or Success.
  platform::ServicesStatus SavedGamesReady() const;
  void Trace(const std::string& line) const;

  ServicesDb db_;
  Poster post_;
  std::unique_ptr<ServicesUi> ui_;
  platform::ServicesConfig config_;
  bool activated_ = false;
  SignInState signIn_;
  std::map<std::uint64_t, OpenGame> openGames_;
  std::uint64_t nextHandle_ = 1;
};

// The player name the sign-in prompt suggests: the device user's name, else "Player".
std::string SuggestedPlayerName();

// A new player id: "p" and 16 hex digits, from the device's entropy source (not
// the game's seeded random source, which replays rely on).
std::string NewPlayerId();

// "1234567" as "1,234,567".
std::string GroupedNumber(std::int64_t value);

}  // namespace services
