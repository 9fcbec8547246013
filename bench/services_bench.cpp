// The embedded services database's leaderboard at 1,000,000 scores of 100,000
// players. Goals: the top 10 under 0.5 ms, a player's own rank under 1 ms, a
// score report under 50 us.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "services/services_db.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPlayers = 100000;
constexpr int kScores = 1000000;
constexpr const char* kBoard = "top_score";

// "p" and seven digits (appended, not inserted, which a release build warns of).
std::string PlayerId(int i) {
  std::string id = "p";
  return id += std::to_string(1000000 + i);
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// Writes the accounts and scores straight into a database the services made,
// in one transaction, and removes its rank tables, which the next opening
// builds from the scores.
void FillScores(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db, "BEGIN");
  sqlite3_stmt* account = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO accounts VALUES (?, ?, '2026-01-01 00:00:00')", -1, &account,
                     nullptr);
  for (int i = 0; i < kPlayers; ++i) {
    const std::string id = PlayerId(i);
    const std::string name = std::to_string(i);
    sqlite3_bind_text(account, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(account, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(account);
    sqlite3_reset(account);
  }
  sqlite3_finalize(account);
  Exec(db, "INSERT OR IGNORE INTO leaderboards VALUES ('top_score', '2026-01-01 00:00:00')");
  sqlite3_stmt* score = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO scores(board_id, player_id, value, reported_at) "
                     "VALUES ('top_score', ?, ?, '2026-01-01 00:00:00')",
                     -1, &score, nullptr);
  std::mt19937 random(20);
  std::uniform_int_distribution<int> player(0, kPlayers - 1);
  std::uniform_int_distribution<std::int64_t> value(0, 5000000);
  for (int i = 0; i < kScores; ++i) {
    const std::string id = PlayerId(player(random));
    sqlite3_bind_text(score, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(score, 2, value(random));
    sqlite3_step(score);
    sqlite3_reset(score);
  }
  sqlite3_finalize(score);
  Exec(db, "COMMIT");
  Exec(db, "DROP TABLE best_scores; DROP TABLE best_counts");
  sqlite3_close(db);
}

// The database, built once for every benchmark of the program.
class MillionScores {
 public:
  MillionScores() {
    services::ServicesDb(path()).SignIn("BENCH", "pbench");
    FillScores(path());
    db_ = std::make_unique<services::ServicesDb>(path());
    db_->Accounts();  // opens it, building the rank tables
  }
  std::string path() const { return dir_ / "services.db"; }
  const services::ServicesDb& db() const { return *db_; }

  static MillionScores& Get() {
    static MillionScores built;
    return built;
  }

 private:
  TempDir dir_;
  std::unique_ptr<services::ServicesDb> db_;
};

void BM_TopTen(benchmark::State& state) {
  const services::ServicesDb& db = MillionScores::Get().db();
  for (auto _ : state) benchmark::DoNotOptimize(db.BestScores(kBoard, 10));
}
BENCHMARK(BM_TopTen)->Unit(benchmark::kMicrosecond);

// The player in the middle of the board, and the one at its end.
void BM_OwnRank(benchmark::State& state) {
  const services::ServicesDb& db = MillionScores::Get().db();
  const std::vector<services::ScoreRow> all = db.BestScores(kBoard);
  const std::string player = all[state.range(0) == 0 ? all.size() / 2 : all.size() - 1].playerId;
  for (auto _ : state) benchmark::DoNotOptimize(db.PlayerStanding(kBoard, player));
}
BENCHMARK(BM_OwnRank)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A report that raises the player's best each time, as the game's reports do,
// and one that does not.
void BM_ScoreReport(benchmark::State& state) {
  const services::ServicesDb& db = MillionScores::Get().db();
  const std::string player = PlayerId(kPlayers / 2);
  std::int64_t value = state.range(0) == 0 ? 6000000 : 0;
  for (auto _ : state) db.AddScore(kBoard, player, state.range(0) == 0 ? ++value : value);
}
BENCHMARK(BM_ScoreReport)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Building the rank tables of an older database from its million scores.
void BM_RankTablesFromTheScores(benchmark::State& state) {
  const std::string path = MillionScores::Get().path();
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    Exec(raw, "DROP TABLE best_scores; DROP TABLE best_counts");
    sqlite3_close(raw);
    state.ResumeTiming();
    services::ServicesDb(path).Accounts();
  }
}
BENCHMARK(BM_RankTablesFromTheScores)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
