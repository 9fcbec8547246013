// The play display: score texts, the layout by screen width, the first-game help.
#include "platform/files.h"
#include "play_screen/cls_play_obj.h"
#include "state/cls_data.h"
#include "state/language_switch.h"
#include "state/number_format.h"
#include "state/save_files.h"
#include "support/board_fixture.h"

namespace {

// The play area and ImgTM share one scale while the popups have their own: at width 1080 these are
// 0.7 and 0.6, at 1440 both are 1. The sizes are read at load, so each width needs a harness of
// its own.
TEST(PlayDisplay, TheLayoutFollowsTheScreenWidth) {
  struct Case {
    float width;
    float playArea;
    float popups;
    float bonusY;
  };
  for (const Case c : {Case{1080, 0.7f, 0.6f, 800}, Case{1440, 1, 1, 920},
                       Case{1210, 0.8f, 0.8f, 860}, Case{750, 0.5f, 0.45f, 650}}) {
    headless::HarnessOptions options;
    options.screenWidth = c.width;
    // The height keeps the 16:9 shape, for example 1920 for a width of 1080, so the cases differ
    // in size and not in proportions.
    options.screenHeight = c.width * 16 / 9;
    headless::HeadlessHarness game(RegisterGameComponents, options);
    game.LoadScreen("GamePlay");
    EXPECT_FLOAT_EQ(ClsData::G_ScreenW, c.width);
    EXPECT_FLOAT_EQ(game.Find("ImgPlay")->localScale().x, c.playArea) << c.width;
    EXPECT_FLOAT_EQ(game.Find("ImgTM")->localScale().x, c.playArea) << c.width;
    EXPECT_FLOAT_EQ(game.Find("PanGameOverPopUP")->localScale().x, c.popups) << c.width;
    EXPECT_FLOAT_EQ(game.Find("PanHelp")->localScale().x, c.popups) << c.width;
    EXPECT_FLOAT_EQ(game.Find("PanBonusPopUP")->localPosition().y, c.bonusY) << c.width;
  }
}

class PlayDisplayTest : public PlayScreenTest {};

// The best shown is the larger of the two numbers. With a score of 3,000, a best of 1,000 shows as
// 3,000 and a best of 5,000 stays 5,000. Fractions are dropped, so 1234567.4 reads 1,234,567.
TEST_F(PlayDisplayTest, ScoresAreWrittenWithThousandsSeparatorsAndBestFollowsAScorePassingIt) {
  OpenPlayScreen();
  struct Case {
    double score;
    double best;
    const char* shownBest;
  };
  // The score stays while the best drops below it, then the score moves on past it.
  for (const Case c : {Case{1234567.4, 2000000, "2,000,000"}, Case{1234567.4, 1000, "1,234,567"},
                       Case{3000, 1000, "3,000"}, Case{3000, 5000, "5,000"}}) {
    ClsData::GamePlayCurr.Score_ = c.score;
    ClsData::GamePlayTotal.Score_ = c.best;
    ClsData::GamePlayCurr.MaxValue_ = 12;
    ClsPlayObj::instance->GamePlayScoreWrite();
    EXPECT_EQ(game.Find<engine::Text>("txtScore")->text, FormatNumber(c.score));
    EXPECT_EQ(game.Find<engine::Text>("txtTopScore")->text, c.shownBest) << c.best;
  }
  // The loop compares the score with FormatNumber itself, so a plain literal is checked here too.
  // Otherwise an error in the formatter would agree with itself.
  EXPECT_EQ(game.Find<engine::Text>("txtScore")->text, "3,000");
  EXPECT_EQ(game.Find<engine::Text>("txtRescue")->text, "12");
}

// A score equal to the stored best still counts as new: against 500, both 600 and 500 are marked
// and 499 is not. As 499 comes last, the mark shown by the two before it must also be taken away
// again.
TEST_F(PlayDisplayTest, TheGameOverPopupMarksANewBestScore) {
  OpenPlayScreen();
  ClsData::GamePlayTotal.Score_ = 500;
  // The best holds the game's own score when it was left for the menu and resumed.
  for (const auto& [score, marked] : {std::pair{600.0, true}, {500.0, true}, {499.0, false}}) {
    ClsPlayObj::instance->ShowPopupGameOver(score, 7);
    EXPECT_EQ(game.IsShown("txtGameOverNewBest"), marked) << score;
  }
}

TEST_F(PlayDisplayTest, TheFirstGameOpensTheHelpOnceAndStoresThatItDid) {
  // Set before the screen opens, because the flag is acted on and cleared during the opening.
  ClsData::PlaySetting.FirstGame = true;
  OpenPlayScreen();
  EXPECT_TRUE(game.IsShown("PanHelp"));
  EXPECT_FALSE(ClsData::PlaySetting.FirstGame);
  EXPECT_TRUE(platform::FileExists(save_files::PathOf(save_files::kPlaySettingFile)));
  // A second load in the same run finds the flag cleared and must leave the help shut.
  game.LoadScreen("GamePlay");
  EXPECT_FALSE(game.IsShown("PanHelp"));
}

TEST_F(PlayDisplayTest, TheItemTextsFollowTheGame) {
  OpenPlayScreen();
  EXPECT_EQ(game.Find<engine::Text>("txtRestCnt")->text, "남은횟수:6");
  EXPECT_EQ(game.Find<engine::Text>("txtPlayMsg")->text, "Click Cell");
  EXPECT_EQ(game.Find<engine::Text>("txtBonus1")->text,
            std::to_string(ClsData::GamePlayCurr.ItemUse1_));
}

// The status line is a translation for display, while G_PlayMsg keeps the English words in either
// language.
TEST_F(PlayDisplayTest, TheStatusLineSpeaksThePlayersLanguageWhileTheRecordKeepsItsWords) {
  ClsData::PlaySetting.LangSelect = 1;
  OpenPlayScreen();
  // One reference serves the whole test, which works because the screen is not loaded again after
  // this point.
  const engine::Text& status = *game.Find<engine::Text>("txtPlayMsg");
  EXPECT_EQ(status.text, "타일을 누르세요");
  EXPECT_EQ(ClsData::G_PlayMsg, "Click Cell");
  EXPECT_EQ(game.Find<engine::Text>("txtRestCnt")->text, "남은횟수:6");
  SetBoard(RowOfThreeOnTap(3));
  ASSERT_TRUE(game.Tap("BaseCell020200"));
  // Read straight after the tap with no frame run in between, so the move has begun and cannot
  // have ended.
  EXPECT_EQ(status.text, "이동 중");
  EXPECT_EQ(ClsData::G_PlayMsg, "Moving");
  // Switching rewrites the line in place, with no new screen and no further turn.
  SwitchLanguage(game.engine(), 0);
  EXPECT_EQ(status.text, "Moving");
}

}  // namespace
