#include "server/store.h"

#include "server/rank_buckets.h"
#include "server/secrets.h"

namespace server {
namespace {

constexpr const char* kUniqueViolation = "23505";

const Sql kInsertAccount{"insert_account",
                         "INSERT INTO accounts(player_id, display_name) VALUES ($1, $2)"};
const Sql kInsertCredential{
    "insert_credential",
    "INSERT INTO credentials(secret_hash, player_id, kind, expires_at) VALUES ($1, $2, $3, "
    "CASE WHEN $3 = 'session' THEN now() + make_interval(secs => $4::double precision) END) "
    "RETURNING COALESCE(extract(epoch FROM expires_at)::bigint, 0)"};
const Sql kDeviceAccount{
    "device_account",
    "SELECT a.player_id, a.display_name FROM credentials c JOIN accounts a USING (player_id) "
    "WHERE c.secret_hash = $1 AND c.player_id = $2 AND c.kind = 'device' AND c.revoked_at IS NULL"};
const Sql kSessionAccount{
    "session_account",
    "SELECT a.player_id, a.display_name, c.expires_at > now() FROM credentials c "
    "JOIN accounts a USING (player_id) "
    "WHERE c.secret_hash = $1 AND c.kind = 'session' AND c.revoked_at IS NULL"};
const Sql kRevoke{"revoke_session",
                  "UPDATE credentials SET revoked_at = now() "
                  "WHERE secret_hash = $1 AND kind = 'session' AND revoked_at IS NULL"};

const Sql kInsertBest{"insert_best",
                      "INSERT INTO best_scores(board_id, player_id, value) VALUES ($1, $2, $3) "
                      "ON CONFLICT (board_id, player_id) DO NOTHING"};
const Sql kLockBest{"lock_best",
                    "SELECT value FROM best_scores WHERE board_id = $1 AND player_id = $2 "
                    "FOR UPDATE"};
const Sql kRaiseBest{"raise_best",
                     "UPDATE best_scores SET value = $3, reported_at = now() "
                     "WHERE board_id = $1 AND player_id = $2"};
const Sql kAddToBucket{"add_to_bucket",
                       "INSERT INTO score_buckets(board_id, bucket, players) VALUES ($1, $2, $3) "
                       "ON CONFLICT (board_id, bucket) "
                       "DO UPDATE SET players = score_buckets.players + EXCLUDED.players"};
const Sql kTop{"top_scores",
               "SELECT b.player_id, a.display_name, b.value FROM best_scores b "
               "JOIN accounts a USING (player_id) WHERE b.board_id = $1 "
               "ORDER BY b.value DESC, b.entry_seq LIMIT $2"};
const Sql kOwnBest{"own_best",
                   "SELECT b.value, b.entry_seq, a.display_name FROM best_scores b "
                   "JOIN accounts a USING (player_id) WHERE b.board_id = $1 AND b.player_id = $2"};
// The players above: whole buckets above this one, then those of its own bucket
// that are higher, or equal and earlier.
const Sql kPlayersAbove{
    "players_above",
    "SELECT COALESCE((SELECT sum(players) FROM score_buckets "
    "  WHERE board_id = $1 AND bucket > $2), 0) + "
    "(SELECT count(*) FROM best_scores WHERE board_id = $1 AND value >= $3 AND value < $4 "
    "  AND (value > $3 OR entry_seq < $5))"};

const Sql kHeads{"saved_game_heads",
                 "SELECT version, description, played_time_ms FROM saved_games "
                 "WHERE player_id = $1 AND name = $2 AND NOT superseded "
                 "ORDER BY played_time_ms DESC, version DESC FOR UPDATE"};
const Sql kLockName{"lock_saved_game_name",
                    "SELECT 1 FROM saved_game_names WHERE player_id = $1 AND name = $2 FOR UPDATE"};
const Sql kSupersedeOthers{"supersede_others",
                           "UPDATE saved_games SET superseded = true WHERE player_id = $1 "
                           "AND name = $2 AND version <> $3 AND NOT superseded"};
const Sql kReadVersion{"read_version",
                       "SELECT data FROM saved_games "
                       "WHERE player_id = $1 AND name = $2 AND version = $3"};
const Sql kNextVersion{
    "next_version",
    "INSERT INTO saved_game_names(player_id, name, last_version) VALUES ($1, $2, 1) "
    "ON CONFLICT (player_id, name) DO UPDATE SET last_version = saved_game_names.last_version + 1 "
    "RETURNING last_version"};
const Sql kSupersedeBase{"supersede_base",
                         "UPDATE saved_games SET superseded = true "
                         "WHERE player_id = $1 AND name = $2 AND version = $3"};
const Sql kInsertVersion{
    "insert_version",
    "INSERT INTO saved_games(player_id, name, version, parent_version, description, "
    "played_time_ms, data) VALUES ($1, $2, $3, $4, $5, $6, $7)"};

const Sql kPublished{"published_version", "SELECT version FROM published_version WHERE slot = 1"};
const Sql kPublish{"publish_version",
                   "INSERT INTO published_version(slot, version) VALUES (1, $1) "
                   "ON CONFLICT (slot) DO UPDATE SET version = EXCLUDED.version"};

const Sql kAccounts{"list_accounts",
                    "SELECT player_id, display_name FROM accounts ORDER BY created_at, player_id"};
const Sql kBoards{"list_boards", "SELECT DISTINCT board_id FROM score_buckets ORDER BY board_id"};
const Sql kSavedGames{
    "list_saved_games",
    "SELECT player_id, name, version, parent_version, description, played_time_ms, "
    "octet_length(data), superseded FROM saved_games ORDER BY player_id, name, version"};

Param Hash(const std::string& secret) {
  return Param::Bytes(Sha256(secret));
}

void MoveInBuckets(Connection& c, const std::string& boardId, std::optional<std::int64_t> from,
                   std::int64_t to) {
  const std::int32_t toBucket = BucketOf(to).index;
  if (from && BucketOf(*from).index == toBucket) return;
  // Lower buckets first, in every transaction, so that two reports never wait on each other.
  if (from) c.Run(kAddToBucket, {boardId, std::int64_t{BucketOf(*from).index}, std::int64_t{-1}});
  c.Run(kAddToBucket, {boardId, std::int64_t{toBucket}, std::int64_t{1}});
}

}  // namespace

Session Store::NewSession(Connection& c, const Account& account) {
  Session session{account, NewSecret(), 0};
  const Rows rows = c.Run(kInsertCredential, {Hash(session.token), account.playerId, "session",
                                              std::int64_t{sessionLifetime_.count()}});
  session.expiresAt = rows.Int(0, 0);
  return session;
}

NewAccount Store::CreateAccount(const std::string& displayName) {
  try {
    return pool_.Transaction([&](Connection& c) {
      const Account account{NewPlayerId(), displayName};
      c.Run(kInsertAccount, {account.playerId, displayName});
      NewAccount made{NewSession(c, account), NewSecret()};
      c.Run(kInsertCredential, {Hash(made.deviceKey), account.playerId, "device", std::int64_t{0}});
      return made;
    });
  } catch (const QueryFailure& e) {
    if (e.sqlState() == kUniqueViolation) throw NameTaken("the display name is taken");
    throw;
  }
}

std::optional<Session> Store::OpenSession(const std::string& playerId,
                                          const std::string& deviceKey) {
  return pool_.Transaction([&](Connection& c) -> std::optional<Session> {
    const Rows rows = c.Run(kDeviceAccount, {Hash(deviceKey), playerId});
    if (rows.empty()) return std::nullopt;
    return NewSession(c, {rows.Text(0, 0), rows.Text(0, 1)});
  });
}

Caller Store::Authenticate(const std::string& token) {
  return pool_.Transaction([&](Connection& c) {
    const Rows rows = c.Run(kSessionAccount, {Hash(token)});
    if (rows.empty()) return Caller{};
    const TokenState state = rows.Text(0, 2) == "t" ? TokenState::kValid : TokenState::kExpired;
    return Caller{state, {rows.Text(0, 0), rows.Text(0, 1)}};
  });
}

std::optional<Session> Store::Refresh(const std::string& token) {
  return pool_.Transaction([&](Connection& c) -> std::optional<Session> {
    const Rows rows = c.Run(kSessionAccount, {Hash(token)});
    if (rows.empty()) return std::nullopt;
    c.Run(kRevoke, {Hash(token)});
    return NewSession(c, {rows.Text(0, 0), rows.Text(0, 1)});
  });
}

void Store::Revoke(const std::string& token) {
  pool_.Transaction([&](Connection& c) { c.Run(kRevoke, {Hash(token)}); });
}

ReportOutcome Store::ReportScore(const std::string& boardId, const std::string& playerId,
                                 std::int64_t value) {
  return pool_.Transaction([&](Connection& c) {
    if (c.Run(kInsertBest, {boardId, playerId, value}).Affected() == 1) {
      MoveInBuckets(c, boardId, std::nullopt, value);
      return ReportOutcome{true, value};
    }
    const std::int64_t best = c.Run(kLockBest, {boardId, playerId}).Int(0, 0);
    if (value <= best) return ReportOutcome{false, best};
    c.Run(kRaiseBest, {boardId, playerId, value});
    MoveInBuckets(c, boardId, best, value);
    return ReportOutcome{true, value};
  });
}

std::vector<RankedScore> Store::Top(const std::string& boardId, int limit) {
  return pool_.Transaction([&](Connection& c) {
    const Rows rows = c.Run(kTop, {boardId, std::int64_t{limit}});
    std::vector<RankedScore> top;
    for (int i = 0; i < rows.size(); ++i) {
      top.push_back({i + 1, rows.Text(i, 0), rows.Text(i, 1), rows.Int(i, 2)});
    }
    return top;
  });
}

std::optional<RankedScore> Store::Rank(const std::string& boardId, const std::string& playerId) {
  return pool_.Transaction([&](Connection& c) -> std::optional<RankedScore> {
    const Rows own = c.Run(kOwnBest, {boardId, playerId});
    if (own.empty()) return std::nullopt;
    const std::int64_t value = own.Int(0, 0);
    const Bucket bucket = BucketOf(value);
    const Rows above = c.Run(
        kPlayersAbove, {boardId, std::int64_t{bucket.index}, value, bucket.end, own.Int(0, 1)});
    return RankedScore{above.Int(0, 0) + 1, playerId, own.Text(0, 2), value};
  });
}

OpenedGame Store::OpenSavedGame(const std::string& playerId, const std::string& name) {
  return pool_.Transaction([&](Connection& c) {
    c.Run(kLockName, {playerId, name});
    const Rows heads = c.Run(kHeads, {playerId, name});
    if (heads.empty()) return OpenedGame{};
    const OpenedGame winner{heads.Int(0, 0), heads.size(), heads.Text(0, 1), heads.Int(0, 2)};
    if (heads.size() > 1) c.Run(kSupersedeOthers, {playerId, name, winner.version});
    return winner;
  });
}

std::optional<std::string> Store::ReadSavedGame(const std::string& playerId,
                                                const std::string& name, std::int64_t version) {
  return pool_.Transaction([&](Connection& c) -> std::optional<std::string> {
    const Rows rows = c.Run(kReadVersion, {playerId, name, version});
    if (rows.empty()) return std::nullopt;
    return rows.Bytes(0, 0);
  });
}

std::int64_t Store::Commit(const std::string& playerId, const SavedGameCommit& commit) {
  return pool_.Transaction([&](Connection& c) {
    const std::int64_t version = c.Run(kNextVersion, {playerId, commit.name}).Int(0, 0);
    if (commit.baseVersion < 0 || commit.baseVersion >= version) {
      throw UnknownVersion("the saved game has no version " + std::to_string(commit.baseVersion));
    }
    c.Run(kSupersedeBase, {playerId, commit.name, commit.baseVersion});
    c.Run(kInsertVersion, {playerId, commit.name, version, commit.baseVersion, commit.description,
                           commit.playedTimeMs, Param::Bytes(commit.data)});
    return version;
  });
}

std::optional<std::string> Store::PublishedVersion() {
  return pool_.Transaction([&](Connection& c) -> std::optional<std::string> {
    const Rows rows = c.Run(kPublished);
    if (rows.empty()) return std::nullopt;
    return rows.Text(0, 0);
  });
}

void Store::SetPublishedVersion(const std::string& version) {
  pool_.Transaction([&](Connection& c) { c.Run(kPublish, {version}); });
}

std::vector<Account> Store::Accounts() {
  return pool_.Transaction([&](Connection& c) {
    const Rows rows = c.Run(kAccounts);
    std::vector<Account> out;
    for (int i = 0; i < rows.size(); ++i) out.push_back({rows.Text(i, 0), rows.Text(i, 1)});
    return out;
  });
}

std::vector<std::string> Store::Boards() {
  return pool_.Transaction([&](Connection& c) {
    const Rows rows = c.Run(kBoards);
    std::vector<std::string> out;
    for (int i = 0; i < rows.size(); ++i) out.push_back(rows.Text(i, 0));
    return out;
  });
}

std::vector<SavedGameListing> Store::SavedGames() {
  return pool_.Transaction([&](Connection& c) {
    const Rows rows = c.Run(kSavedGames);
    std::vector<SavedGameListing> out;
    for (int i = 0; i < rows.size(); ++i) {
      out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Int(i, 2), rows.Int(i, 3),
                     rows.Text(i, 4), rows.Int(i, 5), rows.Int(i, 6), rows.Text(i, 7) == "t"});
    }
    return out;
  });
}

}  // namespace server
