// The start-up screen as a player meets it: the logo, the start panel and its
// blinking prompt, the held start tap, the switch to the menu, the settings it
// loads and its layout at every phone size.
#include <filesystem>
#include <fstream>

#include "rewards/cls_ad_mgr.h"
#include "sound/cls_sound_manager.h"
#include "startup/cls_logo.h"
#include "startup/loading_scene_manager.h"
#include "startup_fixture.h"
#include "state/save_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Times add up on the game clock: 1.0 s to the start panel, four waits of 0.4 s to 2.6 s, then
// 0.35 s and 0.15 s to 3.1 s. The tap is refused before the 3 s mark and accepted after it, so
// changing one wait shifts the checks that follow.
TEST_F(StartupTest, TheLogoGivesWayToTheBlinkingPromptAndTheStartWaitsForTheCheck) {
  Boot();
  EXPECT_TRUE(fs::is_directory(SaveDir()));
  EXPECT_EQ(ClsData::G_RootPAthpersistentDataPath, SaveDir());
  EXPECT_TRUE(Shown("PanLogo"));
  for (const char* hidden : {"PanStart", "ImgLoading", "PanVersion"}) EXPECT_FALSE(Shown(hidden));

  game->RunFor(1.0);
  EXPECT_TRUE(Shown("PanStart"));
  EXPECT_FALSE(Shown("PanLogo"));
  // The prompt blinks 0.4 s off, 0.4 s on, from the moment the start panel shows.
  std::vector<bool> prompt;
  for (int step = 0; step < 4; ++step) {
    // Sampled before the wait, so the readings fall at 1.0, 1.4, 1.8 and 2.2 s, one in each phase
    // of the blink.
    prompt.push_back(Shown("txtStartClick"));
    game->RunFor(0.4);
  }
  EXPECT_EQ(prompt, (std::vector<bool>{false, true, false, true}));

  // 2.6 s after the start: the version check still holds the start tap.
  EXPECT_TRUE(ClsData::VerFlag);
  EXPECT_FALSE(StartTapReachesTheMenu());
  EXPECT_FALSE(Shown("ImgLoading"));
  // The held-back tap makes the prompt pulse, then it settles back.
  EXPECT_GT(game->Find("txtStartClick")->localScale().x, 1);
  // This ends at 2.95 s, so the prompt has to settle while the start is still held.
  game->RunFor(0.35);
  EXPECT_EQ(game->Find("txtStartClick")->localScale().x, 1);

  game->RunFor(0.15);
  EXPECT_FALSE(ClsData::VerFlag);
  // The tap shows the loading picture and names the next scene, but the switch comes with the
  // following frame, so both can be read in between.
  ASSERT_TRUE(game->Tap("PanStart"));
  EXPECT_TRUE(Shown("ImgLoading"));
  EXPECT_EQ(LoadingSceneManager::instance->nextScene, "GameMenu");
  game->RunFrames(1);
  EXPECT_EQ(game->Dump()["screen"], "GameMenu");
  EXPECT_EQ(ClsLogo::instance, nullptr) << "the start-up screen ended with its screen";
  EXPECT_EQ(ErrorLog(), "");
}

// Takes both manager pointers on the menu, goes to the play screen and back, and compares them: a
// manager created anew on the way would have another address.
TEST_F(StartupTest, TheManagersOfTheWholeRunOutliveEverySwitchAfterTheStart) {
  Boot();
  game->RunFor(3.1);
  ASSERT_TRUE(StartTapReachesTheMenu());
  ClsSoundManager* sound = ClsSoundManager::instance;
  ClsADMgr* rewards = ClsADMgr::instance;
  // Asserted because two null pointers would compare equal at the end and let the test pass
  // without a manager.
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(rewards, nullptr);
  ASSERT_TRUE(game->Tap("BtnPlayStartClick"));
  game->RunFor(0.5);
  ASSERT_TRUE(game->Tap("BtnGoTomenuClick"));
  game->RunFrames(1);
  EXPECT_EQ(game->Dump()["screen"], "GameMenu");
  EXPECT_EQ(ClsSoundManager::instance, sound);
  EXPECT_EQ(ClsADMgr::instance, rewards);
}

// The save folder is prepared before the first screen loads. A missing or empty file quietly gives
// the defaults, an unreadable one gives the same defaults plus a log entry, and a saved one gives
// back its record.
TEST_F(StartupTest, SettingsFilesAndTheirDefaults) {
  enum class File { kMissing, kEmpty, kUnreadable, kSaved };
  struct Case {
    File file;
    const char* language;
    PlaySettingStru play;
    SoundSettingStru sound;
  };
  // The saved language is 1 while its case is created with "en", so that case also shows the saved
  // choice winning over the starting language.
  const PlaySettingStru saved(false, true, false, true, false, 1, 3);
  const SoundSettingStru savedSound(false, true, 0, 100, 4);
  // The two default records differ in the language alone, 0 or 1; "fr" and "de" expect the English
  // one.
  const PlaySettingStru english(true, false, false, false, false, 0, 1);
  const PlaySettingStru korean(true, false, false, false, false, 1, 1);
  const SoundSettingStru sound(true, true, 50, 50, 2);
  const Case cases[] = {
      {File::kMissing, "en", english, sound},    {File::kMissing, "ko", korean, sound},
      {File::kMissing, "fr", english, sound},    {File::kEmpty, "ko", korean, sound},
      {File::kEmpty, "de", english, sound},      {File::kUnreadable, "ko", korean, sound},
      {File::kUnreadable, "en", english, sound}, {File::kSaved, "en", saved, savedSound},
  };
  const std::string playFile(save_files::kPlaySettingFile);
  const std::string soundFile(save_files::kSoundSettingFile);
  for (const Case& c : cases) {
    Create(c.language);
    // The files are written before the screen has loaded, and opening an output stream does not
    // create a missing folder.
    fs::create_directories(SaveDir());
    if (c.file == File::kEmpty) {
      std::ofstream(SaveDir() + "/" + playFile);
      std::ofstream(SaveDir() + "/" + soundFile);
    } else if (c.file == File::kUnreadable) {
      // The two files swapped: each holds the other's record.
      ClsData::G_RootPAthpersistentDataPath = SaveDir();
      ClsData::PlaySetting = saved;
      ClsData::SoundSetting = savedSound;
      save_files::FilePlaySettingSave();
      save_files::FileSoundSettingSave();
      // The swap goes through a third name, since renaming one file straight onto the other would
      // replace it and lose its record.
      fs::rename(SaveDir() + "/" + playFile, SaveDir() + "/swap");
      fs::rename(SaveDir() + "/" + soundFile, SaveDir() + "/" + playFile);
      fs::rename(SaveDir() + "/swap", SaveDir() + "/" + soundFile);
    } else if (c.file == File::kSaved) {
      ClsData::G_RootPAthpersistentDataPath = SaveDir();
      ClsData::PlaySetting = saved;
      ClsData::SoundSetting = savedSound;
      save_files::FilePlaySettingSave();
      save_files::FileSoundSettingSave();
    }
    // Clears what the branches above or the previous case left in the statics, so the values
    // checked below have to come from the load itself.
    ClsData::PlaySetting = PlaySettingStru();
    ClsData::SoundSetting = SoundSettingStru();
    game->LoadScreen(kFirstScreen);

    const PlaySettingStru& p = ClsData::PlaySetting;
    const SoundSettingStru& s = ClsData::SoundSetting;
    const std::string where = std::to_string(static_cast<int>(c.file)) + " " + c.language;
    EXPECT_EQ(
        std::tie(p.FirstGame, p.TestMode, p.IsGameCompleted, p.IsTutorialMode, p.IsUseTurningFource,
                 p.LangSelect, p.JoyPos),
        std::tie(c.play.FirstGame, c.play.TestMode, c.play.IsGameCompleted, c.play.IsTutorialMode,
                 c.play.IsUseTurningFource, c.play.LangSelect, c.play.JoyPos))
        << where;
    EXPECT_EQ(std::tie(s.SoundEffect, s.BgmEffect, s.SoundVolume, s.BgmVolume, s.GameSpeed),
              std::tie(c.sound.SoundEffect, c.sound.BgmEffect, c.sound.SoundVolume,
                       c.sound.BgmVolume, c.sound.GameSpeed))
        << where;
    const std::string log = ErrorLog();
    const bool unreadable = c.file == File::kUnreadable;
    // Compared with the flag, so the missing, empty and saved cases also prove that no load error
    // was logged.
    EXPECT_EQ(log.find("ClsLogo::FilePlaySettingLoad=") != std::string::npos, unreadable) << where;
    EXPECT_EQ(log.find("ClsLogo::FileSoundSettingLoad=") != std::string::npos, unreadable) << where;
    if (c.file == File::kMissing) {
      EXPECT_FALSE(fs::exists(SaveDir() + "/" + playFile)) << "a load creates no file";
    }
    if (c.file == File::kEmpty) {
      EXPECT_EQ(fs::file_size(SaveDir() + "/" + playFile), 0u) << where;
      EXPECT_EQ(fs::file_size(SaveDir() + "/" + soundFile), 0u) << where;
    }
  }
}

// The widths sit on both sides of every step: 1400 gives 1 and 1399 gives 0.9, 1000 gives 0.7 and
// 999 gives 0.6. At 1600 the scale stays 1, so wider screens do not enlarge the pictures.
TEST_F(StartupTest, TheWidthRuleScalesTheStartPicturesAndThePopup) {
  const std::pair<float, float> cases[] = {{1600, 1},    {1440, 1},    {1400, 1},    {1399, 0.9f},
                                           {1300, 0.9f}, {1299, 0.8f}, {1200, 0.8f}, {1199, 0.7f},
                                           {1000, 0.7f}, {999, 0.6f},  {900, 0.6f},  {899, 0.5f},
                                           {720, 0.5f}};
  for (const auto& [width, scale] : cases) {
    Create("en", width, 2560).LoadScreen(kFirstScreen);
    EXPECT_EQ(ClsData::G_ScreenW, width);
    EXPECT_EQ(ClsData::G_ScreenH, 2560);
    for (const char* name : {"ImgStart", "ImgStart1", "ImgStart2", "PanVersion"}) {
      const engine::Vec2 s = game->Find(name)->localScale();
      EXPECT_FLOAT_EQ(s.x, scale) << name << " at " << width;
      EXPECT_FLOAT_EQ(s.y, scale) << name << " at " << width;
    }
  }
}

TEST_F(StartupTest, AtEveryPhoneSizeTheStartPanelFitsOnTheScreenWithoutOverlaps) {
  const std::pair<float, float> sizes[] = {{720, 1280},  {750, 1334},  {828, 1792},  {900, 1600},
                                           {1000, 1778}, {1080, 1920}, {1080, 2340}, {1080, 2400},
                                           {1170, 2532}, {1284, 2778}, {1440, 2560}, {1440, 3200},
                                           {1600, 2560}};
  const char* pieces[] = {"ImgStartPlate", "ImgStartBoard", "ImgStartAnimal", "ImgStartPaw",
                          "txtStartClick"};
  for (const auto& [w, h] : sizes) {
    Create("en", w, h).LoadScreen(kFirstScreen);
    // The prompt is off from 1.0 to 1.4 s and on from 1.4 to 1.8 s, so 1.5 s finds it visible; at
    // 1.2 s the check below would fail.
    game->RunFor(1.5);  // the start panel, the prompt shown
    const engine::Vec2 centre{w / 2, h / 2};
    const std::string where = std::to_string(int(w)) + "x" + std::to_string(int(h));
    std::vector<engine::Rect> boxes;
    for (const char* name : pieces) {
      ASSERT_TRUE(Shown(name)) << name << " at " << where;
      const engine::Rect r = game->Find(name)->ScreenRect(centre);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h)
          << name << " leaves the screen at " << where;
      // Compares with the boxes stored so far, so each pair is tested once. boxes[i] belongs to
      // pieces[i] because both follow the same order.
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& o = boxes[i];
        // Apart means that on one axis a box ends where the other begins, or earlier. Shared edges
        // pass: one ending at x = 100 and one starting there do not overlap.
        const bool apart =
            r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
        EXPECT_TRUE(apart) << name << " overlaps " << pieces[i] << " at " << where;
      }
      boxes.push_back(r);
    }
    const engine::Rect popup = game->Find("ImgVersionBox")->ScreenRect(centre);
    EXPECT_TRUE(popup.x >= 0 && popup.x + popup.w <= w) << "the popup fits at " << where;
  }
}

// Removes one object at a time from a copy of the assets and runs a whole start, which has to log
// the loss and still reach the menu.
TEST_F(StartupTest, AStartUpScreenWithoutOneOfItsObjectsLogsItAndGoesOnToTheMenu) {
  for (const std::string name :
       {"PanLogo", "PanStart", "ImgStart", "ImgStart1", "ImgStart2", "ImgLoading", "txtStartClick",
        "PanVersion", "btnVersionCancel", "VersionDesc"}) {
    SCOPED_TRACE(name);
    TempDir assets;
    CopyAssetsWithout(name, assets / "assets");
    assetsDir = assets / "assets";
    cls_data_fields::ResetToClassDefaults();  // as a fresh process starts
    Boot();
    // Written once the save folder is set; an object's children go with it.
    const std::string log = ErrorLog();
    EXPECT_NE(log.find("::ClsLogo::Awake Error=the screen has no object "), std::string::npos);
    EXPECT_NE(log.find("'" + name + "'"), std::string::npos) << log;
    game->RunFor(3.1);
    // Without a visible start panel there is nothing to tap, and the screen then has to move on by
    // itself within the time run here.
    if (Shown("PanStart")) {
      EXPECT_TRUE(game->Tap("PanStart"));
    }
    game->RunFor(1.0);
    EXPECT_EQ(game->Dump()["screen"], "GameMenu");
  }
}

}  // namespace
