// The game-services client: player sign-in, leaderboards and cloud saved games.
//
// The game calls only the operations below. Every completion runs once, later,
// on the screen thread (never inside the call that asks for it), as a network
// client's would. A back end (the embedded one, or a client of a remote
// services server) implements the interface and is installed for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// How the client is switched on.
struct ServicesConfig {
  bool enableSavedGames = false;
  bool debugLog = false;
};

// The outcome of a saved-game operation: success, or a failure with its name.
struct ServicesStatus {
  std::string name = "Success";

  bool ok() const { return name == "Success"; }
  static ServicesStatus Success() { return {}; }
  static ServicesStatus Failure(std::string failure) { return {std::move(failure)}; }
};

// One leaderboard entry as the client reports it.
struct LeaderboardEntry {
  std::string userId;
  // The value as the client formats it for display ("1,200").
  std::string formattedValue;
};

// How an open settles diverging versions of a saved game.
enum class ConflictResolution { kLongestPlaytime };

// Where an open may take the saved game from.
enum class DataSource { kReadCacheOrNetwork };

// An opened saved game; valid until it is committed or the run ends.
struct SavedGameHandle {
  std::uint64_t id = 0;
  std::string name;
};

// The metadata written with a saved game.
struct SavedGameUpdate {
  std::string description;
  std::int64_t playedTimeMs = 0;
};

class GameServices {
 public:
  using AuthCallback = std::function<void(bool success, const std::string& error)>;
  // The error of an Authenticate whose prompt the player cancelled.
  static constexpr const char* kSignInCancelled = "sign-in cancelled";
  using ScoresCallback = std::function<void(const std::vector<LeaderboardEntry>& entries)>;
  using ReportCallback = std::function<void(bool success)>;
  using OpenCallback = std::function<void(ServicesStatus, SavedGameHandle)>;
  using CommitCallback = std::function<void(ServicesStatus)>;
  using ReadCallback = std::function<void(ServicesStatus, const Bytes& data)>;

  virtual ~GameServices() = default;

  // Configures, initialises and activates the client; throws std::runtime_error
  // when it cannot be switched on.
  virtual void Activate(const ServicesConfig& config) = 0;

  // Signs the local player in; may ask the player first.
  virtual void Authenticate(AuthCallback done) = 0;
  // Whether the local player is signed in, at once.
  virtual bool IsAuthenticated() const = 0;
  // The signed-in player's display name and id; empty when signed out.
  virtual std::string LocalPlayerName() const = 0;
  virtual std::string LocalPlayerId() const = 0;
  virtual void SignOut() = 0;

  // The entries of a leaderboard, best first; empty when there is nothing.
  virtual void LoadScores(const std::string& leaderboardId, ScoresCallback done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                           ReportCallback done) = 0;
  // Shows the client's own display of the game's leaderboards over the game.
  virtual void ShowLeaderboardUI() = 0;

  // Opens a saved game by name; a name not yet used opens as a new, empty one.
  virtual void OpenSavedGame(const std::string& name, DataSource source,
                             ConflictResolution resolution, OpenCallback done) = 0;
  // Writes new data and metadata to an opened saved game, which it closes.
  virtual void CommitUpdate(const SavedGameHandle& handle, const SavedGameUpdate& update,
                            const Bytes& data, CommitCallback done) = 0;
  virtual void ReadData(const SavedGameHandle& handle, ReadCallback done) = 0;
};

// The client installed for this run, or nullptr when there is none.
GameServices* GameServicesClient();

// Installs the run's client (replacing any earlier one); null uninstalls.
void InstallGameServices(std::unique_ptr<GameServices> client);

}  // namespace platform
