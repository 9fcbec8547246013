#include "services/services_db.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "services/sqlite_library.h"

namespace services {
namespace {

// Waiting this long for another connection to finish keeps the screen thread
// responsive; a longer lock is reported as DatabaseLocked.
constexpr int kBusyTimeoutMs = 100;

// The SQLite library, loaded by the first database opened.
const SqliteLibrary& Sql() {
  std::string error;
  const SqliteLibrary* library = OpenSqlite(error);
  if (!library) throw DbFailure("DatabaseError", error);
  return *library;
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  player_id TEXT PRIMARY KEY,
  display_name TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS remembered(
  slot INTEGER PRIMARY KEY CHECK (slot = 1),
  player_id TEXT NOT NULL REFERENCES accounts(player_id));
CREATE TABLE IF NOT EXISTS leaderboards(
  board_id TEXT PRIMARY KEY,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  score_id INTEGER PRIMARY KEY,
  board_id TEXT NOT NULL REFERENCES leaderboards(board_id),
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  value INTEGER NOT NULL,
  reported_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS saved_games(
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  parent_version INTEGER NOT NULL,
  description TEXT NOT NULL,
  played_time_ms INTEGER NOT NULL,
  data BLOB NOT NULL,
  written_at TEXT NOT NULL,
  superseded INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, name, version));
)sql";

// Each player's best on each board, kept as scores are reported, and the number
// of players per bucket of best values at eight levels: at level L a bucket
// holds the bests whose value shifted right by 8 * L bits is `bucket`. The
// players above a value are then the sums of at most 255 sibling buckets above
// its own at each level (the buckets of a level that share the bucket of the
// level above), and those tied with it who reported first: a rank reads at
// most 8 * 255 counts and the ties, however many players rank above.
// `first_score_id` is the player's first score on the board, which settles ties.
// `%s` is the schema ("main." or, for a read-only database that lacks them,
// "temp."). The bests take the place of the index of the scores by value that
// databases before them had: no read needs it, and each report would write it.
constexpr const char* kRankSchema = R"sql(
CREATE TABLE IF NOT EXISTS %sbest_scores(
  board_id TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  first_score_id INTEGER NOT NULL,
  PRIMARY KEY (board_id, player_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS %sbest_scores_by_rank ON best_scores(board_id, value DESC, first_score_id);
CREATE TABLE IF NOT EXISTS %sbest_counts(
  board_id TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY (board_id, level, bucket)) WITHOUT ROWID;
)sql";

constexpr int kRankLevels = 8;
constexpr int kBucketBits = 8;

std::int64_t BucketAt(std::int64_t value, int level) {
  return value >> (kBucketBits * level);
}

// The last bucket that shares the level above with `bucket`; at the top level
// every bucket does.
std::int64_t LastSibling(std::int64_t bucket, int level) {
  return level == kRankLevels - 1 ? std::int64_t{127} : bucket | 0xFF;
}

std::string StatusOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "DatabaseLocked";
    case SQLITE_READONLY:
      return "DatabaseReadOnly";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
      return "DatabaseUnwritable";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "DatabaseCorrupt";
    default:
      return "DatabaseError";
  }
}

[[noreturn]] void Fail(int code, sqlite3* db, const std::string& path) {
  std::string detail = db ? Sql().errmsg(db) : Sql().errstr(code);
  if (code == SQLITE_CANTOPEN_SYMLINK) detail = "it is a symbolic link, which is never followed";
  throw DbFailure(StatusOf(code), "services database " + path + ": " + detail);
}

std::string NowText() {
  return platform::FormatDateTime(platform::Now(), "yyyy-MM-dd HH:mm:ss");
}

// One connection, closed when it goes, with the statements it has prepared;
// writes run in one transaction.
class Connection {
 public:
  // A connection for the game's use (`logged`) sets the write-ahead log up;
  // one that builds a new database keeps the plain journal until it is done.
  Connection(const std::string& path, bool readOnly, bool logged = true) : path_(path) {
    sqlite3* db = nullptr;
    // Like the save files, the database is never reached through a link: its
    // journal files would be made beside the link's target.
    const int flags =
        SQLITE_OPEN_NOFOLLOW |
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = Sql().open_v2(path.c_str(), &db, flags, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK) Fail(db ? Sql().extended_errcode(db) : rc, db, path_);
    Sql().extended_result_codes(db, 1);
    Sql().busy_timeout(db, kBusyTimeoutMs);
    if (readOnly || !logged) return;
    Exec("PRAGMA foreign_keys = ON");
    // The write-ahead log needs no disk flush per commit (a crash loses at most
    // the last commits, never the file), and the log is folded back into the
    // file as it grows rather than at every close.
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
    Sql().db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }

  // Runs statements that are not kept.
  void Exec(const char* sql) {
    const int rc = Sql().exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, db_.get(), path_);
  }

  // The statement of `sql`, prepared at its first use and kept.
  sqlite3_stmt* Prepared(std::string_view sql) {
    const auto kept = statements_.find(sql);
    if (kept != statements_.end()) return kept->second.get();
    sqlite3_stmt* stmt = nullptr;
    const int rc = Sql().prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    StatementPtr owned(stmt);
    if (rc != SQLITE_OK) Fail(rc, db_.get(), path_);
    return statements_.emplace(sql, std::move(owned)).first->second.get();
  }

  // Runs `body` between BEGIN IMMEDIATE and COMMIT; a failure rolls back.
  template <class F>
  auto Transaction(F&& body);

  sqlite3* get() const { return db_.get(); }
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { Sql().close_v2(db); }
  };
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const { Sql().finalize(s); }
  };
  using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::string path_;
  std::unique_ptr<sqlite3, Closer> db_;
  // Declared after the connection, so finalized before it closes.
  std::unordered_map<std::string, StatementPtr, TextHash, std::equal_to<>> statements_;
};

// A kept statement in use, its parameters bound by position (from 1); reset
// when it goes, so that no read stays open between operations.
class Statement {
 public:
  Statement(Connection& c, std::string_view sql) : c_(c), stmt_(c.Prepared(sql)) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }

  template <class... Values>
  Statement& Bind(const Values&... values) {
    int index = 0;
    (BindOne(++index, values), ...);
    return *this;
  }

  // Steps once; true while a row is ready.
  bool Step() {
    const int rc = Sql().step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(rc, c_.get(), c_.path());
  }
  void Run() {
    while (Step()) {
    }
  }
  // Ready to be bound and stepped again.
  void Reset() {
    Sql().reset(stmt_);
    Sql().clear_bindings(stmt_);
  }

  std::string Text(int col) const {
    const auto* text = Sql().column_text(stmt_, col);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  std::int64_t Int(int col) const { return Sql().column_int64(stmt_, col); }
  platform::Bytes Blob(int col) const {
    const auto* data = static_cast<const std::uint8_t*>(Sql().column_blob(stmt_, col));
    const int size = Sql().column_bytes(stmt_, col);
    return data ? platform::Bytes(data, data + size) : platform::Bytes();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(rc, c_.get(), c_.path());
  }
  void BindOne(int i, const std::string& v) {
    Check(Sql().bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  void BindOne(int i, std::int64_t v) { Check(Sql().bind_int64(stmt_, i, v)); }
  void BindOne(int i, int v) { BindOne(i, static_cast<std::int64_t>(v)); }
  void BindOne(int i, const platform::Bytes& v) {
    // A zero-length blob is still a blob, not NULL.
    Check(Sql().bind_blob(stmt_, i, v.empty() ? "" : static_cast<const void*>(v.data()),
                          static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }

  Connection& c_;
  sqlite3_stmt* stmt_;
};

template <class F>
auto Connection::Transaction(F&& body) {
  Statement(*this, "BEGIN IMMEDIATE").Run();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      Statement(*this, "COMMIT").Run();
    } else {
      auto result = body();
      Statement(*this, "COMMIT").Run();
      return result;
    }
  } catch (...) {
    Sql().exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Whether every table of the schema is there.
bool HasSchema(Connection& c) {
  Statement s(c,
              "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
              "('accounts', 'remembered', 'leaderboards', 'scores', 'saved_games')");
  s.Step();
  return s.Int(0) == 5;
}

// Whether the rank tables are there, in the database or made for this connection.
bool HasRankTables(Connection& c) {
  Statement s(c,
              "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE name IN "
              "('best_scores', 'best_counts')) + (SELECT COUNT(*) FROM sqlite_temp_master "
              "WHERE name IN ('best_scores', 'best_counts'))");
  s.Step();
  return s.Int(0) == 2;
}

// Makes the rank tables in `schema` and fills them from the scores reported.
void BuildRankTables(Connection& c, const std::string& schema) {
  std::string sql = schema == "main." ? "DROP INDEX IF EXISTS scores_by_board;" : "";
  sql += kRankSchema;
  for (std::size_t at; (at = sql.find("%s")) != std::string::npos;) sql.replace(at, 2, schema);
  sql += "INSERT INTO " + schema +
         "best_scores SELECT board_id, player_id, MAX(value), MIN(score_id) FROM scores "
         "GROUP BY board_id, player_id;";
  for (int level = 0; level < kRankLevels; ++level) {
    const std::string bucket = "value >> " + std::to_string(kBucketBits * level);
    sql += "INSERT INTO " + schema + "best_counts SELECT board_id, " + std::to_string(level) +
           ", " + bucket + ", COUNT(*) FROM best_scores GROUP BY board_id, " + bucket + ";";
  }
  c.Exec(sql.c_str());
}

// The tables of a database of this version, made where they are missing.
void CompleteSchema(Connection& c) {
  c.Exec(kSchema);
  if (!HasRankTables(c)) BuildRankTables(c, "main.");
}

// A name beside `path` that no file has: `path`, ".tmp-" and six letters, the
// form of the save files' temporary files.
std::string FreshTempName(const std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (;;) {
    std::string temp = path + ".tmp-";
    for (int i = 0; i < 6; ++i) temp += kLetters[pick(entropy)];
    if (!platform::PathExists(temp)) return temp;
  }
}

// Makes a new database with its tables under a temporary name and moves it into
// place whole: a run killed meanwhile leaves no database, never half of one (nor
// a journal that only a writer could roll back). One made by another process
// meanwhile stays.
void CreateDatabase(const std::string& path) {
  for (const std::string& stray : platform::StrayTempFiles(path)) {
    ::unlink(stray.c_str());
    ::unlink((stray + "-journal").c_str());
  }
  const std::string temp = FreshTempName(path);
  {
    Connection c(temp, false, false);
    c.Transaction([&] { CompleteSchema(c); });
    c.Exec("PRAGMA journal_mode = WAL");
  }
  const bool placed = ::link(temp.c_str(), path.c_str()) == 0;
  const int error = errno;
  ::unlink(temp.c_str());
  if (!placed && error != EEXIST) {
    throw DbFailure("DatabaseUnwritable",
                    "services database " + path + ": cannot be created: " + std::strerror(error));
  }
}

// Opens the database with its tables in place, creating its folder when needed.
// A database of an earlier version without every table gets them in one
// transaction, its rank tables filled from its scores. A read-only database
// without them holds nothing, and is read as an empty one; one without only
// the rank tables gets them filled for this connection.
Connection Open(const std::string& path, bool readOnly) {
  if (readOnly) {
    Connection c(path, true);
    if (HasSchema(c)) {
      if (!HasRankTables(c)) BuildRankTables(c, "temp.");
      return c;
    }
    Connection empty(":memory:", false);
    CompleteSchema(empty);
    return empty;
  }
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    try {
      platform::CreateDirectory(path.substr(0, slash));
    } catch (const std::runtime_error& e) {
      throw DbFailure("DatabaseUnwritable", e.what());
    }
  }
  if (!platform::PathExists(path)) CreateDatabase(path);
  Connection c(path, false);
  if (!HasSchema(c) || !HasRankTables(c)) c.Transaction([&] { CompleteSchema(c); });
  return c;
}

// Reads every page, so that a database cut short or damaged is found now.
void CheckWhole(Connection& c) {
  Statement s(c, "PRAGMA quick_check(1)");
  const std::string verdict = s.Step() ? s.Text(0) : "no answer";
  if (verdict != "ok") {
    throw DbFailure("DatabaseCorrupt", "services database " + c.path() + ": " + verdict);
  }
}

SavedGameVersion ReadVersion(const Statement& s) {
  SavedGameVersion v;
  v.playerId = s.Text(0);
  v.name = s.Text(1);
  v.version = s.Int(2);
  v.parentVersion = s.Int(3);
  v.description = s.Text(4);
  v.playedTimeMs = s.Int(5);
  v.writtenAt = s.Text(6);
  v.superseded = s.Int(7) != 0;
  v.data = s.Blob(8);
  return v;
}

constexpr const char* kVersionColumns =
    "SELECT player_id, name, version, parent_version, description, played_time_ms, written_at, "
    "superseded, data FROM saved_games ";

std::vector<SavedGameVersion> Versions(Connection& c, const std::string& where,
                                       const std::string& playerId, const std::string& name) {
  Statement s(c, kVersionColumns + where);
  if (!playerId.empty()) s.Bind(playerId, name);
  std::vector<SavedGameVersion> out;
  while (s.Step()) out.push_back(ReadVersion(s));
  return out;
}

std::vector<ScoreRow> ScoreRows(Statement& s) {
  std::vector<ScoreRow> rows;
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Int(2)});
  return rows;
}

// The identity of the file at a path, not following a link; {0, 0} when there
// is none.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

FileId FileIdAt(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

// Counts the player's best into the buckets of `levels` levels from the top
// (`sign` +1), or out of them (-1), where `other` (the best it replaces or is
// replaced by) is in another bucket.
void CountBest(Connection& c, const std::string& boardId, std::int64_t value, int sign,
               std::optional<std::int64_t> other) {
  Statement count(c,
                  "INSERT INTO best_counts(board_id, level, bucket, players) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT(board_id, level, bucket) "
                  "DO UPDATE SET players = players + excluded.players");
  for (int level = 0; level < kRankLevels; ++level) {
    const std::int64_t bucket = BucketAt(value, level);
    if (other && BucketAt(*other, level) == bucket) break;  // so are all above
    count.Bind(boardId, level, bucket, sign).Run();
    count.Reset();
  }
}

// Keeps the player's best and the bucket counts up to date with a new score.
void RaiseBest(Connection& c, const std::string& boardId, const std::string& playerId,
               std::int64_t value, std::int64_t scoreId) {
  Statement best(c, "SELECT value FROM best_scores WHERE board_id = ? AND player_id = ?");
  if (!best.Bind(boardId, playerId).Step()) {
    Statement(c,
              "INSERT INTO best_scores(board_id, player_id, value, first_score_id) "
              "VALUES (?, ?, ?, ?)")
        .Bind(boardId, playerId, value, scoreId)
        .Run();
    CountBest(c, boardId, value, 1, std::nullopt);
    return;
  }
  const std::int64_t old = best.Int(0);
  if (value <= old) return;
  Statement(c, "UPDATE best_scores SET value = ? WHERE board_id = ? AND player_id = ?")
      .Bind(value, boardId, playerId)
      .Run();
  CountBest(c, boardId, old, -1, value);
  CountBest(c, boardId, value, 1, old);
}

}  // namespace

// The connection, and the file it has open.
class ServicesDb::Session {
 public:
  Session(const std::string& path, bool readOnly)
      : connection(Open(path, readOnly)), file(FileIdAt(path)) {}
  Connection connection;
  FileId file;
};

ServicesDb::ServicesDb(std::string path, bool readOnly)
    : path_(std::move(path)), readOnly_(readOnly) {}
ServicesDb::ServicesDb(ServicesDb&&) noexcept = default;
ServicesDb& ServicesDb::operator=(ServicesDb&&) noexcept = default;
ServicesDb::~ServicesDb() = default;

template <class F>
auto ServicesDb::WithSession(F&& body) const {
  if (session_ && session_->file != FileIdAt(path_)) session_.reset();
  try {
    if (!session_) session_ = std::make_unique<Session>(path_, readOnly_);
    return body(session_->connection);
  } catch (const DbFailure&) {
    session_.reset();
    throw;
  }
}

void ServicesDb::Prepare() const {
  if (!platform::PathExists(path_)) return;
  WithSession([&](Connection& c) {
    CheckWhole(c);
    if (readOnly_) return;
    if (Sql().db_readonly(c.get(), "main") == 1) {
      throw DbFailure("DatabaseReadOnly", "services database " + path_ + ": it is read-only");
    }
    // Takes the write lock once, so that a database another process holds is found now.
    c.Transaction([] {});
  });
}

std::optional<Account> ServicesDb::RememberedAccount() const {
  // Asking creates nothing: a player who never signs in leaves no database behind.
  if (!platform::FileExists(path_)) return std::nullopt;
  return WithSession([&](Connection& c) -> std::optional<Account> {
    Statement s(c,
                "SELECT a.player_id, a.display_name FROM remembered r "
                "JOIN accounts a ON a.player_id = r.player_id WHERE r.slot = 1");
    if (!s.Step()) return std::nullopt;
    return Account{s.Text(0), s.Text(1)};
  });
}

Account ServicesDb::SignIn(const std::string& displayName, const std::string& newPlayerId) const {
  return WithSession([&](Connection& c) {
    return c.Transaction([&] {
      Statement(c,
                "INSERT INTO accounts(player_id, display_name, created_at) VALUES (?, ?, ?) "
                "ON CONFLICT(display_name) DO NOTHING")
          .Bind(newPlayerId, displayName, NowText())
          .Run();
      Statement find(c, "SELECT player_id FROM accounts WHERE display_name = ?");
      find.Bind(displayName);
      find.Step();
      Account account{find.Text(0), displayName};
      Statement(c, "INSERT OR REPLACE INTO remembered(slot, player_id) VALUES (1, ?)")
          .Bind(account.playerId)
          .Run();
      return account;
    });
  });
}

void ServicesDb::Forget() const {
  WithSession([&](Connection& c) { Statement(c, "DELETE FROM remembered").Run(); });
}

std::vector<Account> ServicesDb::Accounts() const {
  return WithSession([&](Connection& c) {
    Statement s(c, "SELECT player_id, display_name FROM accounts ORDER BY created_at, player_id");
    std::vector<Account> out;
    while (s.Step()) out.push_back({s.Text(0), s.Text(1)});
    return out;
  });
}

void ServicesDb::AddScore(const std::string& boardId, const std::string& playerId,
                          std::int64_t value) const {
  WithSession([&](Connection& c) {
    c.Transaction([&] {
      const std::string now = NowText();
      Statement(c, "INSERT OR IGNORE INTO leaderboards(board_id, created_at) VALUES (?, ?)")
          .Bind(boardId, now)
          .Run();
      Statement(c,
                "INSERT INTO scores(board_id, player_id, value, reported_at) VALUES (?, ?, ?, ?)")
          .Bind(boardId, playerId, value, now)
          .Run();
      RaiseBest(c, boardId, playerId, value, Sql().last_insert_rowid(c.get()));
    });
  });
}

std::vector<ScoreRow> ServicesDb::BestScores(const std::string& boardId, int limit) const {
  return WithSession([&](Connection& c) {
    Statement s(c,
                "SELECT b.player_id, a.display_name, b.value FROM best_scores b "
                "JOIN accounts a ON a.player_id = b.player_id WHERE b.board_id = ? "
                "ORDER BY b.value DESC, b.first_score_id LIMIT ?");
    s.Bind(boardId, limit);
    return ScoreRows(s);
  });
}

std::optional<Standing> ServicesDb::PlayerStanding(const std::string& boardId,
                                                   const std::string& playerId) const {
  return WithSession([&](Connection& c) -> std::optional<Standing> {
    Statement own(c,
                  "SELECT value, first_score_id FROM best_scores "
                  "WHERE board_id = ? AND player_id = ?");
    if (!own.Bind(boardId, playerId).Step()) return std::nullopt;
    const std::int64_t value = own.Int(0);
    Statement tied(c,
                   "SELECT COUNT(*) FROM best_scores "
                   "WHERE board_id = ? AND value = ? AND first_score_id < ?");
    tied.Bind(boardId, value, own.Int(1)).Step();
    std::int64_t above = tied.Int(0);
    Statement higher(c,
                     "SELECT COALESCE(SUM(players), 0) FROM best_counts "
                     "WHERE board_id = ? AND level = ? AND bucket > ? AND bucket <= ?");
    for (int level = 0; level < kRankLevels; ++level) {
      const std::int64_t bucket = BucketAt(value, level);
      higher.Bind(boardId, level, bucket, LastSibling(bucket, level)).Step();
      above += higher.Int(0);
      higher.Reset();
    }
    return Standing{static_cast<int>(above) + 1, value};
  });
}

std::vector<std::string> ServicesDb::Boards() const {
  return WithSession([&](Connection& c) {
    Statement s(c, "SELECT board_id FROM leaderboards ORDER BY rowid");
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
  });
}

std::vector<ScoreRow> ServicesDb::AllScores(const std::string& boardId) const {
  return WithSession([&](Connection& c) {
    Statement s(c,
                "SELECT s.player_id, a.display_name, s.value FROM scores s "
                "JOIN accounts a ON a.player_id = s.player_id WHERE s.board_id = ? "
                "ORDER BY s.score_id");
    s.Bind(boardId);
    return ScoreRows(s);
  });
}

std::vector<SavedGameVersion> ServicesDb::Heads(const std::string& playerId,
                                                const std::string& name) const {
  return WithSession([&](Connection& c) {
    return Versions(c,
                    "WHERE player_id = ? AND name = ? AND superseded = 0 "
                    "ORDER BY played_time_ms DESC, version DESC",
                    playerId, name);
  });
}

void ServicesDb::Supersede(const std::string& playerId, const std::string& name,
                           std::int64_t keep) const {
  WithSession([&](Connection& c) {
    Statement(c,
              "UPDATE saved_games SET superseded = 1 "
              "WHERE player_id = ? AND name = ? AND version <> ? AND superseded = 0")
        .Bind(playerId, name, keep)
        .Run();
  });
}

std::int64_t ServicesDb::WriteVersion(const SavedGameVersion& v) const {
  return WithSession([&](Connection& c) {
    return c.Transaction([&] {
      Statement next(c,
                     "SELECT COALESCE(MAX(version), 0) + 1 FROM saved_games "
                     "WHERE player_id = ? AND name = ?");
      next.Bind(v.playerId, v.name);
      next.Step();
      const std::int64_t version = next.Int(0);
      Statement(c,
                "UPDATE saved_games SET superseded = 1 "
                "WHERE player_id = ? AND name = ? AND version = ?")
          .Bind(v.playerId, v.name, v.parentVersion)
          .Run();
      Statement(c,
                "INSERT INTO saved_games(player_id, name, version, parent_version, description, "
                "played_time_ms, data, written_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
          .Bind(v.playerId, v.name, version, v.parentVersion, v.description, v.playedTimeMs, v.data,
                NowText())
          .Run();
      return version;
    });
  });
}

std::optional<SavedGameVersion> ServicesDb::Version(const std::string& playerId,
                                                    const std::string& name,
                                                    std::int64_t version) const {
  return WithSession([&](Connection& c) -> std::optional<SavedGameVersion> {
    Statement s(c,
                kVersionColumns + std::string("WHERE player_id = ? AND name = ? AND version = ?"));
    s.Bind(playerId, name, version);
    if (!s.Step()) return std::nullopt;
    return ReadVersion(s);
  });
}

std::vector<SavedGameVersion> ServicesDb::AllVersions() const {
  return WithSession(
      [&](Connection& c) { return Versions(c, "ORDER BY player_id, name, version", "", ""); });
}

std::string DefaultServicesDbPath() {
  const std::string base = platform::XdgDataHome();
  if (base.empty()) {
    throw std::runtime_error(
        "no services database: HOME is not set to an absolute path and XDG_DATA_HOME is not "
        "one either; give the file with --services-db");
  }
  return base + "/kovra-services/services.db";
}

}  // namespace services
