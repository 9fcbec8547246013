/*
 * Runs the account, leaderboard, saved-game and version operations as named SQL statements and
 * turns their rows into plain structs. Tokens and device keys pass through Hash before they reach
 * a statement, so the database receives digests rather than the secrets. Signed-in operations send
 * the token's hash as the first parameter and read its state from column 0, with the payload in
 * the columns after it. Creating an account, opening a session and refreshing one need several
 * statements and run inside Pool::Transaction; the other operations use Pool::Run.
 */
#include "server/store.h"

#include "server/secrets.h"

namespace server {
namespace {

constexpr const char* kUniqueViolation = "23505";

const Sql kInsertAccount{"insert_account",
                         "INSERT INTO accounts(player_id, display_name) VALUES ($1, $2)"};
// Only a session gets an expiry, $4 seconds from now. For a device key the CASE yields NULL, which
// RETURNING turns into 0 so that the column can be read as an integer.
const Sql kInsertCredential{
    "insert_credential",
    "INSERT INTO credentials(secret_hash, player_id, kind, expires_at) VALUES ($1, $2, $3, "
    "CASE WHEN $3 = 'session' THEN now() + make_interval(secs => $4::double precision) END) "
    "RETURNING COALESCE(extract(epoch FROM expires_at)::bigint, 0)"};
// The key must belong to the named player: a good key sent with another player's id matches no
// row.
const Sql kDeviceAccount{
    "device_account",
    "SELECT a.player_id, a.display_name FROM credentials c JOIN accounts a USING (player_id) "
    "WHERE c.secret_hash = $1 AND c.player_id = $2 AND c.kind = 'device' AND c.revoked_at IS NULL"};
const Sql kCaller{"session_caller",
                  "SELECT token_state, player, display_name FROM session_caller($1)"};
const Sql kRevoke{"revoke_session",
                  "UPDATE credentials SET revoked_at = now() "
                  "WHERE secret_hash = $1 AND kind = 'session' AND revoked_at IS NULL"};

// The signed-in operations: each statement checks the token ($1) and acts for
// its player, and answers the token's state in its first column.
const Sql kSignOut{"signed_sign_out", "SELECT signed_sign_out($1)"};
const Sql kReportScore{"signed_report_score",
                       "SELECT token_state, raised, best FROM signed_report_score($1, $2, $3)"};
// The LEFT JOIN keeps the session_caller row when the token is not valid or the board has no
// scores, with NULL in the score columns; an inner join would drop that row and lose the token's
// state.
const Sql kTop{"signed_top_scores",
               "SELECT s.token_state, t.player_id, t.display_name, t.value "
               "FROM session_caller($1) s "
               "LEFT JOIN LATERAL top_scores($2, $3) t ON s.token_state = 'valid'"};
const Sql kOwnRank{"signed_own_rank",
                   "SELECT s.token_state, r.value, r.display_name, r.above, s.player "
                   "FROM session_caller($1) s "
                   "LEFT JOIN LATERAL own_rank($2, s.player) r ON s.token_state = 'valid'"};
const Sql kOpen{"signed_open_saved_game",
                "SELECT token_state, head, heads_found, head_description, head_played_ms "
                "FROM signed_open_saved_game($1, $2)"};
// The version conditions stand in ON rather than WHERE, so a missing version still yields the
// token's state, with NULL data.
const Sql kReadVersion{"signed_read_version",
                       "SELECT s.token_state, g.data FROM session_caller($1) s "
                       "LEFT JOIN saved_games g ON s.token_state = 'valid' "
                       "AND g.player_id = s.player AND g.name = $2 AND g.version = $3"};
const Sql kCommit{"signed_commit_saved_game",
                  "SELECT token_state, made FROM signed_commit_saved_game($1, $2, $3, $4, $5, $6)"};

const Sql kStandings{"standings",
                     "SELECT player_id, display_name, value FROM top_scores($1, NULL)"};
const Sql kPublished{"published_version", "SELECT version FROM published_version WHERE slot = 1"};
// Publishing again overwrites the row of slot 1 instead of adding another, so kPublished finds at
// most the latest text.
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

// Text other than the two known words counts as unknown, so an unexpected answer does not pass as
// a valid token.
TokenState StateOf(const std::string& text) {
  if (text == "valid") return TokenState::kValid;
  if (text == "expired") return TokenState::kExpired;
  return TokenState::kUnknown;
}

// The token's state a signed-in statement answered in its first column.
TokenState StateOf(const Rows& rows) {
  // Reads row 0 unchecked, so it fits only statements that answer a row whatever the token is
  // worth.
  return StateOf(rows.Text(0, 0));
}

// Numbers the rows in the order the query gave them, so equal values get different ranks: three
// rows become 1, 2 and 3. A NULL player id marks the row a LEFT JOIN kept without a score;
// skipping it makes an empty board an empty list. firstColumn is 1 when the token's state comes
// first, 0 otherwise.
std::vector<RankedScore> Ranked(const Rows& rows, int firstColumn) {
  std::vector<RankedScore> ranked;
  for (int i = 0; i < rows.size(); ++i) {
    if (rows.IsNull(i, firstColumn)) continue;
    ranked.push_back({static_cast<std::int64_t>(ranked.size()) + 1, rows.Text(i, firstColumn),
                      rows.Text(i, firstColumn + 1), rows.Int(i, firstColumn + 2)});
  }
  return ranked;
}

}  // namespace

// Takes the caller's connection so that the insert joins the caller's transaction. The plain token
// leaves only in the returned Session, and its expiry is read back because the database clock sets
// it.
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
    // The transaction is already rolled back here, so a refused name leaves neither an account nor
    // credentials behind; other failures pass through unchanged.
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
  const Rows rows = pool_.Run(kCaller, {Hash(token)});
  return Caller{StateOf(rows), {rows.Text(0, 1), rows.Text(0, 2)}};
}

// An expired token is still accepted, so its holder can renew without the device key. Revoking and
// inserting share one transaction: if the insert fails, the rollback leaves the old token
// unrevoked and Refresh can be tried again.
std::optional<Session> Store::Refresh(const std::string& token) {
  return pool_.Transaction([&](Connection& c) -> std::optional<Session> {
    const Rows rows = c.Run(kCaller, {Hash(token)});
    if (StateOf(rows) == TokenState::kUnknown) return std::nullopt;
    c.Run(kRevoke, {Hash(token)});
    return NewSession(c, {rows.Text(0, 1), rows.Text(0, 2)});
  });
}

TokenState Store::SignOut(const std::string& token) {
  return StateOf(pool_.Run(kSignOut, {Hash(token)}));
}

Signed<ReportOutcome> Store::ReportScore(const std::string& token, const std::string& boardId,
                                         std::int64_t value) {
  const Rows rows = pool_.Run(kReportScore, {Hash(token), boardId, value});
  return {StateOf(rows), {rows.Text(0, 1) == "t", rows.Int(0, 2)}};
}

Signed<std::vector<RankedScore>> Store::Top(const std::string& token, const std::string& boardId,
                                            int limit) {
  const Rows rows = pool_.Run(kTop, {Hash(token), boardId, std::int64_t{limit}});
  return {StateOf(rows), Ranked(rows, 1)};
}

Signed<std::optional<RankedScore>> Store::Rank(const std::string& token,
                                               const std::string& boardId) {
  const Rows rows = pool_.Run(kOwnRank, {Hash(token), boardId});
  // NULL here means a token that is not valid or a player with no score on the board; the returned
  // state tells the two apart.
  if (rows.IsNull(0, 1)) return {StateOf(rows), std::nullopt};
  // The rank is the above column plus one, so 0 gives rank 1 and 4 gives rank 5.
  return {StateOf(rows),
          RankedScore{rows.Int(0, 3) + 1, rows.Text(0, 4), rows.Text(0, 2), rows.Int(0, 1)}};
}

Signed<OpenedGame> Store::OpenSavedGame(const std::string& token, const std::string& name) {
  const Rows rows = pool_.Run(kOpen, {Hash(token), name});
  return {StateOf(rows),
          {rows.Int(0, 1), static_cast<int>(rows.Int(0, 2)), rows.Text(0, 3), rows.Int(0, 4)}};
}

Signed<std::optional<std::string>> Store::ReadSavedGame(const std::string& token,
                                                        const std::string& name,
                                                        std::int64_t version) {
  const Rows rows = pool_.Run(kReadVersion, {Hash(token), name, version});
  if (rows.IsNull(0, 1)) return {StateOf(rows), std::nullopt};
  return {StateOf(rows), rows.Bytes(0, 1)};
}

Signed<std::int64_t> Store::Commit(const std::string& token, const SavedGameCommit& commit) {
  const Rows rows =
      pool_.Run(kCommit, {Hash(token), commit.name, commit.baseVersion, commit.description,
                          commit.playedTimeMs, Param::Bytes(commit.data)});
  const TokenState state = StateOf(rows);
  // NULL means an unknown base version only when the token is valid; otherwise the caller gets the
  // token's state rather than an exception.
  if (state == TokenState::kValid && rows.IsNull(0, 1)) {
    throw UnknownVersion("the saved game has no version " + std::to_string(commit.baseVersion));
  }
  return {state, rows.Int(0, 1)};
}

// No row means that no version has been published yet.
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

std::vector<RankedScore> Store::Standings(const std::string& boardId) {
  return Ranked(pool_.Run(kStandings, {boardId}), 0);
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
    // The values follow the field order of SavedGameListing. The size is computed in the database
    // by octet_length, so the listing does not fetch the saved data itself.
    out.push_back({rows.Text(i, 0), rows.Text(i, 1), rows.Int(i, 2), rows.Int(i, 3),
                   rows.Text(i, 4), rows.Int(i, 5), rows.Int(i, 6), rows.Text(i, 7) == "t"});
  }
  return out;
}

}  // namespace server
