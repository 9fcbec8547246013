// Coming back to a saved game: the last tap's turn left unfinished, the status
// line, files holding values no game can reach, and an end of a game whose file
// cannot be removed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "support/board_fixture.h"

namespace {

class ResumeTest : public PlayScreenTest {
 protected:
  static std::string ReadErrorLog() {
    std::ifstream in(ClsData::G_RootPAthpersistentDataPath + "/ErrorLog.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string PathOf(std::string_view file) { return save_files::PathOf(file); }
  // Writes a game in progress as the play screen would have left it.
  static void SaveGame(const GamePlayInfoS& figures, const Board& board) {
    BoardSnapshot snapshot{};
    for (int i = 0; i < 36; ++i) snapshot[i] = BaseCellData(i, board[i], i % 6, i / 6);
    ClsData::GamePlayCurr = figures;
    save_files::FileBaseCellDataSave(snapshot);
    save_files::FileGamePlayCurrSave();
  }
  // Taps `square` with one tap left, leaves for the menu while its turn still
  // runs, and comes back.
  void LeaveDuringTheLastTurnAndComeBack(const Board& board, int square) {
    OpenPlayScreen();
    SetBoard(board);
    ClsData::GamePlayCurr.Score_ = 100;
    ClsData::GamePlayCurr.RestCnt_ = 1;
    TapSquare(square);
    game.RunFrames(2);  // the turn's first pause: nothing has merged yet
    ASSERT_TRUE(Play().IsPlayMoving);
    ASSERT_TRUE(game.Tap("BtnGoTomenuClick"));
    game.RunFrames(1);
    ASSERT_TRUE(game.Tap("BtnPlayStartClick"));
    game.RunFrames(1);
  }
  std::string StatusLine() const { return game.Find<engine::Text>("txtPlayMsg")->text; }
};

TEST_F(ResumeTest, AGameLeftDuringItsLastTurnSettlesOnResumeAndEndsOnlyWithoutARefund) {
  struct Case {
    const char* name;
    Board board;
    bool ends;
  };
  for (const Case& c :
       {Case{"a row of three waits: its merge gives a tap back", RowOfThreeOnTap(7), false},
        Case{"nothing merges: the game ends", Quiet(), true}}) {
    LeaveDuringTheLastTurnAndComeBack(c.board, 2);
    ASSERT_EQ(ClsData::GamePlayCurr.RestCnt_, 0) << c.name;
    EXPECT_TRUE(Play().IsPlayMoving) << c.name << ": the settling turn runs";
    SettleTurn();
    EXPECT_EQ(Play().PlayState_ == PlayState::IsEnd, c.ends) << c.name;
    EXPECT_EQ(game.IsShown("PanGameOverPopUP"), c.ends) << c.name;
    EXPECT_EQ(StatusLine(), "Click Cell") << c.name;
    if (c.ends) {
      EXPECT_DOUBLE_EQ(ClsData::GameRankCurr[0].Score, 100) << c.name;
      EXPECT_FALSE(ClsData::GameRankCurr[0].CurrPlay) << c.name;
    } else {
      EXPECT_EQ(Value(2), 8) << c.name;
      EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 1) << c.name;
      TapSquare(20);
      EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 0) << c.name << ": the tap counts again";
    }
    ResetState();
  }
}

TEST_F(ResumeTest, AResumeWithTapsLeftRunsNoTurnAndShowsTheIdleStatus) {
  for (const char* stale : {"Moving", ""}) {  // left mid-turn; a fresh start of the app
    OpenPlayScreen();
    SaveGame(GamePlayInfoS(100, 0, 30, 2, 2, 2, 2, 3), RowOfThreeOnTap(8));
    ClsData::G_PlayMsg = stale;
    game.LoadScreen("GamePlay");
    EXPECT_FALSE(Play().IsPlayMoving) << stale;
    EXPECT_EQ(Value(0), 8) << stale << ": the waiting pair stays for the next turn";
    EXPECT_EQ(StatusLine(), "Click Cell") << stale;
  }
}

TEST_F(ResumeTest, ValuesNoGameReachesMakeTheFileUnreadable) {
  struct Case {
    const char* name;
    std::int32_t tile;
    GamePlayInfoS figures;
    const char* logged;
    bool resumes;
  };
  const GamePlayInfoS fine(100, 0, 30, 2, 2, 2, 2, 3);
  const Case cases[] = {
      {"the highest tile allowed", board::kMaxTileValue, fine, nullptr, true},
      {"a tile at the int32 limit", INT32_MAX, fine, "ClsPlay::FileGamePlayDataLoad=", true},
      {"a negative tile", -5, fine, "ClsPlay::FileGamePlayDataLoad=", true},
      {"a best tile at the int32 limit", 20, GamePlayInfoS(100, 0, INT32_MAX, 2, 2, 2, 2, 3),
       "ClsPlay::FileGamePlayInfoLoad=", false},
      {"taps left at the int32 limit", 20, GamePlayInfoS(100, 0, 30, 2, 2, 2, 2, INT32_MAX),
       "ClsPlay::FileGamePlayInfoLoad=", false},
  };
  for (const Case& c : cases) {
    OpenPlayScreen();
    Board board = RowOfThreeOnTap(6);
    board[14] = c.tile;
    SaveGame(c.figures, board);
    game.LoadScreen("GamePlay");
    SettleTurn();
    const std::string log = ReadErrorLog();
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
    } else {
      EXPECT_EQ(Value(14), c.tile) << c.name;
    }
    EXPECT_EQ(ClsData::GamePlayCurr.Score_ == 100, c.resumes) << c.name;
    for (int s = 0; s < 36; ++s) {
      EXPECT_TRUE(board::IsLoadableValue(Value(s)) && Value(s) > 0) << c.name << " square " << s;
    }
    // Every tap and merge stays well inside the int32 range.
    ClsData::GamePlayCurr.RestCnt_ = 6;
    TapSquare(14);
    SettleTurn();
    std::filesystem::remove(ClsData::G_RootPAthpersistentDataPath + "/ErrorLog.log");
  }
}

TEST_F(ResumeTest, AnEndedGameWhoseFileStaysKeepsItsRowInProgressAndIsBookedOnceWhenItEndsAgain) {
  // The current-game file cannot be removed (a folder stands in its place): the
  // game can come back, so its row stays the game in progress.
  OpenPlayScreen();
  std::filesystem::create_directories(PathOf(save_files::kGamePlayCurrFile) + "/stuck");
  SetBoard(Quiet());
  ClsData::GamePlayCurr.Score_ = 100;
  ClsData::GamePlayCurr.RestCnt_ = 1;
  TapSquare(3);
  SettleTurn();
  ASSERT_EQ(Play().PlayState_, PlayState::IsEnd);
  EXPECT_DOUBLE_EQ(ClsData::GameRankCurr[0].Score, 100);
  EXPECT_TRUE(ClsData::GameRankCurr[0].CurrPlay);
  EXPECT_NE(ReadErrorLog().find("ClsPlay::FileGamePlayInfoDelete Error ="), std::string::npos);

  // It comes back and ends again: still one row, now finished, and both files go.
  std::filesystem::remove_all(PathOf(save_files::kGamePlayCurrFile));
  ClsData::GamePlayCurr = GamePlayInfoS(100, 0, 30, 2, 2, 2, 2, 1);
  save_files::FileGamePlayCurrSave();
  game.LoadScreen("GamePlay");
  SetBoard(Quiet());
  TapSquare(3);
  SettleTurn();
  ASSERT_EQ(Play().PlayState_, PlayState::IsEnd);
  EXPECT_DOUBLE_EQ(ClsData::GameRankCurr[0].Score, 100);
  EXPECT_FALSE(ClsData::GameRankCurr[0].CurrPlay);
  EXPECT_DOUBLE_EQ(ClsData::GameRankCurr[1].Score, 0);
  EXPECT_FALSE(platform::FileExists(PathOf(save_files::kGamePlayCurrFile)));
  EXPECT_FALSE(platform::FileExists(PathOf(save_files::kBaseCellDataFile)));
}

}  // namespace
