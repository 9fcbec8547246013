// Sign-in and the two leaderboards, as the menu's ranking button and the
// ranking popup's leaderboard button drive them.
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "online_fixture.h"

namespace {

// SetUp loads the menu before each test body runs, so what a test puts in ClsData is in place for
// the presses and sign-ins that follow, not for the load itself.
class LeaderboardsTest : public OnlineTest {
 protected:
  void SetUp() override { OpenMenu(); }

  // Dereferences the static pointer unchecked, so call it only once the menu is loaded.
  GameGoogleManager& Manager() { return *GameGoogleManager::instance; }

  // A fatal assertion in a helper ends the helper alone; the calling test goes on with its next
  // line.
  void PressRankingButton() { ASSERT_TRUE(game.Tap("BtnRankingClick")); }

  // Gives one entry for each stored report, not the best per player: reports of 1200 and then 1500
  // give both values.
  std::vector<std::int64_t> Reported(const std::string& board) {
    std::vector<std::int64_t> values;
    for (const auto& row : Store().AllScores(board)) values.push_back(row.value);
    return values;
  }
};

TEST_F(LeaderboardsTest, TheRankingButtonSignsInAndReportsTheBestScore) {
  ClsData::GamePlayTotal.Score_ = 1200;
  PressRankingButton();
  // The message holds the known leaderboard value, the local best and the sign-in state. The
  // result of a report is appended later with no separator, hence "TrueReportScore Success" below.
  EXPECT_EQ(ClsData::G_msg, "0,1200,authenticated=False") << "nothing is sent before sign-in";

  SignInAs("ANNA");
  EXPECT_EQ(ClsData::G_UserID, "ANNA");
  EXPECT_EQ(Text("userid"), "id=ANNA");
  EXPECT_EQ(ClsData::G_msg, "0,1200,authenticated=TrueReportScore Success");
  EXPECT_EQ(ClsData::G_leaderboard_score, 1200);
  EXPECT_EQ(Reported("top_score"), std::vector<std::int64_t>{1200});
  EXPECT_TRUE(Reported("top_number").empty()) << "a best number of 0 is not above the known 0";
}

TEST_F(LeaderboardsTest, SigningOutInTheSettingsLetsTheNextPlayerSignIn) {
  ClsData::GamePlayTotal.Score_ = 1200;
  PressRankingButton();
  SignInAs("ANNA");
  ASSERT_TRUE(game.Tap("BtnPopRankingCloseClick"));
  ASSERT_TRUE(game.Tap("BtnSettingClick"));
  ASSERT_TRUE(game.IsShown("BtnSignOutClick"));
  ASSERT_TRUE(game.Tap("BtnSignOutClick"));
  EXPECT_FALSE(GameGoogleManager::IsSignedIn());
  EXPECT_EQ(Text("userid"), "id=Not UserID");
  EXPECT_FALSE(Store().RememberedAccount()) << "the sign-in is no longer remembered";

  ASSERT_TRUE(game.Tap("BtnPopUPCloseClick"));
  // 700 is below ANNA's 1200. As only a score above the known value is sent, DORA's row appears
  // only if signing out and in again has dropped the 1200 known for ANNA.
  ClsData::GamePlayTotal.Score_ = 700;
  PressRankingButton();
  SignInAs("DORA");
  EXPECT_EQ(ClsData::G_UserID, "DORA");
  const auto scores = Store().AllScores("top_score");
  // Fatal, because the next line indexes both rows.
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_NE(scores[0].playerId, scores[1].playerId) << "each player reports under their own id";
}

TEST_F(LeaderboardsTest, ReportsSendOnlyWhatBeatsTheKnownValue) {
  ClsData::GamePlayTotal.Score_ = 1200;
  ClsData::GamePlayTotal.MaxValue_ = 9;
  SignInRemembered();
  EXPECT_EQ(ClsData::G_msg, "0,1200,authenticated=TrueReportScore SuccessReport MaxValue_ Success");
  EXPECT_EQ(ClsData::G_leaderboard_topnumber, 9);

  // A marker that a report would overwrite: 1200 against a known 1200 and 9 against a known 9 send
  // nothing, so it must survive the press.
  ClsData::G_msg = "before";
  PressRankingButton();
  game.RunFrames(2);
  ASSERT_TRUE(game.Tap("BtnPopRankingCloseClick"));
  EXPECT_EQ(ClsData::G_msg, "before");
  EXPECT_EQ(Reported("top_score").size(), 1u);
  EXPECT_EQ(Reported("top_number"), std::vector<std::int64_t>{9});

  ClsData::GamePlayTotal.Score_ = 1500.5;  // a new best, reported rounded halves to even
  PressRankingButton();
  // The local best appears unrounded, and no result follows it yet because the answer arrives in
  // the frames run next.
  EXPECT_EQ(ClsData::G_msg, "1200,1500.5,authenticated=True");
  game.RunFrames(2);
  // 1500.5 lies midway between 1500 and 1501 and goes to the even one, so the stored value is
  // 1500. The press with nothing new to send has left no second 1200.
  EXPECT_EQ(Reported("top_score"), (std::vector<std::int64_t>{1200, 1500}));
}

TEST_F(LeaderboardsTest, AFailedReportKeepsTheKnownValueSoTheNextOneSendsAgain) {
  ClsData::GamePlayTotal.Score_ = 1200;
  SignInRemembered();
  ClsData::GamePlayTotal.Score_ = 1500;
  sqlite3* locker = nullptr;
  sqlite3_open(game.servicesDb().c_str(), &locker);
  // A second connection takes the exclusive lock, so the services cannot write the report while
  // the player stays signed in.
  sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  Manager().ReportLeaderBoardScore();
  game.RunFrames(2);
  EXPECT_EQ(ClsData::G_msg, "1200,1500,authenticated=TrueReportScore Fail");
  EXPECT_EQ(ClsData::G_leaderboard_score, 1200);
  // Closing the connection rolls back its open transaction and frees the lock, so the next report
  // can be written.
  sqlite3_close(locker);

  // The known value is still 1200, so 1500 still beats it and the same call sends again. Had the
  // failure raised it to 1500, this call would send nothing.
  Manager().ReportLeaderBoardScore();
  game.RunFrames(2);
  EXPECT_EQ(ClsData::G_msg, "1200,1500,authenticated=TrueReportScore Success");
  EXPECT_EQ(Reported("top_score"), (std::vector<std::int64_t>{1200, 1500}));
}

TEST_F(LeaderboardsTest, TheManagerAndTheSignInOutliveTheMenu) {
  SignInRemembered();
  // Taken before the menu is left, so the comparison after two screen loads shows that the first
  // object is still the instance and not a new one in its place.
  GameGoogleManager* manager = GameGoogleManager::instance;
  game.LoadScreen("GamePlay");
  game.RunFor(1);
  game.LoadScreen("GameMenu");
  EXPECT_EQ(GameGoogleManager::instance, manager) << "the menu's new copy removed itself";
  EXPECT_TRUE(GameGoogleManager::IsSignedIn());
}

TEST_F(LeaderboardsTest, ABetterLeaderboardBestRaisesTheLocalOneOnceLoaded) {
  const services::Account anna = RememberPlayer();
  // The score must be on the board before googleLogin, which loads it. SignInRemembered would log
  // in at once and leave no room for this step, so the test remembers the player and logs in
  // separately.
  Store().AddScore("top_score", anna.playerId, 2500);
  ClsData::GamePlayTotal.Score_ = 1200;
  Manager().googleLogin();
  game.RunFrames(2);
  EXPECT_EQ(ClsData::G_leaderboard_score, 2500);
  EXPECT_EQ(ClsData::GamePlayTotal.Score_, 2500);
}

TEST_F(LeaderboardsTest, AFailedSignInShowsNotUserID) {
  PressRankingButton();
  ASSERT_TRUE(game.Tap("ServicesSignInCancel"));
  game.RunFrames(2);
  EXPECT_EQ(ClsData::G_UserID, "Not UserID");
  EXPECT_EQ(Text("userid"), "id=Not UserID");
  EXPECT_FALSE(GameGoogleManager::IsSignedIn());
}

TEST_F(LeaderboardsTest, AfterACancelledPromptOnlyTheRankingButtonStopsAsking) {
  PressRankingButton();
  ASSERT_TRUE(game.Tap("ServicesSignInCancel"));
  game.RunFrames(2);
  ASSERT_TRUE(game.Tap("BtnPopRankingCloseClick"));
  // The second press comes after a refusal in the same run: the popup opens as before, but no
  // prompt comes with it.
  PressRankingButton();
  game.RunFrames(2);
  EXPECT_TRUE(game.IsShown("PopUPRanking"));
  EXPECT_FALSE(game.IsShown("ServicesSignInOK")) << "the ranking asks once a run";

  // The refusal binds the ranking button alone. This button and the cloud save each bring the
  // prompt back, though the player has cancelled it.
  ASSERT_TRUE(game.Tap("BtnLeaderBoardOpenClick"));
  EXPECT_TRUE(game.IsShown("ServicesSignInOK")) << "the leaderboard button still asks";
  ASSERT_TRUE(game.Tap("ServicesSignInCancel"));
  ASSERT_TRUE(game.Tap("BtnPopRankingCloseClick"));
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  EXPECT_TRUE(game.IsShown("ServicesSignInOK")) << "the cloud still asks";
}

TEST_F(LeaderboardsTest, TheLeaderboardButtonShowsBothBoardsWithThePlayersRank) {
  ClsData::GamePlayTotal.Score_ = 1200;
  ClsData::GamePlayTotal.MaxValue_ = 9;
  // BEA is stored before SignInRemembered stores ANNA, and the login then picks up ANNA, the later
  // one. Her 1200 stands below BEA's 3000, which makes her rank 2; on the number board her 9 is
  // the only entry, so her rank there is 1.
  const services::Account bea = Store().SignIn("BEA", "pBEA");
  Store().AddScore("top_score", bea.playerId, 3000);
  SignInRemembered();

  PressRankingButton();
  ASSERT_TRUE(game.Tap("BtnLeaderBoardOpenClick"));
  game.RunFrames(2);
  ASSERT_TRUE(game.IsShown("ServicesLeaderboardClose"));
  EXPECT_EQ(game.Find("ServicesOverlay")->children().size(), 1u) << "one display";
  EXPECT_EQ(Text("ServicesBoard1Title"), "Top Score");
  EXPECT_EQ(Text("ServicesBoard1Row1Name"), "1. BEA");
  EXPECT_EQ(Text("ServicesBoard1Row2Value"), "1,200");
  EXPECT_EQ(Text("ServicesBoard1Rank"), "Your rank: 2   1,200");
  EXPECT_EQ(Text("ServicesBoard2Title"), "Top Number");
  EXPECT_EQ(Text("ServicesBoard2Rank"), "Your rank: 1   9");

  ASSERT_TRUE(game.Tap("ServicesLeaderboardClose"));
  EXPECT_FALSE(game.IsShown("ServicesOverlay"));
}

TEST_F(LeaderboardsTest, TheLeaderboardButtonSignsInFirstThenReportsAndShows) {
  ClsData::GamePlayTotal.Score_ = 700;
  PressRankingButton();
  ASSERT_TRUE(game.Tap("ServicesSignInCancel"));
  game.RunFrames(2);
  ASSERT_TRUE(game.Tap("BtnLeaderBoardOpenClick"));
  SignInAs("CY");
  game.RunFrames(2);
  EXPECT_TRUE(game.IsShown("ServicesLeaderboardClose"));
  // The database starts without scores, so CY can have a row only if the 700 was reported before
  // the boards were read for display.
  EXPECT_EQ(Text("ServicesBoard1Row1Name"), "1. CY");
  // The cancelled prompt of the ranking button set this text, and signing in through the
  // leaderboard button does not replace it.
  EXPECT_EQ(ClsData::G_UserID, "Not UserID") << "this path leaves the id as it was";
}

// Built on OnlineTest because LeaderboardsTest would open the menu in SetUp, before the test could
// put the broken file in place.
TEST_F(OnlineTest, ACorruptDatabaseLeavesTheServicesOffAndTheMenuWorking) {
  std::filesystem::create_directories(std::filesystem::path(game.servicesDb()).parent_path());
  // 4096 bytes of 'x' have no SQLite header, so the file is refused as a database. The unnamed
  // stream closes at the end of this statement, which puts the bytes on disk before the menu
  // opens.
  std::ofstream(game.servicesDb()) << std::string(4096, 'x');
  OpenMenu();
  EXPECT_NE(ErrorLog().find("::GameGoogleManager::activePlayGame Error=services database "),
            std::string::npos);
  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  game.RunFrames(2);
  EXPECT_TRUE(game.IsShown("PopUPRanking"));
  EXPECT_FALSE(game.IsShown("ServicesOverlay"));
  EXPECT_FALSE(GameGoogleManager::IsSignedIn());
}

TEST(ServicesOverlays, FitTheScreenAtEverySize) {
  for (const auto& [w, h] : std::vector<std::pair<float, float>>{
           {720, 1280}, {1080, 1920}, {1440, 2560}, {1080, 2400}, {1536, 2048}, {600, 1400}}) {
    headless::HarnessOptions options = OnlineTest::Options();
    options.screenWidth = w;
    options.screenHeight = h;
    headless::HeadlessHarness game(RegisterGameComponents, options);
    game.LoadScreen("GameMenu");
    // Looks the card up anew at each call, so the same check measures the prompt's card first and
    // the leaderboard's card later. Width and height are copied by name because they are
    // structured bindings, which lambdas could not capture directly before C++20.
    const auto fits = [&, w = w, h = h](const char* what) {
      const engine::Rect box = game.Find("ServicesCard")->ScreenRect({w / 2, h / 2});
      EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= w && box.y + box.h <= h)
          << what << " at " << w << "x" << h;
    };
    GameGoogleManager::instance->googleLogin();
    fits("the sign-in prompt");
    ASSERT_TRUE(game.Tap("ServicesSignInOK"));
    game.RunFrames(2);
    GameGoogleManager::instance->ShowLeaderboardUI();
    fits("the leaderboard display");
  }
}

TEST(LeaderboardNumbers, RoundingReadingAndWriting) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  // Ties go to the even neighbour, on the negative side too: 2.5 gives 2 and -2.5 gives -2.
  // Not-a-number gives 0 and 1e300 stops at the largest 64-bit value, since converting either
  // straight to an integer is undefined in C++.
  const std::pair<double, std::int64_t> rounding[] = {
      {0.5, 0},       {1.5, 2},       {2.5, 2},  {-2.5, -2},
      {1200.4, 1200}, {1200.6, 1201}, {kNaN, 0}, {1e300, std::numeric_limits<std::int64_t>::max()}};
  for (const auto& [value, rounded] : rounding) EXPECT_EQ(RoundHalfEven(value), rounded) << value;

  const std::pair<const char*, double> readable[] = {
      {"2,500", 2500}, {"1,234,567", 1234567}, {"9", 9}, {"12.5", 12.5}};
  for (const auto& [text, value] : readable) {
    double read = 0;
    EXPECT_TRUE(ReadFormattedValue(text, read)) << text;
    EXPECT_EQ(read, value) << text;
  }
  // The whole text must be one finite number: trailing words, an empty text, "nan" and a value too
  // large for a double are all refused.
  for (const char* text : {"", "abc", "12 points", "nan", "1e999"}) {
    double read = 0;
    EXPECT_FALSE(ReadFormattedValue(text, read)) << text;
  }

  EXPECT_EQ(PlainNumber(0), "0");
  EXPECT_EQ(PlainNumber(1200), "1200");
  EXPECT_EQ(PlainNumber(1200.5), "1200.5");
  // Written out in full, where a stream's default format would give 1e+16.
  EXPECT_EQ(PlainNumber(1e16), "10000000000000000");
}

}  // namespace
