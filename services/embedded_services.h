// The embedded game-services back end: a real client whose provider is a SQLite
// database of its own on this device.
//
// NOTE: the database work runs inside the call on the screen thread (a local
// file, a few milliseconds); only the completion is deferred, through the
// engine's main-thread queue, so that the game meets the same order as with a
// network back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "services/services_client.h"
#include "services/services_db.h"
#include "services/services_ui.h"

namespace services {

class EmbeddedGameServices : public ServicesClient {
 public:
  // `post` hands work to the screen thread; `ui` asks and shows for the client.
  EmbeddedGameServices(std::string databasePath, Poster post, std::unique_ptr<ServicesUi> ui);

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

  const ServicesDb& database() const { return db_; }

 private:
  void FinishSignIn(const std::optional<std::string>& name);
  std::vector<BoardStanding> Standings() const;

  ServicesDb db_;
};

// A new player id: "p" and 16 hex digits, from the device's entropy source (not
// the game's seeded random source, which replays rely on).
std::string NewPlayerId();

}  // namespace services
