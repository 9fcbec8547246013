/*
 * Checks save_files, which moves the records in ClsData to and from files in the save directory.
 * The fixture can overwrite the records with odd values, run the readers and compare the result
 * with the defaults. The tests cover missing, empty, unreadable and good files, failed saves, and
 * the handlers told about kept files and failures. Readers share state: the ranking can raise the
 * total score, and a new current game draws its item limits from the totals, so the totals must be
 * loaded first. Failures show up as log lines with a fixed prefix, not as exceptions from the
 * readers and savers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/files.h"
#include "platform/system.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"
#include "state/cls_game_com.h"
#include "state/save_codec.h"
#include "state/save_files.h"
#include "support/deep_dir.h"
#include "tests/state/state_test_support.h"

namespace {

namespace sf = save_files;
using state_test::Bytes;
using state_test::Stream;

// The second number is the gem count, 100 at the start, and the four 4s are the item counts.
const GamePlayInfoS kTotalsDefaults(0, 100, 0, 4, 4, 4, 4, 0);
const SoundSettingStru kSoundDefaults(true, true, 50, 50, 2);

BoardSnapshot Board(int value) {
  BoardSnapshot cells;
  // The cells share one value, so comparing whole boards tells whether a load replaced the board
  // or left it alone.
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, value, i % 6, i / 6);
  return cells;
}

// Holds the board that the board reader fills and counts the two hooks of the reward timer reader.
// ClsData is global, so the helpers change and inspect it directly.
class SaveFilesTest : public state_test::StateTest {
 protected:
  // Puts a value that no default has into every record the readers fill.
  void Scribble() {
    ClsData::PlaySetting = PlaySettingStru(false, false, false, false, true, 7, 9);
    ClsData::SoundSetting = SoundSettingStru(false, false, 1, 1, 9);
    ClsData::GamePlayTotal = GamePlayInfoS(1, 1, 1, 1, 1, 1, 1, 1);
    ClsData::GamePlayCurr = GamePlayInfoS(1, 1, 1, 1, 1, 1, 1, 1);
    for (GameRankInfo& row : ClsData::GameRankCurr) row = GameRankInfo(1, 1, 1, true, now);
    board = Board(5);
  }

  void ExpectPlayDefaults() const {
    // TestMode is not checked, because the settings reader leaves it as it was. Language 0 is the
    // result when no system language has been set by the test.
    EXPECT_TRUE(ClsData::PlaySetting.FirstGame);
    EXPECT_FALSE(ClsData::PlaySetting.IsUseTurningFource);
    EXPECT_EQ(ClsData::PlaySetting.JoyPos, 1);
    EXPECT_EQ(ClsData::PlaySetting.LangSelect, 0);
  }
  void ExpectRankDefaults() const {
    // A default row is stamped with the current time rather than an empty date, so it is compared
    // with the fixture's clock.
    for (const GameRankInfo& row : ClsData::GameRankCurr)
      EXPECT_EQ(row, GameRankInfo(0, 0, 0, false, now));
  }
  void ExpectCurrDefaults() const {
    const GamePlayInfoS& t = ClsData::GamePlayTotal;
    // A fresh game allows each item four times, or fewer if the totals hold fewer, and ends with
    // 6. The limits are worked out from the totals in memory, so those must be settled before this
    // is called.
    EXPECT_EQ(ClsData::GamePlayCurr,
              GamePlayInfoS(0, 0, 0, std::min(4, t.ItemUse1_), std::min(4, t.ItemUse2_),
                            std::min(4, t.ItemUse3_), std::min(4, t.ItemUse4_), 6));
  }
  void LoadADInfo() {
    // The first hook runs when the timers have to be set up anew, the second after a good load.
    // The counters show which way a load went.
    sf::FileADInfoLoad([this] { ++init_calls; }, [this] { ++after_load_calls; });
  }
  // Every reader, in the order the screens run them.
  void LoadAll() {
    sf::FilePlaySettingLoad();
    sf::FileSoundSettingLoad();
    // Comes before the ranking, which may raise the total score. In the other order this load
    // would overwrite the raised score. The current game at the end needs the totals for its item
    // limits.
    sf::FileGamePlayTotalLoad();
    sf::FileRankLoad();
    LoadADInfo();
    sf::FileBaseCellDataLoad(board);
    sf::FileGamePlayCurrLoad();
  }

  BoardSnapshot board = Board(0);
  int init_calls = 0;
  int after_load_calls = 0;
};

// One reader of a save file: how to run it and how its defaults look.
struct Reader {
  // The name links a test case to the branch that calls the matching reader, and the prefix is the
  // start of the line which that reader logs on failure.
  const char* name;
  std::string_view file;
  const char* prefix;
};

// The prefixes are compared literally, and they are not uniform: the totals reader has " Error="
// where the others have "=" alone.
const Reader kReaders[] = {
    {"settings", sf::kPlaySettingFile, "ClsLogo::FilePlaySettingLoad="},
    {"sound", sf::kSoundSettingFile, "ClsLogo::FileSoundSettingLoad="},
    {"totals", sf::kGamePlayTotalFile, "ClsPlayMenu::FileGamePlayTotalLoad Error="},
    {"ranking", sf::kRankFile, "ClsPlayMenu::FileRankLoad="},
    {"adinfo", sf::kADInfoFile, "ClsADMgr::FileADInfoLoad="},
    {"board", sf::kBaseCellDataFile, "ClsPlay::FileGamePlayDataLoad="},
    {"current", sf::kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoLoad="},
};

TEST_F(SaveFilesTest, AFirstRunGetsTheDefaultsAndCreatesNoFile) {
  // A Korean system makes the settings reader choose language 1, seen below as the sixth setting.
  platform::SetSystemLanguage("ko");
  Scribble();
  // Set after Scribble, which would otherwise turn it off again.
  ClsData::PlaySetting.TestMode = true;  // what the start-up screen set stays
  LoadAll();

  EXPECT_EQ(ClsData::PlaySetting, PlaySettingStru(true, true, false, false, false, 1, 1));
  EXPECT_EQ(ClsData::SoundSetting, kSoundDefaults);
  EXPECT_EQ(ClsData::GamePlayTotal, kTotalsDefaults);
  ExpectRankDefaults();
  EXPECT_EQ(init_calls, 1);
  EXPECT_EQ(after_load_calls, 0);
  // The board reader has no defaults. Without a file it leaves the caller's board as it was, here
  // the scribbled fives.
  EXPECT_EQ(board, Board(5));
  EXPECT_EQ(ClsData::GamePlayCurr, GamePlayInfoS(0, 0, 0, 4, 4, 4, 4, 6));
  // Loading must not write anything, neither a save file nor a log.
  EXPECT_TRUE(std::filesystem::is_empty(save_dir));
  EXPECT_TRUE(console.empty());
}

// An empty file counts as no data rather than as damage: nothing is logged, and the file is not
// renamed.
TEST_F(SaveFilesTest, AnEmptyFileGivesTheDefaultsSilentlyAndStaysInPlace) {
  for (const Reader& r : kReaders) WriteFile(r.file, {});
  Scribble();
  LoadAll();

  ExpectPlayDefaults();
  EXPECT_EQ(ClsData::SoundSetting, kSoundDefaults);
  EXPECT_EQ(ClsData::GamePlayTotal, kTotalsDefaults);
  ExpectRankDefaults();
  EXPECT_EQ(init_calls, 1);
  EXPECT_EQ(board, Board(5));
  ExpectCurrDefaults();
  for (const Reader& r : kReaders) {
    EXPECT_TRUE(Exists(r.file)) << r.name;
    EXPECT_TRUE(ReadFile(r.file).empty()) << r.name;
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SaveFilesTest, AnUnreadableFileIsKeptAsideGivesTheDefaultsAndOneLogLineWithItsPrefix) {
  const Bytes sound = save_codec::EncodeSoundSetting(kSoundDefaults);
  const Bytes totals = save_codec::EncodeGamePlayInfo(kTotalsDefaults);
  // The header takes 17 bytes, the library record 11 and the start of the class record 5. One
  // length byte follows, so byte 40 falls after the sixth letter of the type name.
  const Bytes truncated(sound.begin(), sound.begin() + 40);
  // Seven bits per byte, lowest first, make this length 0x7FFFFFF0, with no text behind it.
  const Bytes huge_string = Stream().Start().U8({0x05}).I32(1).U8({0xF0, 0xFF, 0xFF, 0xFF, 0x07});
  const Bytes unknown_record = Stream().Start().U8({0x11, 0x22});
  Stream four_slots;
  four_slots.Start().Array(1, 4, "ClsData+ADInfoStru");
  four_slots
      .Class(-3, "ClsData+ADInfoStru",
             {{"Kind_", 8}, {"timeStd_", 11}, {"timeRest_", 11}, {"SDate", 0}})
      .I32(0)
      .F32(900)
      .F32(0)
      .U8({0x0A});
  // Adds slots 1 to 3 with ids -4 to -6. The rows are well formed, so the count of four instead of
  // five is the only thing to object to.
  for (int k = 1; k < 4; ++k)
    four_slots.U8({0x01}).I32(-3 - k).I32(-3).I32(k).F32(900).F32(0).U8({0x0A});
  four_slots.End();
  // Some rows hold a valid stream of the wrong type or length, others a broken one. The last four
  // decode properly but contain figures out of range, which shows that the readers check values as
  // well as format.
  const struct {
    const char* what;
    const char* reader;
    Bytes bytes;
  } cases[] = {
      {"sound settings in the settings file", "settings", sound},
      {"settings cut short", "settings", truncated},
      {"sound with a missing member", "sound",
       Stream()
           .Start()
           .Class(1, "ClsData+SoundSettingStru", {{"SoundEffect", 1}, {"BgmEffect", 1}})
           .U8({1, 1})
           .End()},
      {"a huge string length", "sound", huge_string},
      {"totals of another type", "totals", sound},
      {"a ranking with no rows", "ranking",
       Stream().Start().Array(1, 0, "ClsData+GameRankInfo").End()},
      {"a ranking of totals", "ranking", totals},
      {"reward timers with 4 slots", "adinfo", four_slots},
      {"reward timers of an unknown record", "adinfo", unknown_record},
      {"a board of 35 cells", "board",
       Stream().Start().Array(1, 35, "ClsPlay+BaseCellData").U8({0x0D, 35}).End()},
      {"a board with a huge array length", "board",
       Stream().Start().Array(1, 0x7FFFFFFF, "ClsPlay+BaseCellData").End()},
      {"a current game of sound settings", "current", sound},
      // Figures past what any game reaches are no game's file either.
      {"totals of 1.7e308 gems", "totals",
       save_codec::EncodeGamePlayInfo(GamePlayInfoS(0, 1.7e308, 0, 4, 4, 4, 4, 0))},
      {"totals with a negative item count", "totals",
       save_codec::EncodeGamePlayInfo(GamePlayInfoS(0, 100, 0, 4, -1, 4, 4, 0))},
      {"a ranking row scoring 1e308", "ranking",
       save_codec::EncodeRanking(std::vector<GameRankInfo>{GameRankInfo(0, 1e308, 5, false, {})})},
      {"a current game scoring NaN", "current",
       save_codec::EncodeGamePlayInfo(GamePlayInfoS(std::nan(""), 0, 0, 4, 4, 4, 4, 6))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader named in a case must exist in kReaders, as the result of the search is used
    // directly.
    const Reader& r = *std::find_if(std::begin(kReaders), std::end(kReaders), [&](const Reader& x) {
      return x.name == std::string(c.reader);
    });
    // Removes the previous case's log, so that exactly one line can be demanded below.
    std::filesystem::remove(Path("ErrorLog.log"));
    Scribble();
    init_calls = 0;
    WriteFile(r.file, c.bytes);

    const std::string name = r.name;
    if (name == "settings") {
      sf::FilePlaySettingLoad();
      ExpectPlayDefaults();
    } else if (name == "sound") {
      sf::FileSoundSettingLoad();
      EXPECT_EQ(ClsData::SoundSetting, kSoundDefaults);
    } else if (name == "totals") {
      sf::FileGamePlayTotalLoad();
      EXPECT_EQ(ClsData::GamePlayTotal, kTotalsDefaults);
    } else if (name == "ranking") {
      sf::FileRankLoad();
      ExpectRankDefaults();
    } else if (name == "adinfo") {
      LoadADInfo();
      EXPECT_EQ(init_calls, 1);
    } else if (name == "board") {
      sf::FileBaseCellDataLoad(board);
      // An unreadable board behaves like a missing one: the scribbled squares stay.
      EXPECT_EQ(board, Board(5));
    } else {
      sf::FileGamePlayCurrLoad();
      ExpectCurrDefaults();
    }
    const std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with(r.prefix)) << log[0];
    EXPECT_GT(log[0].size(), std::string_view(r.prefix).size()) << "the reason follows the prefix";
    // Kept aside whole, so that the next save cannot overwrite it.
    const std::vector<std::string> kept = sf::KeptUnreadableFiles(Path(r.file));
    ASSERT_EQ(kept.size(), 1u);
    // The suffix is the fixture's time as year to second without separators, 20260304050607.
    EXPECT_EQ(kept[0], Path(r.file) + ".unreadable-20260304050607");
    EXPECT_TRUE(log[0].ends_with("; kept as " + std::string(r.file) + ".unreadable-20260304050607"))
        << log[0];
    // The file was moved rather than copied, so the original name is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(Path(r.file)));
    EXPECT_EQ(platform::ReadAllBytes(kept[0]), c.bytes);
    // Several cases use the same reader and the same second. A copy left behind would give the
    // next one a longer name and a count of two.
    std::filesystem::remove(kept[0]);
  }
}

TEST_F(SaveFilesTest, EverySavedRecordLoadsBack) {
  const PlaySettingStru play(false, false, true, false, true, 1, 2);
  const SoundSettingStru sound(false, true, 0, 100, 3);
  const GamePlayInfoS totals(4321, 250, 14, 9, 8, 7, 6, 0);
  const GamePlayInfoS current(77, 0, 9, 1, 2, 3, 4, 5);
  std::array<GameRankInfo, 10> ranking;
  // Scores fall from 1000 to 910, so the swapping done on load leaves the rows in place. They also
  // stay below the total score of 4321, which the ranking load would otherwise raise.
  for (int i = 0; i < 10; ++i) ranking[i] = GameRankInfo(i, 1000 - i * 10, i + 3, i == 2, now);
  ClsData::PlaySetting = play;
  ClsData::SoundSetting = sound;
  ClsData::GamePlayTotal = totals;
  ClsData::GamePlayCurr = current;
  ClsData::GameRankCurr = ranking;
  sf::FilePlaySettingSave();
  sf::FileSoundSettingSave();
  ClsGameCom::FileGamePlayTotalSave();
  ClsGameCom::FileRankSave();
  sf::FileBaseCellDataSave(Board(3));
  sf::FileGamePlayCurrSave();

  cls_data_fields::ResetToClassDefaults();
  // Set again after the reset, because the readers find their files through this field.
  ClsData::G_RootPAthpersistentDataPath = save_dir;
  sf::FilePlaySettingLoad();
  sf::FileSoundSettingLoad();
  sf::FileGamePlayTotalLoad();
  sf::FileRankLoad();
  sf::FileBaseCellDataLoad(board);
  sf::FileGamePlayCurrLoad();

  EXPECT_EQ(ClsData::PlaySetting, play);
  EXPECT_EQ(ClsData::SoundSetting, sound);
  EXPECT_EQ(ClsData::GamePlayTotal, totals);
  EXPECT_EQ(ClsData::GamePlayCurr, current);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ClsData::GameRankCurr[i].Score, ranking[i].Score);
    EXPECT_EQ(ClsData::GameRankCurr[i].WDate, now);
    EXPECT_EQ(ClsData::GameRankCurr[i].CurrPlay, i == 2);
  }
  EXPECT_EQ(board, Board(3));
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SaveFilesTest, TwoUnreadableCopiesInOneSecondAreBothKeptAndTheFirstIsToldOnce) {
  const Bytes cut = save_codec::EncodeGamePlayInfo(GamePlayInfoS(5000, 4321, 9, 1, 1, 1, 1, 0));
  // One copy lacks its last byte and the other its last two. Both are unreadable, and their
  // different content tells them apart afterwards.
  const Bytes first(cut.begin(), cut.end() - 1);
  const Bytes second(cut.begin(), cut.end() - 2);
  WriteFile(sf::kGamePlayTotalFile, first);
  sf::FileGamePlayTotalLoad();
  WriteFile(sf::kGamePlayTotalFile, second);
  sf::FileGamePlayTotalLoad();
  const std::vector<std::string> kept = sf::KeptUnreadableFiles(Path(sf::kGamePlayTotalFile));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(platform::ReadAllBytes(kept[0]), first);
  // The second copy gets "-2" because the name with this second is already taken. Neither
  // overwrites the other.
  EXPECT_EQ(kept[1], kept[0] + "-2");
  EXPECT_EQ(platform::ReadAllBytes(kept[1]), second);

  std::vector<std::string> told;
  // The handler is set after two files have been put aside and is told at once, but only about the
  // first. The third load below adds nothing to the list.
  sf::SetUnreadableFileHandler([&](const std::string& name) { told.push_back(name); });
  WriteFile(sf::kGamePlayTotalFile, first);
  sf::FileGamePlayTotalLoad();
  // Cleared before the test ends, since the handler refers to the local list.
  sf::SetUnreadableFileHandler({});
  EXPECT_EQ(told, std::vector<std::string>{std::string(sf::kGamePlayTotalFile) +
                                           ".unreadable-20260304050607"})
      << "the first of the run, handed over when the handler comes";
}

TEST_F(SaveFilesTest, RankingLoadMakesOneSwappingPass) {
  std::vector<GameRankInfo> rows(3);
  // Score and MaxValue_ are equal in each row, so the checks can tell whether whole rows move
  // together.
  for (int i = 0; i < 3; ++i) rows[i] = GameRankInfo(0, i + 1, i + 1, false, now);
  WriteFile(sf::kRankFile, save_codec::EncodeRanking(rows));
  sf::FileRankLoad();
  // One pass over neighbours, not a full sort: 1, 2, 3 becomes 2, 1, 3 and then 2, 3, 1. The
  // lowest score sinks to the end while the highest gets only as far as row 1.
  EXPECT_EQ(ClsData::GameRankCurr[0].Score, 2);
  EXPECT_EQ(ClsData::GameRankCurr[0].MaxValue_, 2);
  EXPECT_EQ(ClsData::GameRankCurr[1].Score, 3);
  EXPECT_EQ(ClsData::GameRankCurr[2].Score, 1);
  EXPECT_EQ(ClsData::GameRankCurr[2].MaxValue_, 1);
  // A file with fewer than ten rows is accepted, and the remaining rows score 0.
  for (int i = 3; i < 10; ++i) EXPECT_EQ(ClsData::GameRankCurr[i].Score, 0) << "row " << i;
}

TEST_F(SaveFilesTest, RankingLoadRaisesTheBestScoreToRowZero) {
  std::vector<GameRankInfo> rows(10);
  rows[0].Score = 500;
  WriteFile(sf::kRankFile, save_codec::EncodeRanking(rows));
  ClsData::GamePlayTotal.Score_ = 100;
  sf::FileRankLoad();
  // The total takes the larger of the two scores: 500 replaces 100, while the 900 set below is
  // kept.
  EXPECT_EQ(ClsData::GamePlayTotal.Score_, 500);

  ClsData::GamePlayTotal.Score_ = 900;
  sf::FileRankLoad();
  EXPECT_EQ(ClsData::GamePlayTotal.Score_, 900);
}

TEST_F(SaveFilesTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
  // The prefix is the exact text a writer logs and need not match its function:
  // FileSoundSettingSave logs under FileGamePlayDataSave.
  const struct {
    std::string_view file;
    const char* prefix;
    std::function<void()> save;
  } writers[] = {
      {sf::kPlaySettingFile, "ClsPlayMenu::FilePlaySettingSave=", sf::FilePlaySettingSave},
      {sf::kSoundSettingFile, "ClsPlayMenu::FileGamePlayDataSave=", sf::FileSoundSettingSave},
      {sf::kGamePlayTotalFile, "ClsGameCom::FileGamePlayTotalSave=", sf::FileGamePlayTotalSave},
      {sf::kRankFile, "ClsPlay::FileSetGameScoreSave Error=", sf::FileRankSave},
      {sf::kADInfoFile, "ClsADMgr::FileADInfoSave=", sf::FileADInfoSave},
      {sf::kBaseCellDataFile,
       "ClsPlay::FileGamePlayDataSave=", [] { sf::FileBaseCellDataSave(Board(1)); }},
      {sf::kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoSave=", sf::FileGamePlayCurrSave},
  };
  const std::string root_save_dir = save_dir;
  for (const auto& w : writers) {
    SCOPED_TRACE(std::string(w.file));
    // The directory's depth depends on the length of the file name. The old file can still be
    // created there, yet the save fails. Each writer has a directory of its own, so its log starts
    // empty.
    save_dir = DirTooDeepForTempFiles(root_save_dir + "/" + std::string(w.file), w.file.size());
    ClsData::G_RootPAthpersistentDataPath = save_dir;
    const Bytes old = {1, 2, 3};
    WriteFile(w.file, old);
    w.save();
    // The three old bytes must survive, so a save may not open or shorten the existing file before
    // the new content is complete.
    EXPECT_EQ(ReadFile(w.file), old);
    const std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with(w.prefix)) << log[0];
  }
  save_dir = root_save_dir;
}

TEST_F(SaveFilesTest, NothingIsSavedWhileTheSaveDirectoryIsUnset) {
  ClsData::G_RootPAthpersistentDataPath = "";
  sf::FileGamePlayTotalSave();
  EXPECT_TRUE(std::filesystem::is_empty(save_dir));
  // The first line is the failed save, and the second is the logger saying that it has no file to
  // write to either.
  ASSERT_EQ(console.size(), 2u);
  EXPECT_TRUE(console[0].starts_with("ClsGameCom::FileGamePlayTotalSave=")) << console[0];
}

TEST_F(SaveFilesTest, RewardTimersSaveStampsSlotZeroOnly) {
  // Rest times are 0, 10, 20, 30 and 40, and no slot has a date, so a date found later was set by
  // the save.
  for (int k = 0; k < 5; ++k) ClsData::ADInfo[k] = ADInfoStru(k, 900, k * 10.0f, std::nullopt);
  sf::FileADInfoSave();
  // The stamp goes into the record in memory as well as into the file.
  EXPECT_EQ(ClsData::ADInfo[0].SDate, "20260304050607");
  const std::array<ADInfoStru, 5> saved = save_codec::DecodeADInfo(ReadFile(sf::kADInfoFile));
  EXPECT_EQ(saved[0].SDate, "20260304050607");
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(saved[k].SDate, std::nullopt);
    EXPECT_EQ(saved[k].timeRest_, k * 10.0f);
  }
}

TEST_F(SaveFilesTest, RewardTimersLoadRunsTheHooksOfTheOutcome) {
  sf::FileADInfoSave();
  ClsData::ADInfo = {};
  LoadADInfo();
  EXPECT_EQ(ClsData::ADInfo[0].SDate, "20260304050607");
  EXPECT_EQ(after_load_calls, 1);
  EXPECT_EQ(init_calls, 0);

  // The file itself is good, but the hook run after loading throws. That is handled like an
  // unreadable file: the set-up hook runs, the reason is logged and the file is put aside.
  sf::FileADInfoLoad([this] { ++init_calls; }, [] { throw std::runtime_error("bad slot"); });
  EXPECT_EQ(init_calls, 1);
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{"ClsADMgr::FileADInfoLoad=bad slot; kept as " +
                                     std::string(sf::kADInfoFile) + ".unreadable-20260304050607"});
}

TEST_F(SaveFilesTest, ABoardWithoutItsCurrentGameLoadsWithAFreshCurrentGame) {
  sf::FileBaseCellDataSave(Board(4));
  // The second item is owned once, so the fresh game may allow it only once. The score of 50 set
  // below must fall back to 0.
  ClsData::GamePlayTotal = GamePlayInfoS(0, 100, 0, 4, 1, 4, 4, 0);
  ClsData::GamePlayCurr.Score_ = 50;
  sf::FileBaseCellDataLoad(board);
  sf::FileGamePlayCurrLoad();
  EXPECT_EQ(board, Board(4));
  EXPECT_EQ(ClsData::GamePlayCurr, GamePlayInfoS(0, 0, 0, 4, 1, 4, 4, 6));
}

TEST_F(SaveFilesTest, AbsentBoardEntriesLoadAsEmptySquares) {
  save_codec::BoardEntries entries;
  for (int i = 0; i < 36; ++i) {
    // Only even squares are stored. The odd ones are absent entries.
    if (i % 2 == 0) entries[i] = BaseCellData(i, 8, i % 6, i / 6);
  }
  WriteFile(sf::kBaseCellDataFile, save_codec::EncodeBoard(entries));
  board = Board(5);
  sf::FileBaseCellDataLoad(board);
  EXPECT_EQ(board[0], BaseCellData(0, 8, 0, 0));
  // Square 7 becomes value 0 at column 1, row 1. It held a 5 before, so the reader has to
  // overwrite absent squares rather than skip them.
  EXPECT_EQ(board[7], BaseCellData(7, 0, 1, 1));
}

TEST_F(SaveFilesTest, DeletingTheGameInProgressRemovesBothFilesAndToleratesMissingOnes) {
  sf::FileBaseCellDataSave(Board(1));
  sf::FileGamePlayCurrSave();
  sf::FileGamePlayTotalSave();
  sf::DeleteGamePlayInfoFiles();
  EXPECT_FALSE(Exists(sf::kBaseCellDataFile));
  EXPECT_FALSE(Exists(sf::kGamePlayCurrFile));
  EXPECT_TRUE(Exists(sf::kGamePlayTotalFile));
  // The second call finds neither file and must not log that as a failure. The totals belong to no
  // single game and stay.
  sf::DeleteGamePlayInfoFiles();
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SaveFilesTest, ANewGameAllowsEachItemFourTimesButNoMoreThanOwned) {
  ClsData::GamePlayTotal = GamePlayInfoS(10, 10, 10, 9, 2, 0, 4, 3);
  ClsData::GamePlayCurr = GamePlayInfoS(1, 1, 1, 1, 1, 1, 1, 1);
  sf::InitGamePlayCurr();
  // With 9, 2, 0 and 4 owned, the limits are 4, 2, 0 and 4. The last number is 6 regardless of the
  // 3 in the totals.
  EXPECT_EQ(ClsData::GamePlayCurr, GamePlayInfoS(0, 0, 0, 4, 2, 0, 4, 6));
}

TEST_F(SaveFilesTest, TheSaveDirectoryIsTheDataDirectoryFollowedByData) {
  ClsData::G_RootPAthpersistentDataPath = "";
  // With the directory gone, SetSaveDirectory has to create it as well as store its path.
  std::filesystem::remove_all(save_dir);
  sf::SetSaveDirectory();
  EXPECT_EQ(ClsData::G_RootPAthpersistentDataPath, save_dir);
  EXPECT_TRUE(std::filesystem::is_directory(save_dir));
}

}  // namespace

namespace {

TEST_F(SaveFilesTest, AnOddFileInAReadersPlaceGivesTheDefaultsAndOneEscapedLogLine) {
  // Each plant function puts something unusual at the sound file's path, and says is the text
  // which the log line must contain. The line breaks in the type name must appear escaped, so that
  // one failure remains one entry.
  const struct {
    const char* what;
    std::function<void()> plant;
    const char* says;
  } cases[] = {
      {"a type name holding line breaks",
       [this] {
         WriteFile(sf::kSoundSettingFile,
                   Stream().Start().Class(1, "Evil\n2026-01-01 00:00:00::forged entry", {}).End());
       },
       "Evil\\n2026-01-01 00:00:00::forged entry"},
      {"a directory", [this] { std::filesystem::create_directory(Path(sf::kSoundSettingFile)); },
       "a directory stands where the file should be"},
      {"a file over the size cap",
       [this] { WriteFile(sf::kSoundSettingFile, Bytes(sf::kMaxFileLength + 1, 0)); }, "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all also clears the directory that one of the cases leaves at this path if the reader
    // did not move it.
    std::filesystem::remove_all(Path(sf::kSoundSettingFile));
    std::filesystem::remove(Path("ErrorLog.log"));
    c.plant();
    ClsData::SoundSetting = SoundSettingStru(false, false, 1, 1, 9);
    sf::FileSoundSettingLoad();
    EXPECT_EQ(ClsData::SoundSetting, kSoundDefaults);
    const std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("ClsLogo::FileSoundSettingLoad=")) << log[0];
    EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
  }
}

TEST_F(SaveFilesTest, TheFirstFailedSaveReachesTheFailureHandlerEvenOneSetLater) {
  // The reason is kept outside the fixture's own members, so the test first makes sure that none
  // is left from earlier.
  ASSERT_EQ(sf::FirstSaveFailure(), "");
  sf::FileGamePlayTotalSave();
  EXPECT_EQ(sf::FirstSaveFailure(), "");
  std::filesystem::remove_all(save_dir);
  // With a plain file at the directory's path, no file can be opened beneath it, and the system's
  // reason is "Not a directory".
  std::ofstream(save_dir) << "a file where the save directory should be";
  sf::FileGamePlayTotalSave();
  const std::string first = sf::FirstSaveFailure();
  EXPECT_NE(first.find("Not a directory"), std::string::npos) << first;

  std::vector<std::string> told;
  sf::SetSaveFailureHandler([&](const std::string& reason) { told.push_back(reason); });
  // Setting the handler delivers the earlier failure immediately, so one that happens before the
  // screens are ready still gets through.
  EXPECT_EQ(told, std::vector<std::string>{first});
  // This failure throws to its caller and also reaches the handler, which makes the second entry.
  // The text passed on is still the first reason.
  EXPECT_THROW(sf::SetSaveDirectory(), std::runtime_error);
  sf::SetSaveFailureHandler({});
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], first) << "the first reason is the one kept";
}

}  // namespace
