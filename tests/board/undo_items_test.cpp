// Undo and the items, as the play screen's buttons and the board use them.
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_click.h"
#include "state/cls_data.h"
#include "support/board_fixture.h"

namespace {

class UndoItemsTest : public PlayScreenTest {
 protected:
  // The counters are written after the screen has opened, so they replace whatever opening it left
  // there. The tests below count from these values: score 0, 2 taps and 100 gems.
  void SetUp() override {
    OpenPlayScreen();
    ClsData::GamePlayCurr.Score_ = 0;
    ClsData::GamePlayCurr.RestCnt_ = 2;
    ClsData::GamePlayTotal.Money_ = 100;
  }
  // Three 4s in a row once square 2 is tapped: 31 points and 3 gems.
  static Board ThreeFours() { return RowOfThreeOnTap(4); }
  bool Shown(const char* name) { return game.Find<engine::Node>(name)->activeSelf(); }
};

TEST_F(UndoItemsTest, UndoRestoresScoreBoardAndTapsButKeepsTheGems) {
  SetBoard(ThreeFours());
  const Board before = Play().BoardValues();
  TapSquare(2);
  SettleTurn();
  // A lower bound, so a settled turn that scores more than the 31 points of the first merge still
  // passes.
  EXPECT_GE(ClsData::GamePlayCurr.Score_, 31);
  // Read after the turn, so the later check isolates the undo's price of 50. With just the 3 gems
  // earned, 103 becomes 53; had undo also taken the gems back, 50 would remain.
  const double gems = ClsData::GamePlayTotal.Money_;
  ASSERT_TRUE(game.Tap("BtnUndo"));
  EXPECT_EQ(Play().BoardValues(), before);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayCurr.Score_, 0);
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 2);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayTotal.Money_, gems - 50);
  EXPECT_FALSE(Shown("BtnUndo"));
}

TEST_F(UndoItemsTest, UndoWithTooFewGemsOrNoTapToTakeBackChangesNothing) {
  // Right after the opening turn there is no tap to take back.
  ASSERT_TRUE(game.Tap("BtnUndo"));
  EXPECT_DOUBLE_EQ(ClsData::GamePlayTotal.Money_, 100);
  SetBoard(ThreeFours());
  TapSquare(2);
  SettleTurn();
  // One gem below the price of 50. It is set after the turn has settled, so gems earned by the
  // merge cannot lift it over the price.
  ClsData::GamePlayTotal.Money_ = 49;
  const Board after = Play().BoardValues();
  ASSERT_TRUE(game.Tap("BtnUndo"));
  EXPECT_EQ(Play().BoardValues(), after);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayTotal.Money_, 49);
  // A refused undo leaves its button showing, unlike one that was carried out.
  EXPECT_TRUE(Shown("BtnUndo"));
}

TEST_F(UndoItemsTest, APauseBetweenATapAndItsUndoDoesNotChangeWhatUndoRestores) {
  SetBoard(ThreeFours());
  const Board before = Play().BoardValues();
  TapSquare(2);
  SettleTurn();
  game.Pause();  // writes the game in progress, rebuilding the save snapshot
  game.Resume();
  ASSERT_TRUE(game.Tap("BtnUndo"));
  EXPECT_EQ(Play().BoardValues(), before);
}

TEST_F(UndoItemsTest, UndoDuringATurnEndsItsMergesAndRestoresTheBoard) {
  SetBoard(ThreeFours());
  const Board before = Play().BoardValues();
  TapSquare(2);
  game.RunFor(0.15);  // the group is found; its merge is 0.1 s away
  ASSERT_TRUE(game.Tap("BtnUndo"));
  // Time passes after the undo on purpose: a merge still pending from the tap would now run and
  // change the board or the score.
  SettleTurn();
  EXPECT_EQ(Play().BoardValues(), before);
  EXPECT_DOUBLE_EQ(ClsData::GamePlayCurr.Score_, 0);
}

TEST_F(UndoItemsTest, ItemOneRemovesATileTheColumnFallsAndATurnRuns) {
  Board b = Quiet();
  SetBoard(b);
  // The two counts differ, so the checks below see each go down by one on its own: 2 to 1 for this
  // game, 3 to 2 in total.
  ClsData::GamePlayCurr.ItemUse1_ = 2;
  ClsData::GamePlayTotal.ItemUse1_ = 3;
  ASSERT_TRUE(game.Tap("BtnBonus1OpenClick"));
  EXPECT_EQ(Play().PlayState_, PlayState::Bonus1);
  TapSquare(7);  // column 1, row 1
  EXPECT_EQ(ClsData::GamePlayCurr.ItemUse1_, 1);
  EXPECT_EQ(ClsData::GamePlayTotal.ItemUse1_, 2);
  EXPECT_FALSE(Shown("PanBonusPopUP"));
  SettleTurn();
  EXPECT_EQ(Value(1), b[1]);
  // Squares are numbered row * 6 + column, with row 0 at the bottom. Square 7 takes the value from
  // 13, and so on up to 25 from 31. Square 31 itself is not compared, because its old tile has
  // moved down.
  for (int row = 1; row < 5; ++row) EXPECT_EQ(Value(row * 6 + 1), b[(row + 1) * 6 + 1]) << row;
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 2);  // no tap was spent
  EXPECT_FALSE(Shown("BtnUndo"));
}

TEST_F(UndoItemsTest, ItemTwoRemovesEveryTileOfTheTappedValueForNoPointsAndItsLastUseDimsIt) {
  Board b = Quiet(30);
  // Square 9 touches none of the other fives, so clearing them all shows that tiles are matched by
  // value and not by adjacency.
  for (int s : {0, 9, 14, 19, 22, 29, 35}) b[s] = 5;
  SetBoard(b);
  ClsData::GamePlayCurr.ItemUse2_ = 1;
  ClsData::GamePlayTotal.ItemUse2_ = 1;
  // The counts were written straight to the data, so the item texts are refreshed by hand before
  // the button's opacity is read.
  ClsItemText::instance->SetBonusText();
  const engine::Node& button = *game.Find("BtnBonus2OpenClick");
  ASSERT_EQ(button.opacity(), 1);
  ASSERT_TRUE(game.Tap("BtnBonus2OpenClick"));
  TapSquare(9);
  // One frame is enough to see the squares empty. The score is also checked here, before the rest
  // of the turn can refill the board and score merges of its own.
  game.RunFrames(1);
  for (int s : {0, 9, 14, 19, 22, 29, 35}) EXPECT_EQ(Value(s), 0) << s;
  EXPECT_DOUBLE_EQ(ClsData::GamePlayCurr.Score_, 0);
  SettleTurn();
  for (int s = 0; s < 36; ++s) EXPECT_GT(Value(s), 0) << s;
  EXPECT_LT(button.opacity(), 1);
}

TEST_F(UndoItemsTest, ClosingAnItemPopupCountsNothing) {
  ClsData::GamePlayCurr.ItemUse2_ = 2;
  ClsData::GamePlayTotal.ItemUse2_ = 2;
  ASSERT_TRUE(game.Tap("BtnBonus2OpenClick"));
  ASSERT_TRUE(game.Tap("BtnBonusPopUpCloseClick"));
  EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
  EXPECT_EQ(ClsData::GamePlayCurr.ItemUse2_, 2);
  EXPECT_EQ(ClsData::GamePlayTotal.ItemUse2_, 2);
}

TEST_F(UndoItemsTest, ItemThreeOpensOnlyBelowSixTapsAndAddsOne) {
  ClsData::GamePlayCurr.ItemUse3_ = 1;
  ClsData::GamePlayTotal.ItemUse3_ = 1;
  // Six taps is the first count at which the item stays shut; five, set below, is the highest at
  // which it opens.
  ClsData::GamePlayCurr.RestCnt_ = 6;
  ASSERT_TRUE(game.Tap("BtnBonus3OpenClick"));
  EXPECT_FALSE(Shown("PanBonusPopUP"));
  ClsData::GamePlayCurr.RestCnt_ = 5;
  ASSERT_TRUE(game.Tap("BtnBonus3OpenClick"));
  EXPECT_TRUE(Shown("BtnOK"));
  // This item needs no square: the OK button applies it at once, taking the taps from 5 to 6 and
  // both counts from 1 to 0.
  ASSERT_TRUE(game.Tap("BtnOK"));
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6);
  EXPECT_EQ(ClsData::GamePlayCurr.ItemUse3_, 0);
  EXPECT_EQ(ClsData::GamePlayTotal.ItemUse3_, 0);
  EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
  EXPECT_FALSE(Shown("PanBonusPopUP"));
}

}  // namespace
