// A services database the game cannot use as it is: the player is told once and
// the services are tried again at the next online action; a read-only one still
// signs in, shows the leaderboards and loads the cloud copy.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "broken_db.h"
#include "online/cloud_blob.h"
#include "online/cloud_save.h"
#include "online_fixture.h"

namespace {

// Returns the raw bytes, so two calls can be compared to show that a file did not change. A file
// that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A player ANNA on an earlier run: remembered, with a score and enough data
// for the file to span many pages.
void FillDatabase(const std::string& path) {
  services::ServicesDb store(path);
  const services::Account anna = store.SignIn("ANNA", "pANNA");
  store.AddScore("top_score", anna.playerId, 2500);
  services::SavedGameVersion v;
  v.playerId = anna.playerId;
  v.name = "big.icfg";
  // 65536 bytes are far more than one page at SQLite's usual 4096 bytes, so the value runs over
  // many pages of the file.
  v.data.assign(64 * 1024, 7);
  store.WriteVersion(v);
}

TEST(UnavailableServices, ThePlayerIsToldOnceAndTheServicesAreTriedAgainAtTheNextAction) {
  // Lives outside the cases because one function takes the lock and another frees it; in between,
  // it must stay held through the menu load and the first press.
  std::optional<WriteLockHolder> lock;
  struct Case {
    const char* what;
    std::function<void(const std::string&)> breakIt;
    std::function<void(const std::string&)> repair;
    const char* reason;
    int language;
  };
  // Each reason is a piece of SQLite's own error text, which the notice has to pass on to the
  // player. The repairs differ: the locked database comes back with its contents, the damaged ones
  // are deleted.
  const Case cases[] = {
      {"locked by another process", [&](const std::string& db) { lock.emplace(db); },
       [&](const std::string&) { lock.reset(); }, "database is locked", 0},
      {"cut short", CutShort, RemoveDatabase, "malformed", 0},
      {"not a database", WriteNotADatabase, RemoveDatabase, "file is not a database", 0},
      {"not a database, in Korean", WriteNotADatabase, RemoveDatabase, "file is not a database", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cls_data_fields::ResetToClassDefaults();
    // Set after the reset, which would undo it, and before the menu loads, because the notice is
    // made during that load in the language then chosen.
    ClsData::PlaySetting.LangSelect = c.language;
    headless::HeadlessHarness game(RegisterGameComponents, OnlineTest::Options());
    FillDatabase(game.servicesDb());
    // The file is filled first and broken second, and both happen before the menu makes its first
    // attempt to open it.
    c.breakIt(game.servicesDb());
    game.LoadScreen("GameMenu");

    const std::string notice = game.engine().notice();
    EXPECT_TRUE(notice.starts_with(c.language == 1 ? "온라인 서비스를 사용할 수 없습니다.\n"
                                                   : "Online services are unavailable.\n"))
        << notice;
    EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
    EXPECT_NE(FileText(game.dataDir() + "/Data/ErrorLog.log")
                  .find("::GameGoogleManager::activePlayGame Error=services database "),
              std::string::npos);

    ASSERT_TRUE(game.Tap("BtnRankingClick"));
    game.RunFrames(2);
    EXPECT_TRUE(game.IsShown("PopUPRanking"));
    // The press is an online action and so another attempt, but the file is still broken. The
    // client stays null and the notice keeps its first text.
    EXPECT_EQ(GameGoogleManager::Client(), nullptr) << "still broken: still off";
    EXPECT_EQ(game.engine().notice(), notice) << "told once";

    c.repair(game.servicesDb());
    ASSERT_TRUE(game.Tap("BtnLeaderBoardOpenClick"));
    game.RunFrames(2);
    EXPECT_NE(GameGoogleManager::Client(), nullptr) << "on again at the next online action";
    // Either display is right. The unlocked database still remembers ANNA, so no name has to be
    // asked; a deleted one remembers nobody, so the prompt comes first.
    EXPECT_TRUE(game.IsShown("ServicesSignInOK") || game.IsShown("ServicesLeaderboardClose"));
  }
}

// Has no SetUp that opens the menu, so a test can fill the database and make it read-only before
// the services first open it.
class ReadOnlyServicesTest : public OnlineTest {
 protected:
  // ANNA's best of 2500 on the board and a cloud copy of twelve saved games,
  // the totals' one in two diverging versions.
  void FillCloud() {
    services::ServicesDb store(game.servicesDb());
    const services::Account anna = RememberPlayer();
    store.AddScore("top_score", anna.playerId, 2500);
    // Writes one version of the saved game that belongs to a step. Calling it twice with the same
    // step, as for step 2, leaves two versions of one name that the load has to settle.
    const auto put = [&](std::int32_t step, const std::string& json, std::int64_t played) {
      services::SavedGameVersion v;
      v.playerId = anna.playerId;
      v.name = CloudStepName(step);
      v.playedTimeMs = played;
      v.data.assign(json.begin(), json.end());
      store.WriteVersion(v);
    };
    put(1, cloud_blob::ToJson(PlaySettingStru(false, false, false, false, false, 0, 1)), 1);
    put(2, cloud_blob::ToJson(GamePlayInfoS(2500, 70, 11, 1, 2, 3, 4, 0)), 9);
    put(2, cloud_blob::ToJson(GamePlayInfoS(100, 1, 5, 0, 0, 0, 0, 0)), 1);
    // Rows 0 to 9 go to steps 3 to 12. The score falls by 100 a row, so row 9 holds 2500 - 900 =
    // 1600, the value checked after the load.
    for (std::int32_t row = 0; row < 10; ++row) {
      put(row + 3, cloud_blob::ToJson(GameRankInfo(row, 2500 - row * 100, 11, false, {})), 1);
    }
  }
};

TEST_F(ReadOnlyServicesTest, StillSignsInShowsTheLeaderboardsAndLoadsTheCloudCopy) {
  FillCloud();
  MakeReadOnly(game.servicesDb());
  // Taken after the file is filled and made read-only, so the comparison at the end covers the
  // sign-in, the cloud load and the leaderboards.
  const std::string before = FileText(game.servicesDb());
  OpenMenu();
  EXPECT_EQ(game.engine().notice(), "") << "the services are on";

  ASSERT_TRUE(game.Tap("BtnLoadFromCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnCloudOK"));  // signs the remembered player in
  game.RunFrames(2);
  // The first confirmation only signed in; this one starts the load, which then gets 40 frames to
  // work through the twelve saved games.
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  game.RunFrames(40);
  EXPECT_EQ(ClsData::G_CloudFlagSub, 3) << "loaded";
  // Of the two versions of the totals, the one with 2500 points and the longer played time has won
  // over the one with 100.
  EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(2500, 70, 11, 1, 2, 3, 4, 0));
  EXPECT_EQ(ClsData::GameRankCurr[9].Score, 1600);
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  game.RunFrames(2);

  ASSERT_TRUE(game.Tap("BtnRankingClick"));
  ASSERT_TRUE(game.Tap("BtnLeaderBoardOpenClick"));
  game.RunFrames(2);
  EXPECT_EQ(ClsData::G_UserID, "ANNA");
  EXPECT_EQ(Text("ServicesBoard1Row1Name"), "1. ANNA");
  EXPECT_EQ(Text("ServicesBoard1Row1Value"), "2,500");
  EXPECT_EQ(FileText(game.servicesDb()), before) << "nothing written";
}

}  // namespace
