#include "server/store.h"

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

const Sql kReportScore{"report_score", "SELECT raised, best FROM report_score($1, $2, $3)"};
const Sql kTop{"top_scores",
               "SELECT b.player_id, a.display_name, b.value FROM best_scores b "
               "JOIN accounts a USING (player_id) WHERE b.board_id = $1 "
               "ORDER BY b.value DESC, b.entry_seq LIMIT $2"};
// The player's best and the players above it: whole buckets above its own,
// sub-buckets above its own within its bucket, then those of its own sub-bucket
// that are higher, or equal and earlier.
const Sql kOwnRank{
    "own_rank",
    "WITH own AS (SELECT b.value, b.entry_seq, a.display_name, score_bucket(b.value) AS bucket, "
    "  score_sub_bucket(b.value) AS sub_bucket FROM best_scores b "
    "  JOIN accounts a USING (player_id) WHERE b.board_id = $1 AND b.player_id = $2) "
    "SELECT own.value, own.display_name, "
    "  COALESCE((SELECT sum(players) FROM score_buckets "
    "    WHERE board_id = $1 AND bucket > own.bucket), 0) + "
    "  COALESCE((SELECT sum(players) FROM score_sub_buckets WHERE board_id = $1 "
    "    AND sub_bucket > own.sub_bucket AND sub_bucket < (own.bucket + 1)::bigint * 64), 0) + "
    "  (SELECT count(*) FROM best_scores WHERE board_id = $1 AND value >= own.value "
    "    AND value < score_sub_bucket_end(own.value) "
    "    AND (value > own.value OR entry_seq < own.entry_seq)) "
    "FROM own"};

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
const Sql kCommit{"commit_saved_game", "SELECT commit_saved_game($1, $2, $3, $4, $5, $6)"};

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
  const Rows rows = pool_.Run(kSessionAccount, {Hash(token)});
  if (rows.empty()) return Caller{};
  const TokenState state = rows.Text(0, 2) == "t" ? TokenState::kValid : TokenState::kExpired;
  return Caller{state, {rows.Text(0, 0), rows.Text(0, 1)}};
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
  pool_.Run(kRevoke, {Hash(token)});
}

ReportOutcome Store::ReportScore(const std::string& boardId, const std::string& playerId,
                                 std::int64_t value) {
  const Rows rows = pool_.Run(kReportScore, {boardId, playerId, value});
  return ReportOutcome{rows.Text(0, 0) == "t", rows.Int(0, 1)};
}

std::vector<RankedScore> Store::Top(const std::string& boardId, int limit) {
  const Rows rows = pool_.Run(kTop, {boardId, std::int64_t{limit}});
  std::vector<RankedScore> top;
  for (int i = 0; i < rows.size(); ++i) {
    top.push_back({i + 1, rows.Text(i, 0), rows.Text(i, 1), rows.Int(i, 2)});
  }
  return top;
}

std::optional<RankedScore> Store::Rank(const std::string& boardId, const std::string& playerId) {
  const Rows rows = pool_.Run(kOwnRank, {boardId, playerId});
  if (rows.empty()) return std::nullopt;
  return RankedScore{rows.Int(0, 2) + 1, playerId, rows.Text(0, 1), rows.Int(0, 0)};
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
  const Rows rows = pool_.Run(kReadVersion, {playerId, name, version});
  if (rows.empty()) return std::nullopt;
  return rows.Bytes(0, 0);
}

std::int64_t Store::Commit(const std::string& playerId, const SavedGameCommit& commit) {
  const Rows rows =
      pool_.Run(kCommit, {playerId, commit.name, commit.baseVersion, commit.description,
                          commit.playedTimeMs, Param::Bytes(commit.data)});
  if (rows.IsNull(0, 0)) {
    throw UnknownVersion("the saved game has no version " + std::to_string(commit.baseVersion));
  }
  return rows.Int(0, 0);
}

std::optional<std::string> Store::PublishedVersion() {
  const Rows rows = pool_.Run(kPublished);
  if (rows.empty()) return std::nullopt;
  return rows.Text(0, 0);
}

void Store::SetPublishedVersion(const std::string& version) {
  pool_.Run(kPublish, {version});
}

std::vector<Account> Store::Accounts() {
  const Rows rows = pool_.Run(kAccounts);
  std::vector<Account> out;
  for (int i = 0; i < rows.size(); ++i) out.push_back({rows.Text(i, 0), rows.Text(i, 1)});
  return out;
}

std::vector<std::string> Store::Boards() {
  const Rows rows = pool_.Run(kBoards);
  std::vector<std::string> out;
  for (int i = 0; i < rows.size(); ++i) out.push_back(rows.Text(i, 0));
  return out;
}

std::vector<SavedGameListing> Store::SavedGames() {
  const Rows rows = pool_.Run(kSavedGames);
  std::vector<SavedGameListing> out;
  for (int i = 0; i < rows.size(); ++i) {
    out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Int(i, 2), rows.Int(i, 3),
                   rows.Text(i, 4), rows.Int(i, 5), rows.Int(i, 6), rows.Text(i, 7) == "t"});
  }
  return out;
}

}  // namespace server
