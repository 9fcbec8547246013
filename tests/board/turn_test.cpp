// The tap and its turn, as a player meets them on the play screen.
#include "board_view/floating_label.h"
#include "state/cls_data.h"
#include "state/record_bounds.h"
#include "support/board_fixture.h"

namespace {

class TurnTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    OpenPlayScreen();
    ClsData::GamePlayCurr.Score_ = 0;
    ClsData::GamePlayCurr.RestCnt_ = 6;
  }
  // Gives `squares` the value `v` on a quiet board.
  void Place(Board& b, std::initializer_list<int> squares, int v) {
    for (int s : squares) b[s] = v;
  }
};

TEST_F(TurnTest, TheArchFindsTheFourSquaresReachedWithoutAStepDown) {
  Board b = Quiet();
  Place(b, {0, 6, 7, 8, 2}, 5);
  SetBoard(b);
  Play().FindSameCell();
  ASSERT_EQ(Play().SameActCell.size(), 1u);
  EXPECT_EQ(Play().SameActCell[0].BaseActCell, 0);
  EXPECT_EQ(Play().SameActCell[0].squares,
            board::Bit(0) | board::Bit(6) | board::Bit(7) | board::Bit(8));
}

TEST_F(TurnTest, AnLOfFourMergesIntoTheTappedTileAndScores) {
  Board b = Quiet();
  Place(b, {0, 1, 2}, 4);
  b[8] = 3;  // tapped up to 4: squares 0, 1, 2 and 8 form an L
  SetBoard(b);
  const double gems = ClsData::GamePlayTotal.Money_;
  TapSquare(8);
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 5);
  game.RunFor(0.25);  // the first merge is done, nothing has fallen yet
  EXPECT_EQ(Value(8), 5);
  EXPECT_EQ(Value(0) + Value(1) + Value(2), 0);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayCurr.Score_, 2 * 4 * 3 + 3 * 5);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayTotal.Money_, gems + 4);
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6);
  EXPECT_EQ(ClsData::G_TapCell, -1);
}

TEST_F(TurnTest, TheTapAMergeGivesBackShowsAtThatMergeWithTheItemsThatNeedASpentTap) {
  Board b = Quiet();
  Place(b, {0, 1, 2}, 4);
  b[8] = 3;
  SetBoard(b);
  ClsData::GamePlayCurr.ItemUse3_ = ClsData::GamePlayTotal.ItemUse3_ = 1;
  const auto& taps = game.Find<engine::Text>("txtRestCnt")->text;
  const auto& gems = game.Find<engine::Text>("txtPlayMoney")->text;
  const engine::Node& lastTap = *game.Find("ImgRestCnt5");
  const engine::Node& item3 = *game.Find("BtnBonus3OpenClick");
  TapSquare(8);
  EXPECT_EQ(taps, "남은횟수:5");
  EXPECT_FALSE(lastTap.activeSelf());
  EXPECT_EQ(item3.opacity(), 1);  // a spent tap lets item 3 give it back
  const std::string gemsBefore = gems.get();
  game.RunFor(0.25);  // the merge gives the tap back; the turn still runs
  ASSERT_TRUE(Play().IsPlayMoving);
  EXPECT_EQ(taps, "남은횟수:6");
  EXPECT_TRUE(lastTap.activeSelf());
  EXPECT_LT(item3.opacity(), 1);
  EXPECT_NE(gems, gemsBefore);
}

TEST_F(TurnTest, ScoreAndGemsStopAtTheirBound) {
  Board b = Quiet();
  Place(b, {0, 1, 2}, 4);
  SetBoard(b);
  ClsData::GamePlayCurr.Score_ = record_bounds::kMaxAmount - 1;
  ClsData::GamePlayTotal.Money_ = record_bounds::kMaxAmount - 1;
  Play().PlayStartTurn();
  SettleTurn();
  EXPECT_EQ(ClsData::GamePlayCurr.Score_, record_bounds::kMaxAmount);
  EXPECT_EQ(ClsData::GamePlayTotal.Money_, record_bounds::kMaxAmount);
}

TEST_F(TurnTest, AGroupWithoutTheTappedTileMergesIntoItsLowestSquare) {
  Board b = Quiet();
  Place(b, {7, 8, 13, 14}, 9);  // a square of four
  SetBoard(b);
  Play().PlayStartTurn();
  game.RunFor(0.25);
  EXPECT_EQ(Value(7), 10);
  EXPECT_EQ(Value(8) + Value(13) + Value(14), 0);
}

TEST_F(TurnTest, TwoGroupsOfOneSearchMergeATenthOfASecondApartLowestFirst) {
  Board b = Quiet();
  Place(b, {0, 1, 2}, 3);
  Place(b, {4, 5, 11}, 7);
  SetBoard(b);
  Play().PlayStartTurn();
  game.RunFor(0.25);
  EXPECT_EQ(Value(0), 4);
  EXPECT_EQ(Value(4), 7);
  game.RunFor(0.1);
  EXPECT_EQ(Value(4), 8);
}

TEST_F(TurnTest, AMergedTileThatMatchesItsNeighboursMergesAgainBeforeAnythingFalls) {
  Board b = Quiet();
  Place(b, {0, 1, 2}, 3);
  Place(b, {6, 12}, 4);
  SetBoard(b);
  Play().PlayStartTurn();
  game.RunFor(0.6);
  EXPECT_EQ(Value(0), 5);
  EXPECT_EQ(Value(1) + Value(2) + Value(6) + Value(12), 0);  // the holes wait for the fall
  SettleTurn();
  for (int square = 0; square < 36; ++square) EXPECT_GT(Value(square), 0) << square;
}

TEST_F(TurnTest, RefundsStopAtSixTapsLeft) {
  struct Case {
    int tapsBeforeTap;
    int groups;
  };
  for (const Case c : {Case{1, 7}, Case{4, 4}}) {
    Board b = Quiet(40);
    // Separate triples with values far apart, so nothing cascades.
    const int triples[7][3] = {{0, 1, 2},    {3, 4, 5},    {12, 13, 14}, {15, 16, 17},
                               {24, 25, 26}, {27, 28, 29}, {33, 34, 35}};
    for (int g = 0; g < c.groups; ++g)
      Place(b, {triples[g][0], triples[g][1], triples[g][2]}, 2 + 4 * g);
    SetBoard(b);
    ClsData::GamePlayCurr.RestCnt_ = c.tapsBeforeTap;
    TapSquare(30);  // a quiet tile: its raise makes no group
    SettleTurn();
    EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6) << c.tapsBeforeTap;
    EXPECT_GE(Play().SameMergeCnt, c.groups);
  }
}

TEST_F(TurnTest, ATapWithNoGroupCostsATapAndTheLastOneEndsTheGame) {
  SetBoard(Quiet());
  ClsData::GamePlayCurr.RestCnt_ = 1;
  const Board before = Play().BoardValues();
  TapSquare(30);
  SettleTurn();
  EXPECT_EQ(Play().PlayState_, PlayState::IsEnd);
  EXPECT_TRUE(game.Find<engine::Node>("PanGameOverPopUP")->activeSelf());
  EXPECT_NE(Play().BoardValues(), before);  // a fresh board waits behind the popup
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6);
  const Board fresh = Play().BoardValues();
  TapSquare(3);
  EXPECT_EQ(Play().BoardValues(), fresh);  // taps do nothing after the end
}

TEST_F(TurnTest, AMergeOnTheLastTapGivesItBackAndTheGameGoesOn) {
  SetBoard(RowOfThreeOnTap(6));
  ClsData::GamePlayCurr.RestCnt_ = 1;
  TapSquare(2);
  SettleTurn();
  EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
  EXPECT_GE(ClsData::GamePlayCurr.RestCnt_, 1);
  EXPECT_FALSE(game.Find<engine::Node>("PanGameOverPopUP")->activeSelf());
}

TEST_F(TurnTest, NoTapIsTakenWhileATurnRunsOrWithNoTapsLeft) {
  SetBoard(Quiet());
  ClsData::GamePlayCurr.RestCnt_ = 0;
  TapSquare(30);
  EXPECT_EQ(Value(30), Quiet()[30]);
  ClsData::GamePlayCurr.RestCnt_ = 3;
  TapSquare(30);
  TapSquare(31);  // the turn of the first tap is running
  EXPECT_EQ(Value(30), Quiet()[30] + 1);
  EXPECT_EQ(Value(31), Quiet()[31]);
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 2);
}

TEST_F(TurnTest, APoolHandsOutItsLowestParkedViewAndSlotZeroWhenFull) {
  game.RunFor(1.2);  // the opening turn's labels have parked
  for (auto* label : Play().AddMoneyScript) label->SetAddMoney(1, {0, 0});
  EXPECT_EQ(Play().GetAddCoinIdx(), 0);
  Play().AddMoneyScript[3]->AddMoneyInit();
  EXPECT_EQ(Play().GetAddCoinIdx(), 3);
  game.RunFor(1.2);  // the others park at the end of their rise
  EXPECT_EQ(Play().GetAddCoinIdx(), 0);
  Play().AddMoneyScript[0]->SetAddMoney(1, {0, 0});
  EXPECT_EQ(Play().GetAddCoinIdx(), 1);
}

}  // namespace
