// The services' facts in PostgreSQL: accounts and their credentials, the
// leaderboards, the saved games and the published version. Each operation is
// one transaction; nothing is kept between operations, so any number of
// servers can share the database.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/pg.h"

namespace server {

struct Account {
  std::string playerId;
  std::string displayName;
};

// A session token as given to its holder once; only its hash is kept.
struct Session {
  Account account;
  std::string token;
  std::int64_t expiresAt = 0;  // seconds since 1970
};

// A new account: its device key (to open later sessions) and a first session.
struct NewAccount {
  Session session;
  std::string deviceKey;
};

// What a token is worth.
enum class TokenState { kValid, kExpired, kUnknown };

// The answer of a signed-in operation: the state the operation found its token
// in, and what it gave (only for a valid token; the default otherwise).
template <class T>
struct Signed {
  TokenState state = TokenState::kUnknown;
  T value{};
};

// The account a token signs for.
using Caller = Signed<Account>;

struct ReportOutcome {
  bool improved = false;
  std::int64_t best = 0;
};

struct RankedScore {
  std::int64_t rank = 0;
  std::string playerId;
  std::string displayName;
  std::int64_t value = 0;
};

// An opened saved game: the head it stands on (0: none yet).
struct OpenedGame {
  std::int64_t version = 0;
  // The number of heads found; above 1, the others were written over.
  int headsFound = 0;
  std::string description;
  std::int64_t playedTimeMs = 0;
};

struct SavedGameCommit {
  std::string name;
  std::int64_t baseVersion = 0;
  std::string description;
  std::int64_t playedTimeMs = 0;
  std::string data;
};

// One version as the operator's listing shows it.
struct SavedGameListing {
  std::string playerId;
  std::string name;
  std::int64_t version = 0;
  std::int64_t parentVersion = 0;
  std::string description;
  std::int64_t playedTimeMs = 0;
  std::int64_t bytes = 0;
  bool superseded = false;
};

// The display name is in use.
class NameTaken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A commit named a version its saved game never had.
class UnknownVersion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operations are virtual so that a double can stand in for the database
// (the request handlers' fuzz target).
class Store {
 public:
  Store(Pool& pool, std::chrono::seconds sessionLifetime)
      : pool_(pool), sessionLifetime_(sessionLifetime) {}
  virtual ~Store() = default;

  // Throws NameTaken.
  virtual NewAccount CreateAccount(const std::string& displayName);
  // A new session for the holder of a device key; nothing for a wrong key.
  virtual std::optional<Session> OpenSession(const std::string& playerId,
                                             const std::string& deviceKey);
  virtual Caller Authenticate(const std::string& token);
  // Replaces a valid or expired (not revoked) session token by a new one.
  virtual std::optional<Session> Refresh(const std::string& token);

  // The signed-in operations: each checks the session token in the statement
  // that acts, and acts for the token's player only when the token is valid.
  // Sign-out revokes the token.
  virtual TokenState SignOut(const std::string& token);
  virtual Signed<ReportOutcome> ReportScore(const std::string& token, const std::string& boardId,
                                            std::int64_t value);
  virtual Signed<std::vector<RankedScore>> Top(const std::string& token, const std::string& boardId,
                                               int limit);
  virtual Signed<std::optional<RankedScore>> Rank(const std::string& token,
                                                  const std::string& boardId);
  // Settles diverging heads by the longest played time (then the newest).
  virtual Signed<OpenedGame> OpenSavedGame(const std::string& token, const std::string& name);
  // The data of one of the player's versions; nothing when there is none.
  virtual Signed<std::optional<std::string>> ReadSavedGame(const std::string& token,
                                                           const std::string& name,
                                                           std::int64_t version);
  // Writes a new head over the base version; its number. Throws UnknownVersion.
  virtual Signed<std::int64_t> Commit(const std::string& token, const SavedGameCommit& commit);

  virtual std::optional<std::string> PublishedVersion();
  void SetPublishedVersion(const std::string& version);

  // What the operator's listing shows.
  std::vector<Account> Accounts();
  std::vector<std::string> Boards();
  // A board's every best, ranked.
  std::vector<RankedScore> Standings(const std::string& boardId);
  std::vector<SavedGameListing> SavedGames();

 private:
  Session NewSession(Connection& c, const Account& account);

  Pool& pool_;
  std::chrono::seconds sessionLifetime_;
};

}  // namespace server
