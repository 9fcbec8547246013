// The sliding tiles, the floating labels and the value look of a tile.
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "board_view/tile_look.h"
#include "state/cls_data.h"
#include "support/board_fixture.h"

namespace {

class ViewsTest : public PlayScreenTest {
 protected:
  void SetUp() override { OpenPlayScreen(); }
  // Three 4s on a quiet board: a tap on square 2 merges them into it.
  void MergeThreeFours() {
    SetBoard(RowOfThreeOnTap(4));
    ClsData::GamePlayCurr.RestCnt_ = 6;
    TapSquare(2);
    game.RunFor(0.21);  // the merge has just started its slides and labels
  }
  static bool Parked(const engine::Node& node) {
    return !node.activeSelf() && node.localPosition() == engine::Vec2{5000, 5000};
  }
};

TEST_F(ViewsTest, MergingTilesSlideIntoTheStayingTileThenPark) {
  MergeThreeFours();
  ActCell& first = *Play().ActCellScript[0];
  ASSERT_TRUE(first.IsActived());
  EXPECT_EQ(first._ActCellValue(), 4);
  EXPECT_EQ(first.txtvalue_->text, "4");
  game.RunFor(0.13);
  EXPECT_TRUE(Parked(first.node()));
  EXPECT_EQ(first._ActCellValue(), 0);
  EXPECT_TRUE(first.txtvalue_->text.empty());
}

TEST_F(ViewsTest, GainLabelsRiseForTheirTimeThenPark) {
  MergeThreeFours();
  AddScore& score = *Play().AddScoreScript[0];
  AddMoney& gems = *Play().AddMoneyScript[0];
  ASSERT_TRUE(score.IsActived());
  EXPECT_EQ(gems.txtvalue_->text, "3");
  const float startY = gems.node().localPosition().y;
  game.RunFor(1.02);
  EXPECT_TRUE(Parked(score.node()));
  EXPECT_TRUE(gems.IsActived());  // gem labels rise 0.1 s longer
  EXPECT_NEAR(gems.node().localPosition().y - startY, 70.2 * 1.02, 2.0);
  game.RunFor(0.1);
  EXPECT_TRUE(Parked(gems.node()));
}

TEST_F(ViewsTest, ALabelShownAgainWhileRisingRisesTwiceUntilItsFirstRiseParksIt) {
  game.RunFor(1.2);  // the labels of the opening turn have parked
  AddMoney& gems = *Play().AddMoneyScript[0];
  gems.SetAddMoney(1, {0, 0});
  game.RunFor(0.5);
  gems.SetAddMoney(2, {100, 0});
  const float startY = gems.node().localPosition().y;
  game.RunFor(0.3);
  EXPECT_EQ(gems.txtvalue_->text, "2");
  EXPECT_NEAR(gems.node().localPosition().y - startY, 2 * 70.2 * 0.3, 2.0);
  game.RunFor(0.32);  // the first rise's 1.1 s are over
  EXPECT_TRUE(Parked(gems.node()));
  game.RunFor(0.6);  // and the second rise ended with it
  EXPECT_TRUE(Parked(gems.node()));
}

TEST(TileLook, ThreeDigitNumbersUseTheSmallerFont) {
  EXPECT_EQ(TileFontSize(99), 200);
  EXPECT_EQ(TileFontSize(100), 150);
}

TEST_F(ViewsTest, ThePaletteCyclesThroughAllButItsLastColour) {
  const auto& palette = Play().colors_;
  const int cycle = static_cast<int>(palette.size()) - 1;
  EXPECT_EQ(Play().Getcolors_(cycle), palette[0]);
  EXPECT_EQ(Play().Getcolors_(cycle + 1), palette[1]);
  for (int v = 1; v < 40; ++v) EXPECT_FALSE(Play().Getcolors_(v) == palette.back()) << v;
}

TEST_F(ViewsTest, NewTileValuesClimbWithTheGamesBestTile) {
  struct Case {
    int best;
    int low;
    int high;
  };
  for (const Case c :
       {Case{0, 1, 6}, Case{11, 2, 7}, Case{12, 2, 8}, Case{13, 2, 9}, Case{15, 3, 10},
        Case{17, 4, 11}, Case{18, 3, 11}, Case{20, 5, 13}, Case{29, 14, 22}, Case{30, 14, 23}}) {
    ClsData::GamePlayCurr.MaxValue_ = c.best;
    int low = 1000;
    int high = -1000;
    for (int i = 0; i < 2000; ++i) {
      const int v = Play().GetNextValue();
      low = std::min(low, v);
      high = std::max(high, v);
    }
    EXPECT_EQ(low, c.low) << c.best;
    EXPECT_EQ(high, c.high) << c.best;
  }
}

}  // namespace
