// The game end to end on one kovra-server: device A signs in, reports its best
// and saves to the cloud; device B, another player, sees A on the leaderboard;
// a third device signed in as A loads A's cloud save.
#include <gtest/gtest.h>

#include <filesystem>

#include "backends.h"
#include "game/game_components.h"
#include "headless/harness.h"
#include "online/game_google_manager.h"
#include "platform/settings.h"
#include "services/engine_ui.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"
#include "state/save_files.h"

namespace {

class TwoDevicesTest : public ::testing::Test {
 protected:
  TwoDevicesTest() {
    platform::SetSetting("leaderboard_top_score", "kovra.top_score");
    platform::SetSetting("leaderboard_top_number", "kovra.top_number");
  }
  ~TwoDevicesTest() override {
    platform::ClearSettings();
    cls_data_fields::ResetToClassDefaults();
  }

  // One device: a harness of its own data folder on the network back end.
  struct Device {
    Device(const std::string& url, const std::string& signIn) : game(RegisterGameComponents) {
      cls_data_fields::ResetToClassDefaults();
      services::InstallNetworkServices(game.engine(), url, signIn);
      game.LoadScreen("GameMenu");
    }
    ~Device() { platform::InstallGameServices(nullptr); }

    // Runs frames, waiting in wall-clock time for the server's answers, until `done`.
    bool Until(const std::function<bool()>& done) {
      for (int i = 0; i < 400 && !done(); ++i) {
        game.Sync();
        game.RunFrames(1);
      }
      return done();
    }
    void SignInAs(const std::string& name) {
      ASSERT_TRUE(Until([&] { return game.IsShown("ServicesSignInOK"); })) << "no prompt";
      for (std::size_t i = 0; i < 16; ++i) ASSERT_TRUE(game.Tap("ServicesKeyDelete"));
      for (char c : name) ASSERT_TRUE(game.Tap(std::string("ServicesKey") + c));
      ASSERT_TRUE(game.Tap("ServicesSignInOK"));
    }
    bool CloudFlowEnds() {
      return Until([] { return ClsData::G_CloudFlagSub == 3 || ClsData::G_CloudFlagSub == 9; }) &&
             ClsData::G_CloudFlagSub == 3;
    }

    headless::HeadlessHarness game;
  };

  NetworkBackend server;
  TempDir dir;
};

TEST_F(TwoDevicesTest, APlayersBestAndCloudSaveReachTheOtherDevices) {
  std::string annaId;
  {
    Device a(server.url(), dir / "a.json");
    ClsData::GamePlayTotal = GamePlayInfoS(4321, 77.5, 11, 1, 2, 3, 4, 0);
    save_files::FilePlaySettingSave();
    save_files::FileGamePlayTotalSave();
    ASSERT_TRUE(a.game.Tap("BtnRankingClick"));
    a.SignInAs("ANNA");
    ASSERT_TRUE(a.Until([] {
      return ClsData::G_msg.find("ReportScore Success") != std::string::npos;
    })) << ClsData::G_msg;
    annaId = platform::GameServicesClient()->LocalPlayerId();
    ASSERT_TRUE(a.game.Tap("BtnPopRankingCloseClick"));
    ASSERT_TRUE(a.game.Tap("BtnSaveToCloudPopupShow"));
    ASSERT_TRUE(a.game.Tap("BtnCloudOK"));
    EXPECT_TRUE(a.CloudFlowEnds()) << "the twelve saved games are written";
  }
  {
    Device b(server.url(), dir / "b.json");
    ASSERT_TRUE(b.game.Tap("BtnRankingClick"));
    b.SignInAs("BEN");
    ASSERT_TRUE(b.Until([] { return ClsData::G_UserID == "BEN"; }));
    std::optional<std::vector<platform::LeaderboardEntry>> board;
    platform::GameServicesClient()->LoadScores("kovra.top_score",
                                               [&](const auto& entries) { board = entries; });
    ASSERT_TRUE(b.Until([&] { return board.has_value(); }));
    ASSERT_FALSE(board->empty());
    EXPECT_EQ(board->front().userId, annaId);
    EXPECT_EQ(board->front().formattedValue, "4,321");
  }
  {
    // The third device carries A's sign-in.
    std::filesystem::copy_file(dir / "a.json", dir / "c.json");
    Device c(server.url(), dir / "c.json");
    ASSERT_TRUE(c.game.Tap("BtnLoadFromCloudPopupShow"));
    ASSERT_TRUE(c.game.Tap("BtnCloudOK"));  // not signed in yet: this signs in
    ASSERT_TRUE(c.Until([] { return ClsData::G_UserID == "ANNA"; })) << ClsData::G_UserID;
    ASSERT_TRUE(c.game.Tap("BtnCloudOK"));
    EXPECT_TRUE(c.CloudFlowEnds());
    EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(4321, 77.5, 11, 1, 2, 3, 4, 0));
  }
}

}  // namespace
