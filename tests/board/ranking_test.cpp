// The local ranking of the ten best games, and the unfinished game's single row.
#include <gtest/gtest.h>

#include <vector>

#include "state/cls_data.h"
#include "support/board_fixture.h"

namespace {

using Scores = std::vector<double>;

class RankingTest : public PlayScreenTest {
 protected:
  void SetUp() override { OpenPlayScreen(); }

  // Every row is reset first, so scores and CurrPlay marks of an earlier case cannot leak into
  // this one. The list must not be longer than the table, since the index is not checked.
  static void SetTable(const Scores& scores) {
    for (auto& row : ClsData::GameRankCurr) row = GameRankInfo();
    for (std::size_t i = 0; i < scores.size(); ++i) ClsData::GameRankCurr[i].Score = scores[i];
  }
  static Scores Table() {
    Scores scores;
    for (const auto& row : ClsData::GameRankCurr) scores.push_back(row.Score);
    return scores;
  }
  static Scores Padded(Scores scores) {
    scores.resize(10, 0);
    return scores;
  }
  // Sets the running game's score directly and runs the booking check on it, so no turn has to be
  // played.
  void Book(double score, bool isPlayEnd) {
    ClsData::GamePlayCurr.Score_ = score;
    Play().GameScoreDataCheck(isPlayEnd);
  }
};

TEST_F(RankingTest, FinishedGamesEnterTheTableInScoreOrder) {
  struct Case {
    const char* what;
    Scores before;
    double score;
    Scores after;
  };
  // Fills all ten rows: 500 ties with the last row, would go below it and so drops out, while 501
  // takes that row's place.
  const Scores kFull = {1000, 950, 900, 850, 800, 750, 700, 650, 600, 500};
  const Case cases[] = {
      {"first game", {}, 10, {10}},
      {"no score is never ranked", {}, 0, {}},
      {"a tie goes below", {900, 500, 300, 100}, 300, {900, 500, 300, 300, 100}},
      {"equal to a full table's last row", kFull, 500, kFull},
      {"above a full table's last row",
       kFull,
       501,
       {1000, 950, 900, 850, 800, 750, 700, 650, 600, 501}},
  };
  for (const Case& c : cases) {
    SetTable(c.before);
    Book(c.score, true);
    EXPECT_EQ(Table(), Padded(c.after)) << c.what;
    for (const auto& row : ClsData::GameRankCurr) EXPECT_FALSE(row.CurrPlay) << c.what;
  }
}

TEST_F(RankingTest, AnUnfinishedGameKeepsOneRowThatFollowsItsScore) {
  SetTable({900, 500, 300, 100});
  Book(120, false);
  EXPECT_EQ(Table(), Padded({900, 500, 300, 120, 100}));
  EXPECT_TRUE(ClsData::GameRankCurr[3].CurrPlay);

  // The same game moves from index 3 to index 1. Its old 120 row has to go, or the table would
  // hold six scores instead of five.
  Book(800, true);
  EXPECT_EQ(Table(), Padded({900, 800, 500, 300, 100}));
  for (const auto& row : ClsData::GameRankCurr) EXPECT_FALSE(row.CurrPlay);
}

TEST_F(RankingTest, EndingWithNoNewScoreStillMarksTheRowFinished) {
  SetTable({900, 500});
  Book(120, false);
  // Just the flag differs from the call before, so the row must lose its mark even though its
  // score stays 120.
  Book(120, true);
  EXPECT_EQ(Table(), Padded({900, 500, 120}));
  EXPECT_FALSE(ClsData::GameRankCurr[2].CurrPlay);
}

TEST_F(RankingTest, TheTapsLeftShowOneMarkPerTap) {
  ClsData::GamePlayCurr.RestCnt_ = 3;
  Play().SetRestCntImage();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Play().ImgRestCnt[k]->activeSelf(), k < 3) << k;
}

}  // namespace
