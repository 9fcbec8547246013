// The embedded services back end's own SQLite database: the player accounts,
// the leaderboards with every score reported, and the saved games with their
// metadata and versions. Every statement binds its values as parameters.
//
// The connection and its prepared statements are kept for the run. Between
// operations no transaction is left open, so another process (the
// kovra-services tool) can read and write meanwhile; and every operation first
// checks that the path still names the file it has open, so a database removed
// or replaced under the game is opened afresh at the next operation. After a
// failure the connection is dropped and the next operation opens it again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"

namespace services {

// A database failure with the name of its failure status ("DatabaseLocked",
// "DatabaseReadOnly", "DatabaseUnwritable", "DatabaseCorrupt", "DatabaseError").
class DbFailure : public std::runtime_error {
 public:
  DbFailure(std::string status, const std::string& message)
      : std::runtime_error(message), status_(std::move(status)) {}
  const std::string& status() const { return status_; }

 private:
  std::string status_;
};

struct Account {
  std::string playerId;
  std::string displayName;
};

struct ScoreRow {
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
};

// A player's place on a leaderboard: rank from 1 and best value.
struct Standing {
  int rank = 0;
  std::int64_t value = 0;
};

// One version of a saved game.
struct SavedGameVersion {
  std::string playerId;
  std::string name;
  std::int64_t version = 0;
  std::int64_t parentVersion = 0;
  std::string description;
  std::int64_t playedTimeMs = 0;
  std::string writtenAt;
  bool superseded = false;
  platform::Bytes data;
};

// The default database: "kovra-services/services.db" under the XDG data home,
// apart from the game's own data directory; throws std::runtime_error without one.
std::string DefaultServicesDbPath();

class ServicesDb {
 public:
  // Remembers the path; nothing is opened yet. A read-only database changes
  // nothing on disk (its writers fail).
  explicit ServicesDb(std::string path, bool readOnly = false);
  ServicesDb(ServicesDb&&) noexcept;
  ServicesDb& operator=(ServicesDb&&) noexcept;
  ~ServicesDb();

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }

  // Checks an existing database: every page reads, and, unless it is opened
  // read-only, it can be written now (neither read-only nor held by another
  // process); brings its tables up to date. A missing one is left to the first
  // write. Nothing at the path is ever reached through a symbolic link. Throws
  // DbFailure.
  void Prepare() const;

  // Accounts. The remembered account is the one signed in last, until sign-out.
  std::optional<Account> RememberedAccount() const;
  // The account of that display name, created when new, then remembered.
  Account SignIn(const std::string& displayName, const std::string& newPlayerId) const;
  void Forget() const;
  std::vector<Account> Accounts() const;

  // Leaderboards.
  void AddScore(const std::string& boardId, const std::string& playerId, std::int64_t value) const;
  // Each player's best on the board, best first (ties: the player who reported
  // to the board first), the first `limit` of them (-1: all).
  std::vector<ScoreRow> BestScores(const std::string& boardId, int limit = -1) const;
  // The player's place in BestScores, without reading the players above.
  std::optional<Standing> PlayerStanding(const std::string& boardId,
                                         const std::string& playerId) const;
  std::vector<std::string> Boards() const;
  // Every score reported to the board, in the order reported.
  std::vector<ScoreRow> AllScores(const std::string& boardId) const;

  // Saved games. Heads are the versions nothing has been written over yet.
  std::vector<SavedGameVersion> Heads(const std::string& playerId, const std::string& name) const;
  // Marks every head but `keep` as written over.
  void Supersede(const std::string& playerId, const std::string& name, std::int64_t keep) const;
  // Writes a new version over `parentVersion` (0: none) and returns its number.
  std::int64_t WriteVersion(const SavedGameVersion& v) const;
  std::optional<SavedGameVersion> Version(const std::string& playerId, const std::string& name,
                                          std::int64_t version) const;
  // Every version of every saved game (data included), by player, name and version.
  std::vector<SavedGameVersion> AllVersions() const;

 private:
  class Session;
  // Runs `body` on the open connection, opening it first when needed.
  template <class F>
  auto WithSession(F&& body) const;

  std::string path_;
  bool readOnly_ = false;
  mutable std::unique_ptr<Session> session_;
};

}  // namespace services
