// The services database's bests and ranks against the scores it keeps: each
// player's best, the order of the board and every player's rank, computed again
// from every score reported.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "services/services_db.h"
#include "support/temp_dir.h"

namespace {

using services::ScoreRow;
using services::ServicesDb;

// Checks the bests and ranks that ServicesDb answers against a plain recomputation from its full
// score list. ReportScores fills a database with a seeded mix of values, Reference builds the
// expected board from AllScores, and ExpectStandings compares BestScores and PlayerStanding with
// it place by place. The tests do this on a new database, after the rank tables were dropped, and,
// with fixed numbers, through two connections open at once.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The board as every score reported makes it: best first, ties by the first report.
std::vector<ScoreRow> Reference(const ServicesDb& db, const std::string& board) {
  std::map<std::string, std::pair<ScoreRow, std::size_t>> best;
  const std::vector<ScoreRow> all = db.AllScores(board);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // try_emplace does nothing for a player already present, so the index stays that of the first
    // report while the value rises to the maximum. If A reports 5, B reports 9 and A then reports
    // 9, both stand at 9, and A with index 0 comes before B with index 1. This relies on AllScores
    // listing reports in the order they were made.
    auto [it, fresh] = best.try_emplace(all[i].playerId, all[i], i);
    if (!fresh) it->second.first.value = std::max(it->second.first.value, all[i].value);
  }
  std::vector<std::pair<ScoreRow, std::size_t>> rows;
  for (const auto& [id, row] : best) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first.value != b.first.value ? a.first.value > b.first.value : a.second < b.second;
  });
  std::vector<ScoreRow> out;
  for (const auto& row : rows) out.push_back(row.first);
  return out;
}

// Every player's rank and best, and the board's order, as the scores make them.
void ExpectStandings(const ServicesDb& db, const std::string& board) {
  const std::vector<ScoreRow> expected = Reference(db, board);
  const std::vector<ScoreRow> listed = db.BestScores(board);
  // The loop indexes listed by the expected size, so a mismatch must stop here; the ASSERT returns
  // from this function, not from the test.
  ASSERT_EQ(listed.size(), expected.size()) << board;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(listed[i].playerId, expected[i].playerId) << board << " place " << i + 1;
    EXPECT_EQ(listed[i].value, expected[i].value) << board << " place " << i + 1;
    const auto standing = db.PlayerStanding(board, expected[i].playerId);
    ASSERT_TRUE(standing) << expected[i].playerId;
    // Tied players do not share a rank: place i on the board is rank i + 1.
    EXPECT_EQ(standing->rank, static_cast<int>(i) + 1) << board << " " << expected[i].playerId;
    EXPECT_EQ(standing->value, expected[i].value);
  }
  const std::vector<ScoreRow> top = db.BestScores(board, 10);
  ASSERT_EQ(top.size(), std::min<std::size_t>(10, expected.size()));
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].playerId, expected[i].playerId);
}

// 60 players report 600 scores on two boards: values across the bucket edges of
// every level, both ends of the range, ties, and raises and falls.
void ReportScores(const ServicesDb& db) {
  const std::int64_t values[] = {kMin,
                                 -70000,
                                 -256,
                                 -255,
                                 -1,
                                 0,
                                 1,
                                 254,
                                 255,
                                 256,
                                 257,
                                 4096,
                                 65535,
                                 65536,
                                 1000000,
                                 1LL << 40,
                                 (1LL << 56) - 1,
                                 1LL << 56,
                                 kMax - 1,
                                 kMax,
                                 12345,
                                 12345};
  // The fixed seed repeats the run with the same standard library. Another library's distributions
  // may draw differently, which does no harm, as the expectations are computed from what was
  // stored.
  std::mt19937 random(20);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
  std::uniform_int_distribution<int> player(0, 59);
  std::uniform_int_distribution<int> nearby(-300, 300);
  for (int i = 0; i < 60; ++i) db.SignIn("P" + std::to_string(i), "p" + std::to_string(i));
  for (int i = 0; i < 600; ++i) {
    const std::int64_t base = values[pick(random)];
    // Every third report is shifted by up to 300 if its base lies within a million of zero, so 256
    // can become 254 and cross an edge. The bounds keep out kMin and kMax, where the addition
    // could overflow.
    const std::int64_t value =
        i % 3 == 0 && base > -1000000 && base < 1000000 ? base + nearby(random) : base;
    db.AddScore(i % 4 == 0 ? "top_number" : "top_score", "p" + std::to_string(player(random)),
                value);
  }
}

TEST(LeaderboardRanks, BestsAndRanksAreThoseOfEveryScoreReported) {
  TempDir dir;
  const ServicesDb db(dir / "services.db");
  ReportScores(db);
  ExpectStandings(db, "top_score");
  ExpectStandings(db, "top_number");
  // A known player without scores, and then a board without any, must both give no standing.
  db.SignIn("NEW", "pnew");
  EXPECT_FALSE(db.PlayerStanding("top_score", "pnew")) << "no score, no rank";
  EXPECT_FALSE(db.PlayerStanding("no_board", "p1"));
}

TEST(LeaderboardRanks, ADatabaseWithoutRankTablesGetsThemFromItsScores) {
  TempDir dir;
  const std::string path = dir / "services.db";
  ReportScores(ServicesDb(path));
  const auto dropRankTables = [&] {
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    // IF EXISTS matters on the second pass, where the read-only opening has not put the tables
    // back.
    EXPECT_EQ(
        sqlite3_exec(raw, "DROP TABLE IF EXISTS best_scores; DROP TABLE IF EXISTS best_counts;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
  };
  // Each mode starts from the scores alone. The writable opening comes last, so the tables it
  // builds are there for the read-only one below.
  for (const bool readOnly : {true, false}) {
    dropRankTables();
    const ServicesDb db(path, readOnly);
    ExpectStandings(db, "top_score");
    ExpectStandings(db, "top_number");
  }
  // The read-only opening left the file as it was; the other one completed it.
  const ServicesDb again(path, true);
  ExpectStandings(again, "top_score");
}

TEST(LeaderboardRanks, TwoKeptConnectionsSeeEachOthersWrites) {
  TempDir dir;
  const std::string path = dir / "services.db";
  const ServicesDb game(path);
  const ServicesDb tool(path);
  game.SignIn("ANNA", "panna");
  game.AddScore("top_score", "panna", 50);
  ASSERT_EQ(tool.BestScores("top_score").size(), 1u);
  tool.SignIn("BORIS", "pboris");
  tool.AddScore("top_score", "pboris", 70);
  // The game connection wrote first and must still see the tool's later 70 above its own 50.
  EXPECT_EQ(game.PlayerStanding("top_score", "panna")->rank, 2);
  EXPECT_EQ(game.BestScores("top_score").front().playerId, "pboris");
}

}  // namespace
