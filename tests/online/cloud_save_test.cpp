// The cloud copy through the main menu's cloud popup, on the embedded back end
// (with a recording double in front of it where the order of calls matters).
#include <filesystem>

#include "menu/cls_play_menu.h"
#include "online/cloud_blob.h"
#include "online/cloud_save.h"
#include "online/cloud_texts.h"
#include "online_fixture.h"
#include "state/save_files.h"

namespace {

using cloud_texts::Moment;

// The twelve saved games in the order a save writes them.
std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  // Steps count from 1: step 1 is the settings, step 2 the totals, and steps 3 to 12 are ranking
  // rows 0 to 9, so a row's step is its index plus 3.
  for (int step = 1; step <= 12; ++step) names.push_back(CloudStepName(step));
  return names;
}

// Works the cloud popup as a player does. A test fills ClsData and the local files, signs in, taps
// through a save or a load, and then compares the recorded calls, the store and the state the
// popup ended in.
class CloudSaveTest : public OnlineTest {
 protected:
  void SetUp() override {
    // The recorder is set up before the menu opens, so the menu's calls go through it from the
    // start.
    Record();
    OpenMenu();
  }

  void StartSignedIn() {
    SignInRemembered();
    // Store lookups go by this id. It is empty until sign-in, so CloudText and PutInCloud need
    // StartSignedIn first.
    player = Client().LocalPlayerId();
  }
  platform::GameServices& Client() { return *platform::GameServicesClient(); }

  // Settings, totals and ranking rows the tests recognise, and their local files.
  static void SetRecords(double best) {
    ClsData::PlaySetting = PlaySettingStru(false, false, false, false, false, 0, 1);
    ClsData::GamePlayTotal = GamePlayInfoS(best, 77.5, 11, 1, 2, 3, 4, 0);
    // Row i scores best - 100 * i with a top value of 11 - i, and row 2 alone is in progress. With
    // best at 4321, row 2 holds 4121 and 9.
    for (int i = 0; i < 10; ++i) {
      ClsData::GameRankCurr[i] = GameRankInfo(i, best - i * 100, 11 - i, i == 2,
                                              platform::DateTime{2026, 1, 2, 3, 4, 5, 0});
    }
    save_files::FilePlaySettingSave();
    save_files::FileGamePlayTotalSave();
  }
  static void ForgetRecords() {
    // Every flag is the opposite of what SetRecords sets and the last number differs too, so a
    // load that brought nothing back cannot pass for a good one.
    ClsData::PlaySetting = PlaySettingStru(true, true, true, true, true, 0, 0);
    ClsData::GamePlayTotal = GamePlayInfoS();
    ClsData::GameRankCurr.fill(GameRankInfo());
    for (auto file :
         {save_files::kPlaySettingFile, save_files::kGamePlayTotalFile, save_files::kRankFile}) {
      std::filesystem::remove(save_files::PathOf(file));
    }
  }
  static std::string FileBytes(std::string_view file) {
    std::ifstream in(save_files::PathOf(file), std::ios::binary);
    // A file that does not exist reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(std::string_view file) {
    return std::filesystem::exists(save_files::PathOf(file));
  }

  void Save() {
    ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
    // The first tap only opens the confirmation. This one starts the work, which is spread over
    // frames, and the 40 that follow are enough for all twelve saved games.
    ASSERT_TRUE(game.Tap("BtnCloudOK"));
    game.RunFrames(40);
  }
  void Load() {
    ASSERT_TRUE(game.Tap("BtnLoadFromCloudPopupShow"));
    ASSERT_TRUE(game.Tap("BtnCloudOK"));
    game.RunFrames(40);
  }

  // The state shared by good and bad endings: both buttons are back, the loading sign is gone and
  // Cloudflag is down. The sub state is 3 after success and 9 after an error. The English message
  // is expected, so LangSelect must not be 1.
  void ExpectEnded(const Moment& moment, int sub) {
    EXPECT_EQ(Text("txtTitle"), moment.title);
    EXPECT_EQ(Text("txtMsg"), moment.english);
    EXPECT_EQ(ClsData::G_CloudFlagSub, sub);
    EXPECT_TRUE(game.IsShown("BtnCloudOK"));
    EXPECT_TRUE(game.IsShown("BtnCloudClose"));
    EXPECT_TRUE(game.IsShown("CloudLoadMsg"));
    EXPECT_FALSE(game.IsShown("CloudLoading"));
    EXPECT_FALSE(CloudSave::instance->Cloudflag);
  }

  std::string CloudText(const std::string& name) {
    const auto heads = Store().Heads(player, name);
    // The first head is enough here, as the test that calls this makes no conflicting versions.
    return heads.empty() ? "(none)" : std::string(heads[0].data.begin(), heads[0].data.end());
  }
  void PutInCloud(const std::string& name, const std::string& text) {
    // The version goes straight into the store, past the menu and the recorder, so a load can meet
    // text that no save would write.
    services::SavedGameVersion v;
    v.playerId = player;
    v.name = name;
    v.data.assign(text.begin(), text.end());
    Store().WriteVersion(v);
  }

  std::string player;
};

TEST_F(CloudSaveTest, ASaveWritesTheTwelveSavedGamesInOrder) {
  StartSignedIn();
  SetRecords(4321);
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  EXPECT_EQ(Text("txtTitle"), "Cloud Save");
  EXPECT_EQ(Text("txtMsg"), cloud_texts::kSaveConfirm.english);
  // The flag tells the flows apart: 1 for a save, and 2 for a load in the tests below.
  EXPECT_EQ(ClsData::G_CloudFlag, 1);
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  // No frame has run yet: the tap itself changes the title and takes the OK button away, so a
  // running save cannot be started twice.
  EXPECT_EQ(Text("txtTitle"), "Cloud Saving");
  EXPECT_FALSE(game.IsShown("BtnCloudOK"));
  EXPECT_TRUE(game.IsShown("CloudLoading"));

  game.RunFrames(40);
  EXPECT_EQ(recording->committed, AllNames());
  ExpectEnded(cloud_texts::kSaveDone, 3);
  EXPECT_EQ(CloudText(CloudStepName(1)),
            R"({"FirstGame":false,"TestMode":false,"IsGameCompleted":false,"IsTutorialMode":false,)"
            R"("IsUseTurningFource":false,"LangSelect":0,"JoyPos":1})");
  EXPECT_EQ(CloudText(CloudStepName(2)),
            R"({"Score_":4321.0,"Money_":77.5,"MaxValue_":11,"ItemUse1_":1,"ItemUse2_":2,)"
            R"("ItemUse3_":3,"ItemUse4_":4,"RestCnt_":0})");
  // Step 5 is row 2: 4321 - 200 gives 4121, and 11 - 2 gives 9. The row's date is not among the
  // members, so a load has none to restore.
  EXPECT_EQ(CloudText(CloudStepName(5)),
            R"({"RescueCnt":2.0,"Score":4121.0,"MaxValue_":9,"CurrPlay":true})");
  const auto saved = Store().Heads(player, CloudStepName(3));
  EXPECT_TRUE(saved[0].description.starts_with("Saved game at 2026-01-05 "))
      << saved[0].description;

  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  EXPECT_FALSE(game.IsShown("PopUpCloud")) << "OK after the end only hides the popup";
  EXPECT_EQ(ClsData::G_CloudFlagSub, 3);
}

TEST_F(CloudSaveTest, WithoutASettingsFileElevenAreWritten) {
  StartSignedIn();
  SetRecords(500);
  // The settings are still in memory, so it is the file on disk that decides whether step 1 is
  // written.
  std::filesystem::remove(save_files::PathOf(save_files::kPlaySettingFile));
  Save();
  std::vector<std::string> eleven = AllNames();
  eleven.erase(eleven.begin());
  EXPECT_EQ(recording->committed, eleven);
  ExpectEnded(cloud_texts::kSaveDone, 3);
}

TEST_F(CloudSaveTest, NotSignedInTheOKButtonSignsInAndTheNextOKSaves) {
  SetRecords(500);
  Save();
  EXPECT_TRUE(game.IsShown("ServicesSignInOK"));
  // No saved game was opened, so the flow has not begun: the tap on OK led to the sign-in instead.
  EXPECT_TRUE(recording->opened.empty());
  EXPECT_EQ(ClsData::G_CloudFlagSub, 1);
  EXPECT_FALSE(CloudSave::instance->Cloudflag);
  EXPECT_EQ(Text("txtTitle"), "Cloud Save") << "the confirmation stays up";

  SignInAs("DORA");
  // The popup is still up, so OK is tapped directly. Save() would first tap the button that opens
  // it.
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  game.RunFrames(40);
  EXPECT_EQ(recording->committed.size(), 12u);
}

TEST_F(CloudSaveTest, AFailedFifthWriteKeepsTheFourBeforeIt) {
  StartSignedIn();
  SetRecords(500);
  recording->failingCommit = 5;
  Save();
  // The recorder counts the refused write as well: five were tried, four reached the store, and
  // steps 6 to 12 were not attempted.
  EXPECT_EQ(recording->committed.size(), 5u);
  EXPECT_EQ(Store().AllVersions().size(), 4u);
  ExpectEnded(cloud_texts::kSaveError, 9);
}

TEST_F(CloudSaveTest, ALoadThatEndsWellWritesTheFilesAndCloseRebuildsTheMenu) {
  StartSignedIn();
  SetRecords(4321);
  Save();
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  // Memory and files are both wiped, so what is found after the load has to come from the cloud.
  ForgetRecords();

  Load();
  ExpectEnded(cloud_texts::kLoadDone, 3);
  EXPECT_EQ(ClsData::PlaySetting, PlaySettingStru(false, false, false, false, false, 0, 1));
  EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(4321, 77.5, 11, 1, 2, 3, 4, 0));
  EXPECT_EQ(ClsData::GameRankCurr[2].Score, 4121);
  EXPECT_FALSE(ClsData::GameRankCurr[2].CurrPlay)
      << "the game saved unfinished is not in progress on this device";
  EXPECT_EQ(platform::ToTicks(ClsData::GameRankCurr[2].WDate), 0)
      << "loaded rows get the zero date";
  for (auto file :
       {save_files::kPlaySettingFile, save_files::kGamePlayTotalFile, save_files::kRankFile}) {
    EXPECT_TRUE(Exists(file)) << file;
  }
  // The load fills ClsData but not the open menu. The saved top value of 11 appears only after the
  // close has rebuilt it.
  EXPECT_EQ(Text("TopNumber"), "0") << "the menu shows what it started with";

  // Kept for comparison only and never followed, since the old menu may be gone by the second
  // check.
  const ClsPlayMenu* before = ClsPlayMenu::instance;
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  EXPECT_NE(ErrorLog().find("::ClsMenuClick::CloudPopupHide ClsData.G_CloudFlag=2\n"),
            std::string::npos);
  EXPECT_NE(ErrorLog().find("::ClsMenuClick::CloudPopupHide ClsData.G_CloudFlagSub=3\n"),
            std::string::npos);
  game.RunFrames(2);
  EXPECT_NE(ClsPlayMenu::instance, before) << "the menu was built anew";
  EXPECT_EQ(Text("TopScore"), "4,321");
  EXPECT_EQ(Text("TopNumber"), "11");
  EXPECT_EQ(ClsData::G_CloudFlag, 0);
  EXPECT_FALSE(game.IsShown("PopUpCloud"));
}

TEST_F(CloudSaveTest, EndingALoadWithOKLeavesTheMenuAsItWas) {
  StartSignedIn();
  SetRecords(4321);
  Save();
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  ForgetRecords();
  Load();
  const ClsPlayMenu* before = ClsPlayMenu::instance;
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  game.RunFrames(2);
  EXPECT_EQ(ClsPlayMenu::instance, before);
  EXPECT_FALSE(game.IsShown("PopUpCloud"));
  // OK leaves the flag at 2 and the old figures on show, whereas the close button clears the flag
  // to 0 and rebuilds the menu.
  EXPECT_EQ(ClsData::G_CloudFlag, 2);
  EXPECT_EQ(ClsData::G_CloudFlagSub, 3);
  EXPECT_EQ(Text("TopNumber"), "0");
}

TEST_F(CloudSaveTest, AFailedLoadChangesNothingInMemoryOrOnDiskNotEvenAtTheNextQuit) {
  StartSignedIn();
  SetRecords(500);
  // Totals of their own, saved at once, so memory and file agree before the load begins.
  ClsData::GamePlayTotal = GamePlayInfoS(500, 129, 7, 1, 2, 3, 4, 0);
  save_files::FileGamePlayTotalSave();
  save_files::FileRankSave();
  const std::string totalsBefore = FileBytes(save_files::kGamePlayTotalFile);
  const std::string rankingBefore = FileBytes(save_files::kRankFile);
  const auto rowsBefore = ClsData::GameRankCurr;

  PutInCloud(CloudStepName(1), R"({"LangSelect":1,"JoyPos":3})");
  PutInCloud(CloudStepName(2), R"({"Score_":900,"Money_":4242,"MaxValue_":3})");
  for (int step = 3; step <= 12; ++step) PutInCloud(CloudStepName(step), R"({"Score":900})");
  // Step 7 is ranking row 4. Six readable saved games come before it, so a load that applied each
  // one as it arrived would already have changed the settings and the totals.
  PutInCloud(CloudStepName(7), "not json");
  Load();
  ExpectEnded(cloud_texts::kLoadError, 9);
  EXPECT_EQ(recording->opened.size(), 7u) << "the load stops at the unreadable row";
  EXPECT_NE(
      ErrorLog().find("::GameGoogleManager::OnSavedGameDataRead Error=the saved game is not JSON"),
      std::string::npos);
  EXPECT_EQ(ClsData::PlaySetting, PlaySettingStru(false, false, false, false, false, 0, 1));
  EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(500, 129, 7, 1, 2, 3, 4, 0));
  EXPECT_EQ(ClsData::GameRankCurr, rowsBefore);

  // Quitting saves as well, so totals altered in memory by the failed load would reach the file at
  // this point.
  game.Quit();
  EXPECT_EQ(FileBytes(save_files::kRankFile), rankingBefore);
  EXPECT_EQ(FileBytes(save_files::kGamePlayTotalFile), totalsBefore)
      << "the quit-time save writes the totals the load left alone";
}

TEST_F(CloudSaveTest, ABlobNoGameCouldWriteFailsTheLoad) {
  StartSignedIn();
  SetRecords(500);
  const GamePlayInfoS totalsBefore = ClsData::GamePlayTotal;
  // Step 1 gets a text with none of the settings' members and still does not stop the load: the
  // logged error names a member of step 2.
  for (int step = 1; step <= 12; ++step) PutInCloud(CloudStepName(step), R"({"Score":100})");
  // The number fits a 32-bit integer, so it is the limit of 1000000000 that refuses it, not an
  // overflow.
  PutInCloud(CloudStepName(2), R"({"Money_":4242,"ItemUse1_":2147483647})");
  Load();
  ExpectEnded(cloud_texts::kLoadError, 9);
  EXPECT_EQ(ClsData::GamePlayTotal, totalsBefore);
  EXPECT_NE(ErrorLog().find("Error=ItemUse1_ 2147483647 is not from 0 to 1000000000"),
            std::string::npos)
      << ErrorLog();
}

TEST_F(CloudSaveTest, AFreshInstallsSaveLoadsBackLeavingTheSettingsAndTotalsItSkipped) {
  StartSignedIn();
  ClsData::GameRankCurr[0] = GameRankInfo(0, 300, 5, false, {});
  Load();
  ExpectEnded(cloud_texts::kLoadError, 9);
  // Missing settings and totals are passed over, but the missing first ranking row at step 3 ends
  // the load as an error.
  EXPECT_EQ(recording->opened.size(), 3u) << "a cloud without ranking rows holds no copy";
  EXPECT_EQ(ClsData::GameRankCurr[0].Score, 300);
  ASSERT_TRUE(game.Tap("BtnCloudClose"));

  Save();
  ExpectEnded(cloud_texts::kSaveDone, 3);
  EXPECT_EQ(recording->committed.size(), 10u) << "no settings or totals file: ranking rows only";
  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  // Both values change after the save. The totals have no copy in the cloud and must stay, while
  // the score has one and must return from 0 to 300.
  ClsData::GamePlayTotal = GamePlayInfoS(0, 250, 4, 4, 4, 4, 4, 0);
  ClsData::GameRankCurr[0].Score = 0;
  Load();
  ExpectEnded(cloud_texts::kLoadDone, 3);
  EXPECT_EQ(ClsData::GamePlayTotal, GamePlayInfoS(0, 250, 4, 4, 4, 4, 4, 0))
      << "the local totals stay";
  EXPECT_EQ(ClsData::GameRankCurr[0].Score, 300);
}

TEST_F(CloudSaveTest, TodaysSaveWinsAConflictWithYesterdayEveningsOne) {
  StartSignedIn();
  const auto saveAt = [&](double best, const platform::DateTime& when) {
    SetRecords(best);
    // The time is captured by value because the clock source is still in use after this call has
    // returned.
    platform::SetNowSource([when] { return when; });
    Save();
    ASSERT_TRUE(game.Tap("BtnCloudClose"));
  };
  // By the time of day alone 23:50 would beat 8:07, so the date has to count.
  saveAt(4321, {2026, 1, 4, 23, 50, 0, 0});
  saveAt(5000, {2026, 1, 5, 8, 7, 0, 0});
  // The evening's totals come back as a second head, as from another device.
  services::SavedGameVersion evening = *Store().Version(player, CloudStepName(2), 1);
  // Parent version 0 cuts the copy loose from the later save, so the store counts it as a second
  // head and the load has a conflict to settle.
  evening.parentVersion = 0;
  Store().WriteVersion(evening);
  ASSERT_EQ(Store().Heads(player, CloudStepName(2)).size(), 2u);

  ForgetRecords();
  Load();
  ExpectEnded(cloud_texts::kLoadDone, 3);
  EXPECT_EQ(ClsData::GamePlayTotal.Score_, 5000);
}

TEST_F(CloudSaveTest, AFlowLeftWithItsScreenStopsQuietly) {
  StartSignedIn();
  SetRecords(500);
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  game.LoadScreen("GameMenu");  // the menu is left while the first saved game opens
  // Forty frames are enough for a whole save, so an empty list afterwards means that the flow
  // stopped and was not merely slow.
  game.RunFrames(40);
  EXPECT_TRUE(recording->committed.empty());
  // The flag has to come down although the flow never reached an ending, and the save below then
  // starts as usual.
  EXPECT_FALSE(CloudSave::instance->Cloudflag);
  EXPECT_EQ(ErrorLog().find("CloudSave::"), std::string::npos) << ErrorLog();
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  game.RunFrames(40);
  EXPECT_EQ(recording->committed.size(), 12u) << "the new menu saves afresh";
}

TEST_F(CloudSaveTest, KoreanMessagesUnderEnglishTitles) {
  StartSignedIn();
  SetRecords(500);
  // Set after SetRecords, which puts the language back to 0.
  ClsData::PlaySetting.LangSelect = 1;
  const struct {
    const char* button;
    Moment moment;
  } confirmations[] = {{"BtnSaveToCloudPopupShow", cloud_texts::kSaveConfirm},
                       {"BtnLoadFromCloudPopupShow", cloud_texts::kLoadConfirm}};
  for (const auto& c : confirmations) {
    ASSERT_TRUE(game.Tap(c.button));
    EXPECT_EQ(Text("txtTitle"), c.moment.title);
    EXPECT_EQ(Text("txtMsg"), c.moment.korean);
    ASSERT_TRUE(game.Tap("BtnCloudClose"));
  }
  // Both searches have to land on the same place, which means that the spaces follow the very
  // first question mark.
  EXPECT_EQ(std::string(cloud_texts::kSaveConfirm.korean).find("?                    저장"),
            std::string(cloud_texts::kSaveConfirm.korean).find('?'))
      << "twenty spaces between the sentences";
  Save();
  EXPECT_EQ(Text("txtTitle"), "Load Cloud OK");
  EXPECT_EQ(Text("txtMsg"), "클라우드에 자료를 저장 하였습니다.");
}

TEST_F(CloudSaveTest, ADatabaseMadeUnwritableMidFlowEndsTheFlowWithItsError) {
  StartSignedIn();
  SetRecords(500);
  ASSERT_TRUE(game.Tap("BtnSaveToCloudPopupShow"));
  ASSERT_TRUE(game.Tap("BtnCloudOK"));
  // Runs one frame at a time until four versions are stored, so the database breaks with part of
  // the save written. The limit of 40 ends the loop if that never happens.
  for (int frame = 0; frame < 40 && Store().AllVersions().size() < 4; ++frame) game.RunFrames(1);
  const std::string db = game.servicesDb();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
  // A directory under the database's name cannot be opened as a file by any user, whereas file
  // permissions would not stop root.
  std::filesystem::create_directory(db);
  game.RunFrames(40);
  ExpectEnded(cloud_texts::kSaveError, 9);

  ASSERT_TRUE(game.Tap("BtnCloudClose"));
  Load();
  ExpectEnded(cloud_texts::kLoadError, 9);
  // The failed open leaves its trace in the two texts that the menu shows as msg and userid.
  EXPECT_EQ(ClsData::G_msg, "OnSavedGameOpenedToRead Error= DatabaseUnwritable");
  EXPECT_EQ(ClsData::G_UserID, "CloudSaveData = 2");
  EXPECT_EQ(Text("userid"), "id=CloudSaveData = 2");
}

TEST(CloudBlob, ReadersRejectWhatIsNotTheirRecord) {
  // A number past a double's range is not JSON the readers can hold either.
  const char* notRecords[] = {"",         "not json", "[1,2]",
                              "\"text\"", "{\"a\":1", "{\"Score_\":100e33333}"};
  // Empty, not JSON, JSON of the wrong shape, cut short, or out of range: all three readers must
  // refuse each of them with the same error type.
  for (const char* text : notRecords) {
    EXPECT_THROW(cloud_blob::PlaySettingFromJson(text), cloud_blob::BlobError) << text;
    EXPECT_THROW(cloud_blob::GamePlayTotalFromJson(text), cloud_blob::BlobError) << text;
    EXPECT_THROW(cloud_blob::RankRowFromJson(text), cloud_blob::BlobError) << text;
  }
  // Past what any game reaches, or below zero: no game wrote it.
  const char* wrongMembers[] = {
      R"({"Score_":"many"})", R"({"MaxValue_":1.5})",          R"({"MaxValue_":4294967296})",
      R"({"RestCnt_":true})", R"({"ItemUse1_":2147483647})",   R"({"Money_":1.7e308})",
      R"({"Money_":-1})",     R"({"Score_":9007199254740994})"};
  // One bad member in each text. 4294967296 is 2^32, which would wrap to 0 in a 32-bit integer,
  // and 9007199254740994 is the next double above 2^53, the amount of money that is read back
  // without error below.
  for (const char* text : wrongMembers) {
    EXPECT_THROW(cloud_blob::GamePlayTotalFromJson(text), cloud_blob::BlobError) << text;
  }
  EXPECT_THROW(cloud_blob::RankRowFromJson(R"({"CurrPlay":1})"), cloud_blob::BlobError);
  EXPECT_THROW(cloud_blob::RankRowFromJson(R"({"Score":1e308})"), cloud_blob::BlobError);
  EXPECT_THROW(cloud_blob::PlaySettingFromJson(std::string(cloud_blob::kMaxBlobBytes + 1, ' ')),
               cloud_blob::BlobError);

  // The sum 0.1 + 0.2 is not the double nearest to 0.3, so it survives only if enough digits are
  // written. The 1'000'000'000 sits exactly on the item limit, which is still allowed, and the top
  // value may be negative.
  const GamePlayInfoS figures(0.1 + 0.2, 9007199254740992.0, -5, 1, 2, 3, 1'000'000'000, 6);
  EXPECT_EQ(cloud_blob::GamePlayTotalFromJson(cloud_blob::ToJson(figures)), figures)
      << "doubles read back the same";
}

}  // namespace
