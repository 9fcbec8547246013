// The main menu: its start, width rule, buttons and sounds, the quit question and
// the back key.
#include <cstdio>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/files.h"
#include "state/save_codec.h"
#include "state/save_files.h"

namespace {

// Each case passes its values through the save files: it writes them, resets the state and opens
// the menu, so what the texts show was loaded and not left over in memory.
TEST_F(MenuTest, TheStartShowsTheRecordsAndRaisesEveryItemToNinetyNine) {
  struct Case {
    const char* scene;
    GamePlayInfoS totals;  // written to the totals file; nothing written when Money_ < 0
    double rowZeroScore;   // written to the ranking file when above 0
    const char* topScore;
    const char* gems;
    // Four stocks of 99 are the usual result, so only the case with larger stocks lists its own.
    std::vector<int> stocks = {99, 99, 99, 99};
  };
  // The start raises a stock to 99 but never lowers one: 2 becomes 99 and 98 becomes 99, while 100
  // and 150 stay. The third value of the totals, 12, is the top number the menu shows.
  const std::vector<Case> cases = {
      {"first run: no files", GamePlayInfoS(0, -1, 0, 0, 0, 0, 0, 0), 0, "0", "100"},
      {"7 gems and 2 of item 1", GamePlayInfoS(0, 7, 12, 2, 0, 0, 0, 0), 0, "0", "7"},
      {"ranking row 0 of 1234567", GamePlayInfoS(0, 7, 12, 2, 0, 0, 0, 0), 1234567, "1,234,567",
       "7"},
      {"claimed stocks above 99 stay",
       GamePlayInfoS(0, 7, 12, 100, 150, 99, 98, 0),
       0,
       "0",
       "7",
       {100, 150, 99, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ResetState();
    // Files written by the previous case would otherwise be loaded in a case that writes none,
    // such as the first run.
    for (auto file : {save_files::kGamePlayTotalFile, save_files::kRankFile}) {
      std::remove(save_files::PathOf(file).c_str());
    }
    if (c.totals.Money_ >= 0) {
      ClsData::GamePlayTotal = c.totals;
      save_files::FileGamePlayTotalSave();
    }
    // Only row 0 is filled, because the best score on the menu comes from there.
    if (c.rowZeroScore > 0) {
      ClsData::GameRankCurr[0] = GameRankInfo(0, c.rowZeroScore, 9, false, {2026, 1, 2});
      save_files::FileRankSave();
    }
    // Drops the values just saved from memory, so that the menu has to read them back from the
    // files.
    ResetState();
    OpenMenu();
    EXPECT_EQ(TextOf("TopScore"), c.topScore);
    EXPECT_EQ(TextOf("TxtDia"), c.gems);
    // With no totals file the top number is 0; each case that writes one stores 12.
    const std::string topNumber = c.totals.Money_ >= 0 ? "12" : "0";
    EXPECT_EQ(TextOf("TopNumber"), topNumber);
    EXPECT_EQ(TextOf("TopNumber2"), topNumber);
    const char* items[] = {"txtBonus1", "txtBonus2", "txtBonus3", "txtBonus4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TextOf(items[i]), std::to_string(c.stocks[i])) << i;
    const GamePlayInfoS& total = ClsData::GamePlayTotal;
    // The raised stocks must be in the game state as well as in the texts, since the totals are
    // what a later save writes.
    EXPECT_EQ((std::vector{total.ItemUse1_, total.ItemUse2_, total.ItemUse3_, total.ItemUse4_}),
              c.stocks);
    EXPECT_EQ(ShownPopups(), Popups{});
  }
}

TEST_F(MenuTest, ATotalsFileCutShortIsKeptAsideAndThePlayerIsTold) {
  save_files::SetSaveDirectory();
  ClsData::GamePlayTotal = GamePlayInfoS(5000, 4321, 9, 1, 1, 1, 1, 0);
  save_files::FileGamePlayTotalSave();
  const std::string path = save_files::PathOf(save_files::kGamePlayTotalFile);
  platform::Bytes cut = platform::ReadAllBytes(path);
  // Losing a single byte is enough for the whole file to count as unreadable; nothing is taken
  // from the part that is left.
  cut.pop_back();
  platform::WriteAllBytes(path, cut);
  // Without this reset the 4321 gems would still be in memory, and the 100 below would not show
  // that the defaults were used.
  ResetState();

  OpenMenu();
  EXPECT_EQ(TextOf("TxtDia"), "100") << "the defaults, as for any unreadable file";
  const std::vector<std::string> kept = save_files::KeptUnreadableFiles(path);
  ASSERT_EQ(kept.size(), 1u);
  // `kept` holds full paths, while the notice names only the file, so the part after the last
  // slash is cut out for both comparisons.
  const std::string name = kept[0].substr(kept[0].find_last_of('/') + 1);
  EXPECT_EQ(name, std::string(save_files::kGamePlayTotalFile) + ".unreadable-20260105090000");
  EXPECT_EQ(game.engine().notice(), "A save file could not be read and was kept aside.\n" + name);

  // Quitting saves the totals to the usual path. The kept copy must still hold the cut bytes
  // afterwards, and the new file holds the defaults: 100 gems, with the four stocks at 99 as the
  // start raised them.
  game.Quit();
  EXPECT_EQ(platform::ReadAllBytes(kept[0]), cut) << "the quit-time save wrote beside it";
  EXPECT_EQ(platform::ReadAllBytes(path),
            save_codec::EncodeGamePlayInfo(GamePlayInfoS(0, 100, 0, 99, 99, 99, 99, 0)));
}

TEST(MenuWidth, GroupsAndPopupsScaleByTheScreenWidth) {
  struct Case {
    float width;
    float bottomLeft;
    float groups;
    float popups;
  };
  // The three scales are chosen separately. At 1150 they are 0.45, 0.75 and 0.8; at 1300 the
  // groups have reached 0.8 while the bottom-left group is still at 0.45; at 1400 all are 1.
  for (const Case c : {Case{1150, 0.45f, 0.75f, 0.8f}, Case{1400, 1, 1, 1},
                       Case{1300, 0.45f, 0.8f, 0.8f}, Case{720, 0.45f, 0.45f, 0.45f}}) {
    SCOPED_TRACE(c.width);
    headless::HarnessOptions options;
    options.screenWidth = c.width;
    // Keeps the screen at 16:9, so a width of 720 gives a height of 1280 and only the width
    // differs in kind between cases.
    options.screenHeight = c.width * 16 / 9;
    headless::HeadlessHarness game(RegisterGameComponents, options);
    game.LoadScreen("GameMenu");
    EXPECT_FLOAT_EQ(game.Find("ImgBL")->localScale().x, c.bottomLeft);
    for (const char* group : {"ImgTL", "ImgTM", "ImgTR", "ImgCenter"}) {
      EXPECT_FLOAT_EQ(game.Find(group)->localScale().x, c.groups) << group;
    }
    for (const char* popup :
         {"PopUPSetting", "PopUPRanking", "PopUPShop", "PanGameQuitPopUP", "PopUpCloud"}) {
      EXPECT_FLOAT_EQ(game.Find(popup)->localScale().y, c.popups) << popup;
    }
  }
}

TEST_F(MenuTest, EachButtonOpensItsPopupAndEachCloseButtonHidesItWithTheirSounds) {
  struct Case {
    const char* open;
    const char* popup;
    const char* close;
    std::vector<std::string> effects;
  };
  // The shop and the quit question both use the name BtnPopUpCloseClick, so the tap has to reach
  // the button of the popup that is open.
  const std::vector<Case> cases = {
      // The settings popup's own close button makes no sound; its confirm does.
      {"BtnSettingClick", "PopUPSetting", "BtnPopUPCloseClick", {"AClipPop"}},
      {"BtnSettingClick", "PopUPSetting", "BtnSaveSetting", {"AClipPop", "AClipClose"}},
      {"BtnRankingClick", "PopUPRanking", "BtnPopRankingCloseClick", {"AClipPop", "AClipClose"}},
      {"BtnShopPopupClick", "PopUPShop", "BtnPopUpCloseClick", {"AClipPop", "AClipClose"}},
      {"BtnQuitPopupClick", "PanGameQuitPopUP", "BtnPopUpCloseClick", {"AClipPop", "AClipClose"}},
  };
  OpenMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " then " + c.close);
    // One menu serves all the cases, so the sounds of the previous case are dropped here.
    audio.calls.clear();
    ASSERT_TRUE(game.Tap(c.open));
    EXPECT_EQ(ShownPopups(), Popups{c.popup});
    ASSERT_TRUE(game.Tap(c.close));
    EXPECT_EQ(ShownPopups(), Popups{});
    EXPECT_EQ(audio.Effects(), c.effects);
  }
}

TEST_F(MenuTest, PlaySwitchesToThePlayScreenAndQuitEndsTheAppSavingTheTotals) {
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnPlayStartClick"));
  EXPECT_EQ(audio.Effects(), std::vector<std::string>{"AClipBtn"});
  // The play screen replaces the menu only once a frame has run.
  game.RunFrames(1);
  EXPECT_EQ(game.Dump()["screen"], "GamePlay");

  // Quitting saves what the player has, as any quit does.
  OpenMenu();
  // With the old file gone, its presence at the end can only come from the save made on quitting.
  std::remove(save_files::PathOf(save_files::kGamePlayTotalFile).c_str());
  ASSERT_TRUE(game.Tap("BtnQuitPopupClick"));
  ASSERT_TRUE(game.Tap("BtnQuitClick"));
  EXPECT_TRUE(game.engine().quitRequested());
  game.RunFrames(1);
  EXPECT_TRUE(platform::FileExists(save_files::PathOf(save_files::kGamePlayTotalFile)));
}

TEST_F(MenuTest, TheHeldBackKeyAsksToQuitOnceAndAPressWhileAskedCancels) {
  OpenMenu();
  // Held for several frames: the question stays shown, it never toggles.
  game.engine().SetBackKeyHeld(true);
  // Checked on each frame because a question that toggled would be shown again after the fifth,
  // and a single check at the end would miss it.
  for (int frame = 0; frame < 5; ++frame) {
    game.RunFrames(1);
    EXPECT_EQ(ShownPopups(), Popups{"PanGameQuitPopUP"}) << "frame " << frame;
  }
  // Letting go of the key must not count as a cancel; only the new press further down closes the
  // question.
  game.engine().SetBackKeyHeld(false);
  game.RunFrames(1);
  EXPECT_EQ(ShownPopups(), Popups{"PanGameQuitPopUP"});
  EXPECT_EQ(audio.Effects(), std::vector<std::string>{});
  game.PressBack();
  EXPECT_EQ(ShownPopups(), Popups{});
}

// The close button sets the standard here: its sounds and remaining popups are recorded first,
// then the same popup is opened again and the back key must give the same result.
TEST_F(MenuTest, TheBackKeyClosesTheOpenPopupAsItsCloseButtonWould) {
  struct Case {
    const char* popup;
    const char* openedBy;  // nullptr: shown directly, as the cloud actions show it
    const char* closeButton;
  };
  const std::vector<Case> cases = {
      {"PopUPSetting", "BtnSettingClick", "BtnPopUPCloseClick"},
      {"PopUPRanking", "BtnRankingClick", "BtnPopRankingCloseClick"},
      {"PopUPShop", "BtnShopPopupClick", "BtnPopUpCloseClick"},
      {"PanGameQuitPopUP", "BtnQuitPopupClick", "BtnPopUpCloseClick"},
      {"PopUpCloud", nullptr, "BtnCloudClose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    // Run once for the button and once for the key, so both start from a freshly loaded menu with
    // just this popup open.
    const auto open = [&] {
      OpenMenu();
      if (c.openedBy) {
        ASSERT_TRUE(game.Tap(c.openedBy));
      } else {
        game.Find(c.popup)->SetActive(true);
      }
      // The ranking button asks to sign in; the prompt over the ranking is not this case.
      if (game.IsShown("ServicesSignInCancel")) {
        ASSERT_TRUE(game.Tap("ServicesSignInCancel"));
      }
      ASSERT_EQ(ShownPopups(), Popups{c.popup});
      // Drops the sound of opening, so that only the sounds of closing are compared.
      audio.calls.clear();
    };
    open();
    ASSERT_TRUE(game.Tap(c.closeButton));
    game.RunFrames(1);
    const std::vector<std::string> closeSounds = audio.Effects();
    const Popups shownAfterClose = ShownPopups();
    EXPECT_EQ(shownAfterClose, Popups{});

    open();
    // Held for several frames: the popup closes and the quit question stays away.
    game.engine().SetBackKeyHeld(true);
    // After the popup closes on the first held frame, the rest run with no popup open. A key not
    // yet used up would raise the quit question there.
    game.RunFrames(5);
    game.engine().SetBackKeyHeld(false);
    game.RunFrames(1);
    EXPECT_EQ(ShownPopups(), shownAfterClose);
    EXPECT_EQ(audio.Effects(), closeSounds);
  }
}

// One press closes one layer: the first removes the prompt and leaves the ranking open, the second
// closes the ranking.
TEST_F(MenuTest, TheBackKeyCancelsTheSignInPromptOverTheRankingFirst) {
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  game.Sync();
  ASSERT_TRUE(game.IsShown("ServicesSignInCancel"));
  game.PressBack();
  game.Sync();
  EXPECT_FALSE(game.IsShown("ServicesSignInCancel"));
  EXPECT_EQ(ShownPopups(), Popups{"PopUPRanking"});
  game.PressBack();
  EXPECT_EQ(ShownPopups(), Popups{});
}

TEST_F(MenuTest, TheSignInPromptSpeaksTheChosenLanguage) {
  // Set before the menu loads and the prompt opens, so both are built with Korean as the chosen
  // language.
  ClsData::PlaySetting.LangSelect = 1;
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  game.Sync();
  EXPECT_EQ(TextOf("ServicesSignInTitle"), "로그인");
  EXPECT_EQ(TextOf("ServicesSignInCancelLabel"), "취소");
}

}  // namespace
