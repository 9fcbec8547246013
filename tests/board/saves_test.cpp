// Leaving, pausing and coming back to a game in progress.
#include "platform/files.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "support/board_fixture.h"

namespace {

class SavesTest : public PlayScreenTest {
 protected:
  static bool GameInProgressOnFile() {
    return platform::FileExists(save_files::PathOf(save_files::kBaseCellDataFile)) &&
           platform::FileExists(save_files::PathOf(save_files::kGamePlayCurrFile));
  }
  static BoardSnapshot StoredBoard() {
    BoardSnapshot stored{};
    save_files::FileBaseCellDataLoad(stored);
    return stored;
  }
  // Saves a game with `score` and `board` as the play screen would have left it.
  void SaveGame(double score, const Board& board) {
    BoardSnapshot snapshot{};
    for (int i = 0; i < 36; ++i) snapshot[i] = BaseCellData(i, board[i], i % 6, i / 6);
    ClsData::GamePlayCurr = GamePlayInfoS(score, 0, 30, 2, 2, 2, 2, 4);
    save_files::FileBaseCellDataSave(snapshot);
    save_files::FileGamePlayCurrSave();
  }
};

TEST_F(SavesTest, AGameScoredAboveTwoResumesAndOneAtTwoStartsOver) {
  struct Case {
    double score;
    bool resumes;
  };
  for (const Case c : {Case{10, true}, Case{2, false}}) {
    OpenPlayScreen();
    const Board saved = Quiet(50);
    SaveGame(c.score, saved);
    game.LoadScreen("GamePlay");
    if (c.resumes) {
      EXPECT_FALSE(Play().IsPlayMoving);  // a resumed game runs no turn
      EXPECT_EQ(Play().BoardValues(), saved);
      EXPECT_DOUBLE_EQ(ClsData::GamePlayCurr.Score_, 10);
      EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 4);
    } else {
      SettleTurn();
      EXPECT_NE(Play().BoardValues(), saved);
      EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6);
    }
  }
}

TEST_F(SavesTest, LeavingMidTurnKeepsTheHolesWhichTheResumeFillsWithoutATurn) {
  OpenPlayScreen();
  SetBoard(RowOfThreeOnTap(7));
  ClsData::GamePlayCurr.Score_ = 100;
  TapSquare(2);
  game.RunFor(0.25);  // merged into square 2; squares 0 and 1 are holes
  ASSERT_TRUE(game.Tap("BtnGoTomenuClick"));
  game.RunFrames(1);
  EXPECT_EQ(game.Dump()["screen"], "GameMenu");
  ASSERT_TRUE(GameInProgressOnFile());
  const BoardSnapshot stored = StoredBoard();
  EXPECT_EQ(stored[0].Value_, 0);
  EXPECT_EQ(stored[2].Value_, 8);
  EXPECT_TRUE(ClsData::GameRankCurr[0].CurrPlay);

  ASSERT_TRUE(game.Tap("BtnPlayStartClick"));
  game.RunFrames(1);
  EXPECT_FALSE(Play().IsPlayMoving);
  EXPECT_EQ(Value(2), 8);
  EXPECT_GT(Value(0), 0);
  EXPECT_GT(Value(1), 0);
}

TEST_F(SavesTest, APauseAfterThePlayScreenWasLeftWritesTheLastBoardAgain) {
  OpenPlayScreen();
  SetBoard(Quiet(60));
  ClsData::GamePlayCurr.Score_ = 50;
  ASSERT_TRUE(game.Tap("BtnGoTomenuClick"));
  game.RunFrames(1);
  save_files::DeleteGamePlayInfoFiles();
  game.Pause();
  ASSERT_TRUE(GameInProgressOnFile());
  EXPECT_EQ(StoredBoard()[35].Value_, Quiet(60)[35]);
}

TEST_F(SavesTest, RestartingDeletesTheGameInProgressAndBooksIt) {
  OpenPlayScreen();
  ClsData::GamePlayCurr.Score_ = 40;
  game.Pause();
  ASSERT_TRUE(GameInProgressOnFile());
  ASSERT_TRUE(game.Tap("BtnShowPanRestartClick"));
  ASSERT_TRUE(game.Tap("BtnGameRestartClick"));
  EXPECT_FALSE(GameInProgressOnFile());
  EXPECT_DOUBLE_EQ(ClsData::GameRankCurr[0].Score, 40);
  EXPECT_FALSE(ClsData::GameRankCurr[0].CurrPlay);
  game.RunFrames(1);
  SettleTurn();
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 6);
}

}  // namespace
