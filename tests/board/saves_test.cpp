// Leaving, pausing and coming back to a game in progress, and its end however a
// kill cuts it short.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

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

// The end of a game and the restart, stopped before each of their file changes
// as a kill would stop them: the files as that kill leaves them start a new run,
// which plays on until the game ends, then a following game of 92 is played.
class EndKillTest : public SavesTest {
 protected:
  // The game left for the menu at 468 and saved with one tap left; it went on to
  // 629 in memory.
  void PlayTo629() {
    std::filesystem::remove_all(Folder());
    ResetState();
    OpenPlayScreen();
    ClsData::GameRankCurr[0] = GameRankInfo(0, 468, 20, true, {2026, 1, 4});
    ClsData::GamePlayTotal.Score_ = 468;
    save_files::FileRankSave();
    SaveGame(468, Quiet());
    ClsData::GamePlayCurr.RestCnt_ = 1;
    save_files::FileGamePlayCurrSave();
    game.LoadScreen("GamePlay");
    ClsData::GamePlayCurr.Score_ = 629;
  }
  // Ends the game on the board with its last tap; no tile merges.
  void TapTheLastTap() {
    SetBoard(Quiet());
    ClsData::GamePlayCurr.RestCnt_ = 1;
    TapSquare(0);
    SettleTurn();
    ASSERT_EQ(Play().PlayState_, PlayState::IsEnd);
  }
  void Restart() {
    ASSERT_TRUE(game.Tap("BtnShowPanRestartClick"));
    ASSERT_TRUE(game.Tap("BtnGameRestartClick"));
    game.RunFrames(1);
    SettleTurn();
  }

  // Copies of the save folder taken before each file change of `end`.
  std::vector<std::filesystem::path> KillPoints(const std::function<void()>& end) {
    std::vector<std::filesystem::path> points;
    save_files::SetFileChangeProbe([&](std::string_view) {
      points.push_back(Kept("kill" + std::to_string(points.size())));
      std::filesystem::copy(Folder(), points.back());
    });
    end();
    save_files::SetFileChangeProbe({});
    return points;
  }
  std::filesystem::path Folder() const { return game.dataDir() + "/Data"; }
  std::filesystem::path Kept(const std::string& name) const { return game.dataDir() + "/" + name; }

  // A new run on the folder `files`: menu, then play; a resumed game is played to
  // its end, then a game of 92.
  void RunOn(const std::filesystem::path& files) {
    std::filesystem::remove_all(Folder());
    std::filesystem::copy(files, Folder());
    ResetState();
    game.LoadScreen("GameMenu");
    const bool resumes = platform::FileExists(save_files::PathOf(save_files::kGamePlayCurrFile));
    game.LoadScreen("GamePlay");
    SettleTurn();
    if (resumes) {
      TapTheLastTap();
      game.LoadScreen("GamePlay");
      SettleTurn();
    }
    ClsData::GamePlayCurr.Score_ = 92;
    TapTheLastTap();
    game.LoadScreen("GameMenu");
  }

  static std::vector<double> Scores() {
    std::vector<double> scores;
    for (const GameRankInfo& row : ClsData::GameRankCurr) {
      if (row.Score > 0) scores.push_back(row.Score);
      EXPECT_FALSE(row.CurrPlay) << row.Score << " still marked as in progress";
    }
    return scores;
  }
};

TEST_F(EndKillTest, AGameEndedOrRestartedIsBookedOnceWhereverAKillStopsIt) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "game over");
    PlayTo629();
    std::vector<std::filesystem::path> points =
        KillPoints([&] { restart ? Restart() : TapTheLastTap(); });
    ASSERT_FALSE(points.empty());
    points.push_back(Kept("done"));
    std::filesystem::copy(Folder(), points.back());
    bool rankedYet = false;
    for (std::size_t k = 0; k < points.size(); ++k) {
      SCOPED_TRACE("killed before file change " + std::to_string(k));
      RunOn(points[k]);
      const std::vector<double> scores = Scores();
      // Until the ranking holds 629 a kill resumes the game as saved at 468.
      rankedYet = rankedYet || std::count(scores.begin(), scores.end(), 629) == 1;
      const std::vector<double> expected = {rankedYet ? 629.0 : 468.0, 92};
      EXPECT_EQ(scores, expected);
      EXPECT_EQ(ClsData::GamePlayTotal.Score_, expected[0]);
    }
    EXPECT_TRUE(rankedYet);
    for (const auto& point : points) std::filesystem::remove_all(point);
  }
}

}  // namespace
