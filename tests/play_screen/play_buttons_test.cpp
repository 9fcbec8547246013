// The play screen's buttons: their conditions, sounds, popups and saves.
#include "platform/files.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_toast.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "support/board_fixture.h"

namespace {

class PlayButtonsTest : public PlayScreenTest {
 protected:
  // Opening the screen may play sounds of its own, so the record is cleared last and a test hears
  // just what its own taps cause.
  void SetUp() override {
    OpenPlayScreen();
    ClsData::SoundSetting = SoundSettingStru(true, true, 100, 100, 2);
    audio.calls.clear();
  }
  bool Shown(const char* name) { return game.IsShown(name); }
};

// Both counts must be above zero: the uses left in this game and the stock owned overall, so two
// uses with no stock (2, 0) stay shut. Item 3 also needs a tap already spent: with 6 taps left it
// is refused, with 5 it opens.
TEST_F(PlayButtonsTest, ItemButtonsOpenOnlyWhenTheGameAndTheStockAllowItAndLookItOtherwise) {
  struct Case {
    const char* button;
    int gameUses;
    int owned;
    int tapsLeft;
    bool opens;
  };
  const Case cases[] = {
      {"BtnBonus1OpenClick", 1, 1, 6, true},  {"BtnBonus1OpenClick", 1, 0, 6, false},
      {"BtnBonus1OpenClick", 0, 1, 6, false}, {"BtnBonus2OpenClick", 2, 0, 6, false},
      {"BtnBonus3OpenClick", 1, 1, 6, false}, {"BtnBonus3OpenClick", 1, 1, 5, true},
      {"BtnBonus4OpenClick", 1, 1, 6, true},  {"BtnBonus4OpenClick", 0, 3, 6, false},
  };
  for (const Case& c : cases) {
    GamePlayInfoS& game_ = ClsData::GamePlayCurr;
    GamePlayInfoS& owned = ClsData::GamePlayTotal;
    game_.ItemUse1_ = game_.ItemUse2_ = game_.ItemUse3_ = game_.ItemUse4_ = c.gameUses;
    owned.ItemUse1_ = owned.ItemUse2_ = owned.ItemUse3_ = owned.ItemUse4_ = c.owned;
    game_.RestCnt_ = c.tapsLeft;
    // The counts were written straight into the records, so the buttons have to be redrawn by hand
    // before their opacity is read.
    ClsItemText::instance->SetBonusText();
    // A button that will not open is drawn faint.
    EXPECT_EQ(game.Find(c.button)->opacity() == 1, c.opens) << c.button;
    audio.calls.clear();
    // A faint button still takes the tap, so the tap succeeds in every case and a refusal shows in
    // the popup and the sound instead.
    ASSERT_TRUE(game.Tap(c.button));
    EXPECT_EQ(Shown("PanBonusPopUP"), c.opens) << c.button << " " << c.gameUses << c.owned;
    // A refused item makes no sound at all.
    EXPECT_EQ(audio.Effects().size(), c.opens ? 1u : 0u) << c.button;
    // An open popup would carry its state into the next case, so it is closed here. The check
    // below then expects normal play after a refusal as well.
    if (c.opens) {
      ASSERT_TRUE(game.Tap("BtnBonusPopUpCloseClick"));
    }
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
  }
}

TEST_F(PlayButtonsTest, ThePopupShowsTheItemAndOnlyItemThreeHasAnOkButton) {
  GamePlayInfoS& owned = ClsData::GamePlayTotal;
  ClsData::GamePlayCurr.ItemUse1_ = ClsData::GamePlayCurr.ItemUse3_ = 1;
  owned.ItemUse1_ = owned.ItemUse3_ = 1;
  // Four taps left is below the full 6, which item 3 needs before it opens.
  ClsData::GamePlayCurr.RestCnt_ = 4;
  ASSERT_TRUE(game.Tap("BtnBonus3OpenClick"));
  EXPECT_TRUE(Shown("BtnOK"));
  EXPECT_EQ(Play().PlayState_, PlayState::Bonus3);
  EXPECT_EQ(game.Find<engine::Text>("txtTitle")->text, "Cat Add 1.");
  // Item 1 is opened over the popup of item 3 without closing it first, so the OK button shown a
  // moment ago has to be hidden again and the state must change from Bonus3 to Bonus1.
  ASSERT_TRUE(game.Tap("BtnBonus1OpenClick"));
  EXPECT_FALSE(Shown("BtnOK"));
  EXPECT_EQ(Play().PlayState_, PlayState::Bonus1);
  EXPECT_EQ(game.Find<engine::Text>("txtDesc")->text, "Click Cell. Cell remove .");
  EXPECT_EQ(game.Find<engine::Image>("ItemIcon")->picture, "item1");
}

// One use adds one tap, here from 3 to 4. The two click sounds both come from the single tap on
// OK, since the record is cleared after the popup opens.
TEST_F(PlayButtonsTest, UsingItemThreeClicksTwiceAndStoresTheCurrentGame) {
  ClsData::GamePlayCurr.ItemUse3_ = 1;
  ClsData::GamePlayTotal.ItemUse3_ = 1;
  ClsData::GamePlayCurr.RestCnt_ = 3;
  ASSERT_TRUE(game.Tap("BtnBonus3OpenClick"));
  audio.calls.clear();
  ASSERT_TRUE(game.Tap("BtnOK"));
  EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"AClipBtn", "AClipBtn"}));
  // Blanking the record in memory means that the 4 read back below can come only from the saved
  // file.
  ClsData::GamePlayCurr = GamePlayInfoS();
  save_files::FileGamePlayCurrLoad();
  EXPECT_EQ(ClsData::GamePlayCurr.RestCnt_, 4);
  EXPECT_EQ(game.Find<engine::Text>("txtRestCnt")->text, "남은횟수:4");
}

// Two things block an undo: fewer gems than its price of 50, and a board on which no turn was
// made. Each case sets up just one of them, 49 gems after a real turn or 500 gems on a new board,
// so the message shows which rule applied.
TEST_F(PlayButtonsTest, AnUndoThatCannotActOnlyClicksAndSaysWhyForAMoment) {
  EXPECT_EQ(game.Find<engine::Text>("txtUndoPrice")->text, "50");
  struct Case {
    const char* scene;
    double gems;
    bool tapFirst;
    int language;
    const char* says;
  };
  const Case cases[] = {
      {"49 gems", 49, true, 0, "Not enough gems"},
      {"49 gems, Korean", 49, true, 1, "보석이 부족합니다"},
      {"a new board", 500, false, 0, "Nothing to undo"},
      {"a new board, Korean", 500, false, 1, "무를 수가 없습니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A new board for each case, or a turn made in an earlier case could still be there to undo.
    OpenPlayScreen();
    ClsData::PlaySetting.LangSelect = c.language;
    if (c.tapFirst) {
      TapSquare(0);
      SettleTurn();
    }
    // Set after the turn has settled, so that nothing the turn does to the gems can change the
    // amount under test.
    ClsData::GamePlayTotal.Money_ = c.gems;
    const Board before = Play().BoardValues();
    audio.calls.clear();
    ASSERT_TRUE(game.Tap("BtnUndo"));
    EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"AClipBtn"}));
    EXPECT_EQ(Play().BoardValues(), before);
    EXPECT_DOUBLE_EQ(ClsData::GamePlayTotal.Money_, c.gems);
    EXPECT_TRUE(Shown("PanToast"));
    EXPECT_EQ(game.Find<engine::Text>("txtToast")->text, c.says);
    // A tenth of a second past the toast's full time, so the check does not fall on the very edge
    // of its hiding.
    game.RunFor(ClsToast::kShownSeconds + 0.1);
    EXPECT_FALSE(Shown("PanToast"));
  }
  // The language is static and outlives this test, and the last case leaves it Korean.
  ClsData::PlaySetting.LangSelect = 0;
}

TEST_F(PlayButtonsTest, PanelsOpenAndCloseWithAClickAndCloseSoundsForPopups) {
  ASSERT_TRUE(game.Tap("BtnHelpClick"));
  EXPECT_TRUE(Shown("PanHelp"));
  ASSERT_TRUE(game.Tap("BtnHelp3Click"));
  ASSERT_TRUE(game.Tap("BtnHideHelpClick"));
  ASSERT_TRUE(game.Tap("BtnHelpClick"));
  EXPECT_TRUE(Shown("ImgHelp3"));  // the page chosen last stays
  EXPECT_FALSE(Shown("ImgHelp1"));
  ASSERT_TRUE(game.Tap("BtnHideHelpClick"));
  ASSERT_TRUE(game.Tap("BtnShowPanRestartClick"));
  EXPECT_TRUE(Shown("PanRestartPopUP"));
  ASSERT_TRUE(game.Tap("BtnHidePanRestartClick"));
  EXPECT_FALSE(Shown("PanRestartPopUP"));
  // Item 4 opens only with both counts above zero. Closing its popup unused must leave the game's
  // count at 1, as the last check proves.
  ClsData::GamePlayCurr.ItemUse4_ = ClsData::GamePlayTotal.ItemUse4_ = 1;
  ASSERT_TRUE(game.Tap("BtnBonus4OpenClick"));
  audio.calls.clear();
  ASSERT_TRUE(game.Tap("BtnBonusPopUpCloseClick"));
  EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"AClipClose"}));
  EXPECT_EQ(ClsData::GamePlayCurr.ItemUse4_, 1);
}

// Each panel is opened twice, closed first by its button and then by the back key. The sounds of
// the first closing are the measure for the second, so the test needs no list of which panel makes
// which sound.
TEST_F(PlayButtonsTest, TheBackKeyClosesTheOpenPanelAsItsCloseButtonWouldElseGoesToTheMenu) {
  struct Case {
    const char* panel;
    const char* openedBy;
    const char* closeButton;
  };
  const Case cases[] = {
      {"PanHelp", "BtnHelpClick", "BtnHideHelpClick"},
      {"PanRestartPopUP", "BtnShowPanRestartClick", "BtnHidePanRestartClick"},
      {"PanBonusPopUP", "BtnBonus4OpenClick", "BtnBonusPopUpCloseClick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Set on each pass although only the item popup depends on it. The other two panels open
    // regardless.
    ClsData::GamePlayCurr.ItemUse4_ = ClsData::GamePlayTotal.ItemUse4_ = 1;
    ASSERT_TRUE(game.Tap(c.openedBy));
    audio.calls.clear();
    ASSERT_TRUE(game.Tap(c.closeButton));
    const std::vector<std::string> closeSounds = audio.Effects();
    ASSERT_TRUE(game.Tap(c.openedBy));
    audio.calls.clear();
    game.PressBack();
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_EQ(audio.Effects(), closeSounds);
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
    EXPECT_EQ(game.engine().activeScreenName(), "GamePlay");
  }
  // Nothing open: off to the menu, which does not ask to quit while the key is still held.
  game.engine().SetBackKeyHeld(true);
  game.RunFrames(5);
  game.engine().SetBackKeyHeld(false);
  EXPECT_EQ(game.engine().activeScreenName(), "GameMenu");
  EXPECT_FALSE(game.IsShown("PanGameQuitPopUP"));
}

}  // namespace
