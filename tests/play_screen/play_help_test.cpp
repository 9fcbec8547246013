/*
 * Checks the help panel's texts and its three pages on a small fixture screen. The fixture fills
 * the shared language table with rows named after their own numbers, so a text on screen tells
 * which row it was taken from. Loading the screen fills the texts and shows page 1, after which
 * the page buttons or direct calls change the page. The table has to be filled before the screen
 * loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_screen/cls_play_help.h"
#include "play_screen/register_play_help.h"
#include "state/cls_data.h"
#include "support/fixture_harness.h"

namespace {

class PlayHelpTest : public ::testing::Test {
 protected:
  PlayHelpTest() {
    ClsData::G_Lang_S.clear();
    // Rows 0 to 25, because the highest row that a text reads is 25.
    for (int row = 0; row < 26; ++row) ClsData::G_Lang_S.push_back("row " + std::to_string(row));
  }
  ~PlayHelpTest() override { ClsData::G_Lang_S.clear(); }

  // The number of the one page shown, or 0 when not exactly one is shown.
  int ShownPage() {
    int shown = 0;
    for (int page = 1; page <= 3; ++page) {
      // Looks at the page's own flag, so a page still counts as shown while the panel around it is
      // hidden.
      if (!game.Find("ImgHelp" + std::to_string(page))->activeSelf()) continue;
      if (shown != 0) return 0;
      shown = page;
    }
    return shown;
  }

  ConsoleCapture console;
  headless::HeadlessHarness game{RegisterPlayHelpComponents,
                                 FixtureOptions(KOVRA_SOURCE_DIR "/tests/play_screen/fixtures")};
};

TEST_F(PlayHelpTest, EveryTextShowsItsRowOfTheLanguageTable) {
  game.LoadScreen("HelpTest");
  const std::vector<std::pair<std::string, int>> rows = {
      {"txtH1Desc", 17},   {"txtH2Desc1", 18},  {"txtH2Desc2", 19}, {"txtH3Desc01", 20},
      {"txtH3Desc02", 21}, {"txtH3Desc03", 22}, {"txtH3Desc1", 7},  {"txtH3Desc2", 8},
      {"txtH3Desc3", 9},   {"txtH3Desc4", 25},
  };
  for (const auto& [name, row] : rows) {
    EXPECT_EQ(game.Find<engine::Text>(name)->text, "row " + std::to_string(row)) << name;
  }
}

TEST_F(PlayHelpTest, ExactlyOnePageIsShownAfterAnySequenceOfPageButtons) {
  game.LoadScreen("HelpTest");
  EXPECT_EQ(ShownPage(), 1);
  // From page 1 this order makes all six changes between two different pages, and also presses 2
  // and 3 again while they are already showing.
  for (int page : {3, 2, 2, 1, 3, 1, 2, 3, 3}) {
    ASSERT_TRUE(game.Tap("BtnShowImg" + std::to_string(page)));
    EXPECT_EQ(ShownPage(), page);
  }
}

TEST_F(PlayHelpTest, ThePageChosenLastStaysUntilANewScreen) {
  game.LoadScreen("HelpTest");
  ClsPlayHelp::instance->ShowImg3();
  game.Find("PanHelp")->SetActive(false);
  game.RunFor(1);
  game.Find("PanHelp")->SetActive(true);
  // Runs a frame after the panel returns, so that anything done on showing it again has had its
  // chance to reset the page.
  game.RunFrames(1);
  EXPECT_EQ(ShownPage(), 3);

  game.LoadScreen("HelpTest");
  EXPECT_EQ(ShownPage(), 1);
}

TEST_F(PlayHelpTest, AScreenWithoutALanguageTableLogsAndGoesOn) {
  // With no rows to read, the start fails and logs one line, yet the page buttons must keep
  // working.
  ClsData::G_Lang_S.clear();
  game.LoadScreen("HelpTest");
  EXPECT_EQ(console.LinesStartingWith("ClsPlayHelp::Start Error=").size(), 1u);
  ClsPlayHelp::instance->ShowImg2();
  EXPECT_EQ(ShownPage(), 2);
}

}  // namespace
