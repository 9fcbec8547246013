// What the menu asks of the reward shop, the online services and the cloud popup
// through its hooks, and in which order.
#include <stdexcept>
#include <string>
#include <vector>

#include "menu/cls_play_menu.h"
#include "menu/menu_hooks.h"
#include "menu_fixture.h"
#include "platform/game_services.h"

namespace {

using Calls = std::vector<std::string>;

// Records each call with what the player sees at that moment.
class Recorder {
 public:
  // The recorder keeps only a reference, so the harness must outlive it.
  explicit Recorder(const headless::HeadlessHarness& game) : game_(game) {}
  // Appends whether `popup` is shown at the moment of the call, so a single comparison of `calls`
  // checks both the order of the hook calls and what was on screen during each.
  void Note(const std::string& call, const char* popup) {
    calls.push_back(call + (game_.IsShown(popup) ? " shown" : " hidden"));
  }
  Calls calls;

 private:
  const headless::HeadlessHarness& game_;
};

class FakeShop : public RewardShopHook {
 public:
  // Serve() runs in the constructor, so a test only has to construct the fake for the menu's calls
  // to arrive here.
  explicit FakeShop(Recorder& r) : r_(r) { Serve(); }
  void FindAdScript() override { r_.Note("FindAdScript", "PopUPShop"); }
  void SetAD1() override { r_.Note("SetAD1", "PopUPShop"); }
  void SetAD2() override { r_.Note("SetAD2", "PopUPShop"); }

 private:
  Recorder& r_;
};

// A shop whose binding fails.
class BrokenShop : public RewardShopHook {
 public:
  // The exception from FindAdScript comes up inside the menu's start sequence, which is how the
  // test stops that sequence partway.
  BrokenShop() { Serve(); }
  void FindAdScript() override { throw std::runtime_error("no ZADItem0"); }
  void SetAD1() override {}
  void SetAD2() override {}
};

class FakeOnline : public OnlineServicesHook {
 public:
  explicit FakeOnline(Recorder& r) : r_(r) { Serve(); }
  void checkLogon() override { r_.Note("checkLogon", "PopUPRanking"); }
  void ReportLeaderBoard() override { r_.Note("ReportLeaderBoard", "PopUPRanking"); }
  void SignOut() override { r_.Note("SignOut", "PopUPSetting"); }

 private:
  Recorder& r_;
};

class FakeCloud : public CloudPopupHook {
 public:
  explicit FakeCloud(Recorder& r) : r_(r) { Serve(); }
  void SaveToCloudPopupShow() override { Note("SaveToCloudPopupShow"); }
  void LoadFromCloudPopupShow() override { Note("LoadFromCloudPopupShow"); }
  void CloudStart() override { Note("CloudStart"); }
  void SaveToCloudPopupHide() override { Note("SaveToCloudPopupHide"); }

 private:
  void Note(const std::string& call) {
    // Records the cloud flags as they stand during the call. "CloudStart 2/1" means G_CloudFlag
    // was 2 and G_CloudFlagSub was 1.
    r_.calls.push_back(call + " " + std::to_string(ClsData::G_CloudFlag) + "/" +
                       std::to_string(ClsData::G_CloudFlagSub));
  }
  Recorder& r_;
};

class MenuHooksTest : public MenuTest {
 protected:
  // `game` belongs to a base class and is therefore constructed before this member, so the
  // reference handed over here is already valid.
  Recorder recorder{game};
};

// The shop is live while the menu starts, so that its buttons can be found.
TEST_F(MenuHooksTest, TheShopIsBoundAtStartAndFilledBeforeAndRestartedAfterItShows) {
  OpenMenu();
  FakeShop shop(recorder);
  // This second load runs the menu's start with the fake in place. FindAdScript is recorded as
  // "shown" because the start calls it before it hides the shop popup.
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnShopPopupClick"));
  // The tap calls SetAD1 while the popup is still hidden and SetAD2 once it is shown.
  EXPECT_EQ(recorder.calls, (Calls{"FindAdScript shown", "SetAD1 hidden", "SetAD2 shown"}));
}

TEST_F(MenuHooksTest, AFailingStepEndsTheStartSequenceThereAndIsLogged) {
  OpenMenu();
  BrokenShop shop;
  // A saved best of 10 makes the skipped step visible: a start that ran to its end would write
  // "10" to TopScore, so "0" below proves it stopped early.
  ClsData::GameRankCurr[0].Score = 10;
  save_files::FileRankSave();
  OpenMenu();
  EXPECT_NE(ReadErrorLog().find("ClsPlayMenu::Start Error=no ZADItem0"), std::string::npos);
  // The steps after it did not run: the popups stay live, the records unwritten.
  EXPECT_TRUE(game.IsShown("PopUPShop"));
  EXPECT_EQ(TextOf("TopScore"), "0");
}

TEST_F(MenuHooksTest, TheRankingButtonSignsInThenReportsTheRecords) {
  OpenMenu();
  FakeOnline online(recorder);
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  // Both calls see the ranking popup already shown, so the button opens it first, then checks the
  // sign-in, then reports.
  EXPECT_EQ(recorder.calls, (Calls{"checkLogon shown", "ReportLeaderBoard shown"}));
}

TEST_F(MenuHooksTest, CloudButtonsSetTheFlagsAndHandTheirStepsToTheCloudPopup) {
  OpenMenu();
  FakeCloud cloud(recorder);
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnLoadFromCloudPopupShow"));
  // The fake cloud popup only records its calls and shows nothing, so the test activates the popup
  // itself before tapping the buttons in it.
  game.Find("PopUpCloud")->SetActive(true);
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  ClsData::G_CloudFlagSub = 9;  // the load ended with an error
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  // The save button sets 1/1 and the load button 2/1, and OK passes the flags on unchanged.
  // Closing clears both before it calls the hide hook, hence 0/0.
  EXPECT_EQ(recorder.calls, (Calls{"SaveToCloudPopupShow 1/1", "LoadFromCloudPopupShow 2/1",
                                   "CloudStart 2/1", "SaveToCloudPopupHide 0/0"}));
  const std::string log = ReadErrorLog();
  // The log holds 2 and 9 although the hook saw 0/0, so the flags must be logged before they are
  // cleared.
  EXPECT_NE(log.find("ClsMenuClick::CloudPopupHide ClsData.G_CloudFlag=2"), std::string::npos);
  EXPECT_NE(log.find("ClsMenuClick::CloudPopupHide ClsData.G_CloudFlagSub=9"), std::string::npos);
}

TEST_F(MenuHooksTest, ClosingTheCloudPopupAfterAGoodLoadBuildsTheMenuAnewWithTheLoadedBest) {
  OpenMenu();
  FakeCloud cloud(recorder);
  const ClsPlayMenu* before = ClsPlayMenu::instance;
  ClsData::G_CloudFlag = 2;
  ClsData::G_CloudFlagSub = 3;
  ClsData::GameRankCurr[0].Score = 4321;  // as the load left it
  game.Find("PopUpCloud")->SetActive(true);
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  // The loaded best is checked before the next frame is run; the rebuilt menu is checked only
  // after that frame.
  EXPECT_EQ(TextOf("TopScore"), "4,321");
  EXPECT_EQ(recorder.calls, (Calls{"SaveToCloudPopupHide 0/0"}));
  game.RunFrames(1);
  // The screen is called GameMenu before and after, so only a different instance shows that the
  // menu was built again.
  EXPECT_NE(ClsPlayMenu::instance, before);
  EXPECT_EQ(game.Dump()["screen"], "GameMenu");
}

TEST_F(MenuHooksTest, WithNoServicesClientTheButtonsStillOpenTheirPopups) {
  // The client is removed before the menu loads, so the start and both taps run without one. The
  // popups must open all the same, with no services overlay over the ranking.
  platform::InstallGameServices(nullptr);
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  EXPECT_EQ(ShownPopups(), Popups{"PopUPRanking"});
  EXPECT_FALSE(game.IsShown("ServicesOverlay"));
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  EXPECT_EQ(ClsData::G_CloudFlag, 1);
  EXPECT_TRUE(game.IsShown("PopUpCloud"));
}

}  // namespace
