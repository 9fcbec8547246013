// The settings popup: the language switches, the sound and music switches, and
// what its confirm and close buttons store.
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/files.h"
#include "state/view_settings.h"

namespace {

// The tests tap named objects in the menu, then compare the switches, the static ClsData fields
// and the files on disk. A tapped language, sound or music switch changes memory at once, and
// BtnSaveSetting writes those choices to the two settings files. The motion switch writes a file
// of its own at the tap. ReadStoredSettings replaces memory with what the files hold, which tells
// a stored choice from one that lives in memory only. OpenSettings has to run before a switch is
// tapped, as it opens the menu and then the popup.
class SettingsPopupTest : public MenuTest {
 protected:
  bool On(const char* toggle) const { return game.Find<engine::Toggle>(toggle)->isOn(); }
  static bool Stored(std::string_view file) {
    return platform::FileExists(save_files::PathOf(file));
  }
  // The two settings files as a fresh start reads them.
  static void ReadStoredSettings() {
    // Both structs go back to their defaults first, so a value missing from the files cannot pass
    // as loaded just because an earlier tap left it in memory.
    ClsData::PlaySetting = PlaySettingStru();
    ClsData::SoundSetting = SoundSettingStru();
    save_files::FilePlaySettingLoad();
    save_files::FileSoundSettingLoad();
  }
  void OpenSettings() {
    OpenMenu();
    // A failed ASSERT returns from this helper alone: the test is marked as failed, but its body
    // runs on.
    ASSERT_TRUE(game.Tap("BtnSettingClick"));
  }
};

TEST_F(SettingsPopupTest, TheReduceMotionSwitchIsKeptInAFileOfItsOwn) {
  OpenSettings();
  EXPECT_EQ(game.Find<engine::Slider>("SwitchMotion")->value(), 0);
  ASSERT_TRUE(game.Tap("SwitchMotion"));
  EXPECT_TRUE(view_settings::Current().reduceMotion);
  EXPECT_EQ(game.Find("SwitchMotion")->FindAs<engine::Image>("BG")->picture, "plateOn");
  // Neither settings file exists yet, so the motion choice neither waits for the confirm button
  // nor stores the other settings along the way.
  for (std::string_view file : {save_files::kPlaySettingFile, save_files::kSoundSettingFile}) {
    EXPECT_FALSE(Stored(file)) << file;
  }
  // Memory is put back to the default, so the true after the load has to come from the file.
  view_settings::Current() = ViewSettings{};
  view_settings::Load();
  EXPECT_TRUE(view_settings::Current().reduceMotion);
  OpenSettings();
  EXPECT_EQ(game.Find<engine::Slider>("SwitchMotion")->value(), 1);
  ASSERT_TRUE(game.Tap("SwitchMotion"));
  // No reset is needed here: had the second tap left the file alone, the load would bring true
  // back.
  view_settings::Load();
  EXPECT_FALSE(view_settings::Current().reduceMotion);
}

TEST_F(SettingsPopupTest, ABadMotionSettingsFileGivesTheDefaultALogLineAndIsKeptAsideAndTold) {
  OpenMenu();
  const std::string path = save_files::PathOf(view_settings::kFile);
  // A number in place of a boolean, text that is not JSON, and valid JSON whose top level is an
  // array and not an object.
  const std::vector<std::string> texts = {"{\"reduceMotion\": 1}", "not json", "[true]"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    platform::WriteAllBytesAtomic(path, {texts[i].begin(), texts[i].end()});
    // True is the opposite of the default, so the false below shows that a failed load resets the
    // value and does not leave the old one.
    view_settings::Current().reduceMotion = true;
    view_settings::Load();
    EXPECT_FALSE(view_settings::Current().reduceMotion);
    EXPECT_NE(ReadErrorLog().find("view_settings::Load error="), std::string::npos);
    const std::vector<std::string> kept = save_files::KeptUnreadableFiles(path);
    // The kept copies add up to 1, 2 and 3 over the rounds, so a later bad file does not replace
    // an earlier one.
    ASSERT_EQ(kept.size(), i + 1) << "the bad file stays for the player, beside the defaults";
    EXPECT_FALSE(platform::FileExists(path));
  }
  EXPECT_TRUE(game.engine().notice().starts_with("A save file could not be read"))
      << game.engine().notice();
}

TEST_F(SettingsPopupTest, TheSwitchesFollowAndSetTheLanguage) {
  struct Case {
    const char* scene;
    int stored;
    const char* tap;  // nullptr: none
    bool koreanOn;
    int afterTap;
    int afterClose;
  };
  const std::vector<Case> cases = {
      {"Korean stored", 1, nullptr, true, 1, 1},
      {"English stored", 0, nullptr, false, 0, 0},
      {"2 from a hand-edited file shows English, close sets 0", 2, nullptr, false, 2, 0},
      {"English turned on", 1, "LangE", false, 0, 0},
      {"Korean turned on", 0, "LangK", true, 1, 1},
      {"the switch already on stays on", 1, "LangK", true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The rounds share one fixture and the last close left its own value here, so each round sets
    // LangSelect before the popup reads it.
    ClsData::PlaySetting.LangSelect = c.stored;
    OpenSettings();
    if (c.tap) {
      ASSERT_TRUE(game.Tap(c.tap));
    }
    EXPECT_EQ(On("LangK"), c.koreanOn);
    EXPECT_EQ(On("LangE"), !c.koreanOn);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, c.afterTap);
    ASSERT_TRUE(game.Tap("BtnPopUPCloseClick"));
    // Close writes back the language that the switches show. That turns the stored 2 into 0, while
    // 0 and 1 stay as they were.
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, c.afterClose);
    EXPECT_FALSE(game.IsShown("PopUPSetting"));
    EXPECT_FALSE(Stored(save_files::kPlaySettingFile));
  }
}

TEST_F(SettingsPopupTest, ConfirmStoresBothFilesAndCloseStoresNothing) {
  ClsData::PlaySetting.LangSelect = 1;
  OpenSettings();
  ASSERT_TRUE(game.Tap("LangE"));
  ASSERT_TRUE(game.Tap("SwitchSound"));
  ASSERT_TRUE(game.Tap("BtnSaveSetting"));
  EXPECT_EQ(ShownPopups(), Popups{});
  ReadStoredSettings();
  EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
  EXPECT_FALSE(ClsData::SoundSetting.SoundEffect);
  EXPECT_FLOAT_EQ(ClsData::SoundSetting.SoundVolume, 0);
  EXPECT_TRUE(ClsData::SoundSetting.BgmEffect);
  EXPECT_FLOAT_EQ(ClsData::SoundSetting.BgmVolume, 100);

  // Korean and music off, then closed: memory changes, the files keep the confirmed choice.
  OpenSettings();
  ASSERT_TRUE(game.Tap("LangK"));
  ASSERT_TRUE(game.Tap("SwitchMusic"));
  ASSERT_TRUE(game.Tap("BtnPopUPCloseClick"));
  EXPECT_EQ(ClsData::PlaySetting.LangSelect, 1);
  EXPECT_FALSE(ClsData::SoundSetting.BgmEffect);
  ReadStoredSettings();
  EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
  EXPECT_TRUE(ClsData::SoundSetting.BgmEffect);
}

TEST_F(SettingsPopupTest, MutedMusicStopsAtOnceAndStaysMutedAfterARestartOnceConfirmed) {
  OpenSettings();
  EXPECT_EQ(game.Find<engine::Slider>("SwitchMusic")->value(), 1);
  ASSERT_TRUE(game.Tap("SwitchMusic"));
  // Checked before the confirm, so the stop comes from the tap itself.
  EXPECT_EQ(audio.calls.back(), (RecordingAudio::Call{"stop", "", 0}));
  EXPECT_FALSE(audio.MusicPlaying());
  ASSERT_TRUE(game.Tap("BtnSaveSetting"));

  ReadStoredSettings();  // what the start-up screen does after a restart
  audio.calls.clear();
  OpenMenu();
  // The menu runs on for a while, so music that started a little after the opening would be caught
  // too.
  game.RunFor(1);
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_EQ(game.Find<engine::Slider>("SwitchMusic")->value(), 0);

  // Turned on again, the menu's music starts at once.
  ASSERT_TRUE(game.Tap("BtnSettingClick"));
  ASSERT_TRUE(game.Tap("SwitchMusic"));
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(audio.calls.back().clip, "MenuMusic");
}

TEST_F(SettingsPopupTest, TheMenuStartsItsMusicOnceAndTheSwitchesShowingTheSettingsPlayNothing) {
  audio.calls.clear();
  game.LoadScreen("GameMenu");
  // The whole list is compared, so a switch that made a sound or restarted the music while taking
  // its first value would fail here.
  EXPECT_EQ(audio.calls, (std::vector<RecordingAudio::Call>{{"music", "MenuMusic", 1}}));
}

TEST_F(SettingsPopupTest, ThePopupShowsThePlayerIdAndStatusWhenItOpens) {
  OpenMenu();
  // Set after the menu has opened, so labels filled in only at that time would not show these
  // values.
  ClsData::G_UserID = "Player7";
  ClsData::G_msg = "signed in";
  ASSERT_TRUE(game.Tap("BtnSettingClick"));
  EXPECT_EQ(TextOf("userid"), "id=Player7");
  EXPECT_EQ(TextOf("msg"), "msg=signed in");
  ClsData::G_UserID.clear();
  ClsData::G_msg.clear();
}

TEST_F(SettingsPopupTest, FixedLabelsFollowTheLanguageAtEachVisit) {
  OpenMenu();
  EXPECT_EQ(TextOf("BtnPlayStartClickLabel"), "PLAY");
  EXPECT_EQ(TextOf("txtSettingTitle"), "SETTINGS");
  ClsData::PlaySetting.LangSelect = 1;
  OpenMenu();
  EXPECT_EQ(TextOf("BtnPlayStartClickLabel"), "게임 시작");
  EXPECT_EQ(TextOf("txtSettingTitle"), "설정");
}

TEST_F(SettingsPopupTest, ChoosingALanguageRewritesTheOpenMenuAtOnceButNotTheStateRecord) {
  ClsData::PlaySetting.LangSelect = 0;
  ClsData::G_UserID = "Not UserID";
  ClsData::G_msg = "0,1200,authenticated=False";
  OpenMenu();
  ASSERT_TRUE(game.Tap("BtnShopPopupClick"));
  ASSERT_TRUE(game.Tap("ZADItem0"));  // a cooldown for the shop to count down
  game.RunFor(1);
  ASSERT_TRUE(game.Tap("BtnPopUpCloseClick"));
  ASSERT_TRUE(game.Tap("BtnSettingClick"));
  ASSERT_EQ(TextOf("txtSettingTitle"), "SETTINGS");
  ASSERT_TRUE(game.Tap("LangK"));
  EXPECT_EQ(TextOf("txtSettingTitle"), "설정");
  // The shop popup is closed by now, yet its title, item names and countdown change as well.
  EXPECT_EQ(TextOf("txtShopTitle"), "상점");
  EXPECT_EQ(TextOf("txtADTitle0"), "Cell 삭제");
  EXPECT_EQ(TextOf("txtADTimeRest0"), "14분 59초");
  EXPECT_EQ(TextOf("txtScore"), "점수");
  EXPECT_EQ(TextOf("userid"), "아이디=로그인 안 됨");
  EXPECT_EQ(TextOf("msg"), "상태=0,1200,로그인=아니요");
  // Only the labels are translated. The record keeps its English text, which is how the return to
  // English can show "Not UserID" again.
  EXPECT_EQ(ClsData::G_UserID, "Not UserID");
  EXPECT_EQ(ClsData::G_msg, "0,1200,authenticated=False");
  ASSERT_TRUE(game.Tap("LangE"));
  EXPECT_EQ(TextOf("txtSettingTitle"), "SETTINGS");
  EXPECT_EQ(TextOf("txtADTitle0"), "Cell Remove");
  EXPECT_EQ(TextOf("txtADTimeRest0"), "14M 59S");
  EXPECT_EQ(TextOf("userid"), "id=Not UserID");
}

}  // namespace
