/*
 * Checks save_codec, which turns game records into binary streams and back, and the nrbf reader
 * beneath it. The first group compares encoder output with streams assembled by hand, and the next
 * sends records through encode and decode. A third group builds valid streams with other ids,
 * member orders and library names, which the decoder has to accept. The rest feeds cut, malformed
 * or damaged streams, for which nrbf::FormatError is the one accepted failure. The closing reader
 * tests look up records by id in very large graphs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nrbf/format.h"
#include "nrbf/reader.h"
#include "state/save_codec.h"
#include "support/hostile_streams.h"
#include "tests/state/state_test_support.h"

namespace {

using save_codec::Bytes;
using state_test::Stream;

// The top two bits of a stored date hold its kind and the lower 62 its ticks. Kind 2 marks local
// time, so this constant is or-ed onto a tick count.
constexpr std::uint64_t kLocal = std::uint64_t{2} << 62;

BoardSnapshot NumberedBoard() {
  BoardSnapshot cells;
  // The last two constructor arguments are column, then row. Cell 8 gets value 8 % 7 + 1 = 2,
  // column 2 and row 1. Values run from 1 to 7, so neighbouring cells differ and a shifted or
  // swapped cell shows up.
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, i % 7 + 1, i % 6, i / 6);
  return cells;
}

std::array<ADInfoStru, 5> GameTimers() {
  // Only slot 0 has a date, and slot 1 has a fractional rest time, so both the string and the null
  // form of SDate get encoded.
  return {ADInfoStru(0, 900, 0, "20260304050607"), ADInfoStru(1, 900, 120.5f, std::nullopt),
          ADInfoStru(2, 900, 0, std::nullopt), ADInfoStru(3, 900, 899, std::nullopt),
          ADInfoStru(4, 900, 0, std::nullopt)};
}

// --- the three stream shapes, byte for byte -----------------------------------------

TEST(SaveCodecTest, DefaultSoundSettingsMatchTheWorkedExample) {
  // Written out byte by byte, mostly without the Class helper, so that a mistake shared by helper
  // and encoder cannot hide. The bytes 0x00 0x00 0x48 0x42 are the little-endian float 50, once
  // for each volume, and the last value is the int 2.
  const Bytes expected = Stream()
                             .U8({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0})
                             .U8({0x0C, 2, 0, 0, 0})
                             .Str("Kovra")
                             .U8({0x05, 1, 0, 0, 0})
                             .Str("ClsData+SoundSettingStru")
                             .U8({5, 0, 0, 0})
                             .Str("SoundEffect")
                             .Str("BgmEffect")
                             .Str("SoundVolume")
                             .Str("BgmVolume")
                             .Str("GameSpeed")
                             .U8({0, 0, 0, 0, 0, 1, 1, 0x0B, 0x0B, 0x08, 2, 0, 0, 0})
                             .U8({1, 1, 0x00, 0x00, 0x48, 0x42, 0x00, 0x00, 0x48, 0x42, 2, 0, 0, 0})
                             .U8({0x0B});
  EXPECT_EQ(save_codec::EncodeSoundSetting(SoundSettingStru(true, true, 50, 50, 2)), expected);
}

TEST(SaveCodecTest, RewardTimersNumberRowsNegativeAndTheirDateStringPositive) {
  Stream s;
  s.Start().Array(1, 5, "ClsData+ADInfoStru");
  // Row 0 carries the member names and types. Its code 0 marks a string member, 8 an int and 11 a
  // float. The string is an object too and takes id 4.
  s.Class(-3, "ClsData+ADInfoStru",
          {{"Kind_", 8}, {"timeStd_", 11}, {"timeRest_", 11}, {"SDate", 0}})
      .I32(0)
      .F32(900)
      .F32(0)
      .U8({0x06})
      .I32(4)
      .Str("20260304050607");
  const float rests[] = {120.5f, 0, 899, 0};
  for (int k = 1; k <= 4; ++k) {
    // Rows 1 to 4 take ids -5 to -8, since the string has used up number 4. Each is a short 0x01
    // record that points back to row -3 for its member list, and 0x0A stands for the null date.
    s.U8({0x01}).I32(-4 - k).I32(-3).I32(k).F32(900).F32(rests[k - 1]).U8({0x0A});
  }
  s.End();
  EXPECT_EQ(save_codec::EncodeADInfo(GameTimers()), s.bytes());
}

TEST(SaveCodecTest, BoardRefersToItsCellsWhichFollowTheArray) {
  const BoardSnapshot cells = NumberedBoard();
  Stream s;
  s.Start().Array(1, 36, "ClsPlay+BaseCellData");
  // The array holds only 0x09 references, to ids 3 to 38. The cells come after it in the same
  // order.
  for (int i = 0; i < 36; ++i) s.U8({0x09}).I32(3 + i);
  s.Class(3, "ClsPlay+BaseCellData", {{"BaseCellidx_", 8}, {"Value_", 8}, {"row_", 8}, {"col_", 8}})
      .I32(0)
      .I32(1)
      .I32(0)
      .I32(0);
  // Cell 0 brought the member list under id 3, so the others name 3 and give just their values.
  // The members go out as row, then column, the reverse of the constructor's arguments.
  for (int i = 1; i < 36; ++i) {
    s.U8({0x01}).I32(3 + i).I32(3).I32(i).I32(cells[i].Value_).I32(i / 6).I32(i % 6);
  }
  s.End();
  EXPECT_EQ(save_codec::EncodeBoard(cells), s.bytes());
}

// Only the beginning and the end of the stream are compared: the first row with its member list,
// and the last row with the closing byte. Row 9 has id -3 - 9 = -12.
TEST(SaveCodecTest, RankingRowsCarryIdsMinus3ToMinus12AndLocalDates) {
  std::array<GameRankInfo, 10> rows;
  rows[0] = GameRankInfo(0, 120, 7, true, {2026, 3, 4, 5, 6, 7, 250});
  const Bytes bytes = save_codec::EncodeRanking(rows);
  Stream head;
  head.Start()
      .Array(1, 10, "ClsData+GameRankInfo")
      .RankRow(-3, 120, 7, true,
               static_cast<std::uint64_t>(platform::ToTicks(rows[0].WDate)) | kLocal);
  // std::equal below takes its length from the expected bytes, so the encoded stream has to be at
  // least that long.
  ASSERT_GT(bytes.size(), head.bytes().size());
  EXPECT_TRUE(std::equal(head.bytes().begin(), head.bytes().end(), bytes.begin()));
  Stream row9;
  // A row that was never filled has a date of zero ticks, so its stored word is the local kind
  // alone.
  row9.U8({0x01}).I32(-12).I32(-3).F64(0).F64(0).I32(0).U8({0}).U64(kLocal).End();
  // Both ranges run backwards, which lines up the ends of the two streams.
  EXPECT_TRUE(std::equal(row9.bytes().rbegin(), row9.bytes().rend(), bytes.rbegin()));
}

// --- round trips ----------------------------------------------------------------------

TEST(SaveCodecTest, EveryRecordComesBackAsItWasWritten) {
  const PlaySettingStru play(false, true, false, true, false, 1, 3);
  EXPECT_EQ(save_codec::DecodePlaySetting(save_codec::EncodePlaySetting(play)), play);

  const SoundSettingStru sound(false, true, 0, 100, 2);
  EXPECT_EQ(save_codec::DecodeSoundSetting(save_codec::EncodeSoundSetting(sound)), sound);

  // The values sit at the limits of int. The lowest is spelled -2147483647 - 1 because 2147483648
  // does not fit an int before the minus is applied. The .5 shows that the score travels as a
  // floating-point number.
  const GamePlayInfoS totals(1234567.5, -3, 2147483647, -2147483647 - 1, 1, 2, 99, 6);
  EXPECT_EQ(save_codec::DecodeGamePlayInfo(save_codec::EncodeGamePlayInfo(totals)), totals);

  EXPECT_EQ(save_codec::DecodeADInfo(save_codec::EncodeADInfo(GameTimers())), GameTimers());

  const BoardSnapshot cells = NumberedBoard();
  const save_codec::BoardEntries back = save_codec::DecodeBoard(save_codec::EncodeBoard(cells));
  for (int i = 0; i < 36; ++i) EXPECT_EQ(back[i], cells[i]) << "cell " << i;

  std::vector<GameRankInfo> rows(10);
  rows[0] = GameRankInfo(2, 5000, 12, false, {2026, 12, 31, 23, 59, 58, 999});
  // The first moment of year 1 is tick zero, the lowest date there is. The row above uses 999
  // milliseconds to show that they survive as well.
  rows[1] = GameRankInfo(0, 10, 3, true, {1, 1, 1, 0, 0, 0, 0});
  const std::vector<GameRankInfo> ranking =
      save_codec::DecodeRanking(save_codec::EncodeRanking(rows));
  ASSERT_EQ(ranking.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ranking[i].Score, rows[i].Score);
    EXPECT_EQ(ranking[i].WDate, rows[i].WDate);
    EXPECT_EQ(ranking[i].MaxValue_, rows[i].MaxValue_);
    EXPECT_EQ(ranking[i].CurrPlay, rows[i].CurrPlay);
    EXPECT_EQ(ranking[i].RescueCnt, rows[i].RescueCnt);
  }
}

TEST(SaveCodecTest, ABoardWithAbsentEntriesKeepsThemAbsent) {
  save_codec::BoardEntries entries;
  for (int i = 0; i < 36; ++i) {
    // Leaves out entry 0, entries 5 to 9 and entry 35: a single gap at each end and a run in the
    // middle.
    if (i != 0 && (i < 5 || i > 9) && i != 35) entries[i] = BaseCellData(i, 2, i % 6, i / 6);
  }
  const Bytes bytes = save_codec::EncodeBoard(entries);
  // Entry 0 is 0x0A, entries 5 to 9 one 0x0D run, entry 35 again 0x0A.
  const std::size_t at = Stream().Start().Array(1, 36, "ClsPlay+BaseCellData").bytes().size();
  EXPECT_EQ(bytes[at], 0x0A);
  // Offsets count one byte for a single absent entry, two for a run and five for a reference.
  // Entry 0 takes 1 byte and entries 1 to 4 take 20, so the run starts at 21. Entries 10 to 34 add
  // 25 more references, 29 in total, which puts entry 35 at 3 + 145.
  EXPECT_EQ(bytes[at + 1 + 5 * 4], 0x0D);
  EXPECT_EQ(bytes[at + 2 + 5 * 4], 5);
  EXPECT_EQ(bytes[at + 3 + 5 * 29], 0x0A);
  EXPECT_EQ(save_codec::DecodeBoard(bytes), entries);
}

// --- streams of other writers -----------------------------------------------------

constexpr std::string_view kLongLibrary =
    "Game.Assembly, Version=1.4.0.0, Culture=neutral, PublicKeyToken=null";

TEST(SaveCodecTest, MembersAreTakenByNameWhateverTheirOrderIdsAndLibrary) {
  // The values follow the order declared in the stream: JoyPos 4, LangSelect 1, then the five
  // flags. A decoder that relied on position would put 4 into the language. The root id is 7 here,
  // named by the header and used by the record.
  Stream s;
  s.Start(7, kLongLibrary)
      .Class(7, "ClsData+PlaySettingStru",
             {{"JoyPos", 8},
              {"LangSelect", 8},
              {"IsUseTurningFource", 1},
              {"IsTutorialMode", 1},
              {"IsGameCompleted", 1},
              {"TestMode", 1},
              {"FirstGame", 1}})
      .I32(4)
      .I32(1)
      .U8({1, 0, 1, 0, 1})
      .End();
  EXPECT_EQ(save_codec::DecodePlaySetting(s.bytes()),
            PlaySettingStru(true, false, true, false, true, 1, 4));
}

TEST(SaveCodecTest, AStringWrittenOnceAndReferencedAgainServesBothMembers) {
  Stream s;
  s.Start(1, kLongLibrary).Array(1, 5, "ClsData+ADInfoStru");
  s.Class(-3, "ClsData+ADInfoStru",
          {{"Kind_", 8}, {"timeStd_", 11}, {"timeRest_", 11}, {"SDate", 0}})
      .I32(0)
      .F32(900)
      .F32(0)
      .U8({0x06})
      .I32(4)
      .Str("20260101000000");
  // The 0x09 in place of a string points back to id 4, so slot 1 shares slot 0's date.
  s.U8({0x01}).I32(-5).I32(-3).I32(1).F32(900).F32(0).U8({0x09}).I32(4);
  s.U8({0x01}).I32(-6).I32(-3).I32(2).F32(900).F32(0).U8({0x0A});
  // Id 9 is not defined until after the last slot, so a reference can only be resolved once the
  // whole stream has been read.
  s.U8({0x01}).I32(-7).I32(-3).I32(3).F32(900).F32(0).U8({0x09}).I32(9);  // a string that follows
  s.U8({0x01}).I32(-8).I32(-3).I32(4).F32(900).F32(0).U8({0x0A});
  s.U8({0x06}).I32(9).Str("later").End();
  const std::array<ADInfoStru, 5> slots = save_codec::DecodeADInfo(s.bytes());
  EXPECT_EQ(slots[0].SDate, "20260101000000");
  EXPECT_EQ(slots[1].SDate, "20260101000000");
  EXPECT_EQ(slots[2].SDate, std::nullopt);
  EXPECT_EQ(slots[3].SDate, "later");
  EXPECT_EQ(slots[4].Kind_, 4);
}

TEST(SaveCodecTest, ABoardWithAbsentEntriesShiftedIdsAndRecordsInAnyOrderLoads) {
  // Entries 0 and 1 to 3 absent, every other entry i refers to id 100 - i; the
  // records follow in reverse, with a library record in between.
  Stream s;
  s.Start(-1, kLongLibrary).Array(-1, 36, "ClsPlay+BaseCellData");
  // One single absent entry followed by a run of three covers entries 0 to 3, and 32 references
  // fill the rest.
  s.U8({0x0A}).U8({0x0D, 3});
  for (int i = 4; i < 36; ++i) s.U8({0x09}).I32(100 - i);
  s.U8({0x0C}).I32(5).Str("Other.Library");
  // Entry 35 has id 65 and comes first among the records, so it carries the member list for the
  // others. Its members are declared as column, row, value and index.
  s.Class(100 - 35, "ClsPlay+BaseCellData",
          {{"col_", 8}, {"row_", 8}, {"Value_", 8}, {"BaseCellidx_", 8}})
      .I32(35 % 6)
      .I32(35 / 6)
      .I32(9)
      .I32(35);
  for (int i = 34; i >= 4; --i)
    s.U8({0x01}).I32(100 - i).I32(100 - 35).I32(i % 6).I32(i / 6).I32(i).I32(i);
  s.End();
  const save_codec::BoardEntries entries = save_codec::DecodeBoard(s.bytes());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(entries[i].has_value()) << i;
  EXPECT_EQ(entries[4], BaseCellData(4, 4, 4, 0));
  // Entry 20 was written as id 80 with column 20 % 6 = 2, row 20 / 6 = 3 and value 20.
  EXPECT_EQ(entries[20], BaseCellData(20, 20, 2, 3));
  EXPECT_EQ(entries[35], BaseCellData(35, 9, 5, 5));
}

TEST(SaveCodecTest, ForeignDatesReadAsLocalAndKeepTheirWordThroughASave) {
  const platform::DateTime date{2025, 7, 1, 12, 30, 15, 123};
  // A millisecond has 10000 ticks, so the extra 4567 are less than one. DateTime cannot show them,
  // and the decoded date still equals the plain one.
  const std::uint64_t ticks = static_cast<std::uint64_t>(platform::ToTicks(date)) + 4567;
  const std::uint64_t kind3 = ticks | (std::uint64_t{3} << 62);
  Stream s;
  s.Start(1, kLongLibrary)
      .Array(1, 1, "ClsData+GameRankInfo")
      .RankRow(-3, 50, 5, false, kind3)
      .End();
  std::vector<GameRankInfo> rows = save_codec::DecodeRanking(s.bytes());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].WDate, date);
  // The stored word has to come back whole, with the odd ticks and kind 3, although WDate holds
  // neither. Saving a foreign file again therefore leaves its dates unchanged.
  EXPECT_EQ(save_codec::DateWord(rows[0]), kind3);

  // Once WDate no longer matches the word that was read, that word is dropped. The new one has the
  // local kind and no leftover ticks.
  rows[0].WDate.minute = 31;  // a new date is written as local time
  EXPECT_EQ(save_codec::DateWord(rows[0]),
            static_cast<std::uint64_t>(platform::ToTicks(rows[0].WDate)) | kLocal);
}

// --- streams that are not save files ----------------------------------------------

// Decodes `bytes` as the given kind of file.
void DecodeAs(std::string_view kind, const Bytes& bytes) {
  // The results are thrown away, as callers only care whether decoding throws. A kind that is not
  // listed here decodes nothing, so a misspelled one would make an expected throw fail to appear.
  if (kind == "sound") save_codec::DecodeSoundSetting(bytes);
  if (kind == "settings") save_codec::DecodePlaySetting(bytes);
  if (kind == "ranking") save_codec::DecodeRanking(bytes);
  if (kind == "adinfo") save_codec::DecodeADInfo(bytes);
  if (kind == "board") save_codec::DecodeBoard(bytes);
}

TEST(SaveCodecTest, AStreamCutAnywhereIsUnreadable) {
  std::array<GameRankInfo, 10> rows;
  const std::pair<const char*, Bytes> files[] = {
      {"sound", save_codec::EncodeSoundSetting(SoundSettingStru(true, true, 50, 50, 2))},
      {"ranking", save_codec::EncodeRanking(rows)},
      {"adinfo", save_codec::EncodeADInfo(GameTimers())},
      {"board", save_codec::EncodeBoard(NumberedBoard())},
  };
  for (const auto& [kind, whole] : files) {
    // Starts with the empty stream and stops one byte short of the whole, so each proper prefix is
    // tried.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      const Bytes cut(whole.begin(), whole.begin() + n);
      EXPECT_THROW(DecodeAs(kind, cut), nrbf::FormatError) << kind << " cut to " << n << " bytes";
    }
    Bytes longer = whole;
    // The closing byte must also be the last one. Anything after it makes the stream unreadable.
    longer.push_back(0);
    EXPECT_THROW(DecodeAs(kind, longer), nrbf::FormatError) << kind << " with a trailing byte";
  }
}

TEST(SaveCodecTest, MalformedStreamsAreUnreadable) {
  // Builds the stream up to the member list. Each case adds its own values, which keeps the odd
  // member as the only difference from a good sound record.
  const auto sound = [](std::initializer_list<std::pair<std::string_view, int>> members) {
    Stream s;
    s.Start().Class(1, "ClsData+SoundSettingStru", members);
    return s;
  };
  // Each row breaks one rule. The length FF FF FF FF 07 holds seven bits per byte, lowest first,
  // and comes to 0x7FFFFFFF, while the next case goes on for a sixth byte. The huge counts are
  // backed by almost no data and must end in FormatError, not in a failed allocation.
  const struct {
    const char* what;
    const char* kind;
    Bytes bytes;
  } cases[] = {
      {"another root type", "settings",
       save_codec::EncodeSoundSetting(SoundSettingStru(true, true, 50, 50, 2))},
      {"an array where a record belongs", "sound", save_codec::EncodeADInfo(GameTimers())},
      {"a missing member", "sound",
       sound({{"SoundEffect", 1}, {"BgmEffect", 1}, {"SoundVolume", 11}, {"BgmVolume", 11}})
           .U8({1, 1})
           .F32(50)
           .F32(50)
           .End()},
      {"a member of another type", "sound",
       sound({{"SoundEffect", 1},
              {"BgmEffect", 1},
              {"SoundVolume", 11},
              {"BgmVolume", 11},
              {"GameSpeed", 11}})
           .U8({1, 1})
           .F32(50)
           .F32(50)
           .F32(2)
           .End()},
      {"a string where a primitive belongs", "sound",
       sound({{"SoundEffect", 1},
              {"BgmEffect", 1},
              {"SoundVolume", 11},
              {"BgmVolume", 11},
              {"GameSpeed", 0}})
           .U8({1, 1})
           .F32(50)
           .F32(50)
           .U8({0x0A})
           .End()},
      {"a ranking with no rows", "ranking",
       Stream().Start().Array(1, 0, "ClsData+GameRankInfo").End()},
      {"reward timers with 4 slots", "adinfo",
       Stream().Start().Array(1, 4, "ClsData+ADInfoStru").U8({0x0D, 4}).End()},
      {"a board of 35 cells", "board",
       Stream().Start().Array(1, 35, "ClsPlay+BaseCellData").U8({0x0D, 35}).End()},
      {"a reward slot left absent", "adinfo",
       Stream().Start().Array(1, 5, "ClsData+ADInfoStru").U8({0x0D, 5}).End()},
      {"a huge string length", "sound",
       Stream().Start().U8({0x05}).I32(1).U8({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End()},
      {"a string length of six bytes", "sound",
       Stream().Start().U8({0x05}).I32(1).U8({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).End()},
      {"a huge member count", "sound",
       Stream().Start().U8({0x05}).I32(1).Str("ClsData+SoundSettingStru").I32(0x7FFFFFFF).End()},
      {"a negative member count", "sound",
       Stream().Start().U8({0x05}).I32(1).Str("ClsData+SoundSettingStru").I32(-1).End()},
      {"a huge array length", "ranking",
       Stream().Start().Array(1, 0x7FFFFFFF, "ClsData+GameRankInfo").U8({0x0D, 255}).End()},
      {"absent entries past the array's end", "board",
       Stream().Start().Array(1, 36, "ClsPlay+BaseCellData").U8({0x0D, 200}).End()},
      {"an unknown record type", "board",
       Stream().Start().Array(1, 36, "ClsPlay+BaseCellData").U8({0x0E}).I32(36).End()},
      {"an unknown record type at the top", "sound", Stream().Start().U8({0x04}).End()},
      {"no header", "sound", Stream().U8({0x0C}).I32(2).Str("Kovra").End()},
      {"a reference to nothing", "board",
       [] {
         Stream s;
         s.Start().Array(1, 36, "ClsPlay+BaseCellData");
         // No record in the stream has id 500. Resolving the first reference is enough to reject
         // the board.
         for (int i = 0; i < 36; ++i) s.U8({0x09}).I32(500);
         return s.End().bytes();
       }()},
      {"an id used twice", "ranking",
       Stream()
           .Start()
           .Array(1, 2, "ClsData+GameRankInfo")
           .RankRow(-3, 0, 0, false, 0)
           .U8({0x01})
           .I32(-3)
           .I32(-3)
           .F64(0)
           .F64(0)
           .I32(0)
           .U8({0})
           .U64(0)
           .End()},
      {"a 0x01 record before its metadata", "ranking",
       Stream().Start().Array(1, 1, "ClsData+GameRankInfo").U8({0x01}).I32(-3).I32(-9).End()},
      {"a date past the year 9999", "ranking",
       Stream()
           .Start()
           .Array(1, 1, "ClsData+GameRankInfo")
           .RankRow(-3, 0, 0, false, nrbf::kTicksMask)
           .End()},
      {"no root record", "sound", Stream().Start(5).Class(1, "ClsData+SoundSettingStru", {}).End()},
  };
  for (const auto& c : cases) {
    // Only FormatError counts. A bad_alloc or out_of_range from the same bytes would fail the
    // case.
    EXPECT_THROW(DecodeAs(c.kind, c.bytes), nrbf::FormatError) << c.what;
  }
}

TEST(SaveCodecTest, DamagedBytesNeverCrashTheReader) {
  std::array<GameRankInfo, 10> rows;
  const Bytes files[] = {
      save_codec::EncodeSoundSetting(SoundSettingStru(true, true, 50, 50, 2)),
      save_codec::EncodeRanking(rows),
      save_codec::EncodeADInfo(GameTimers()),
      save_codec::EncodeBoard(NumberedBoard()),
  };
  for (const Bytes& whole : files) {
    for (std::size_t at = 0; at < whole.size(); ++at) {
      // The set mixes record type bytes with 0x7F, 0x80 and 0xFF, which turn small lengths and
      // counts into large or negative ones.
      for (std::uint8_t b : {0x00, 0x01, 0x09, 0x0D, 0x7F, 0x80, 0xFF}) {
        // Starts again from the intact bytes, so just one position differs at a time.
        Bytes damaged = whole;
        damaged[at] = b;
        // Each damaged stream is also decoded as the other kinds, which takes it through the type
        // and shape checks.
        for (const char* kind : {"sound", "ranking", "adinfo", "board"}) {
          try {
            // Decoding may succeed, since some changes only alter a value. Any other exception
            // leaves the loop and fails the test.
            DecodeAs(kind, damaged);
          } catch (const nrbf::FormatError&) {
          }
        }
      }
    }
  }
}

TEST(SaveCodecTest, TheRootTypeNameIsTheRecordOrTheArrayElement) {
  EXPECT_EQ(save_codec::RootTypeName(save_codec::EncodeGamePlayInfo({})), "ClsData+GamePlayInfoS");
  // The board's root is an array, which reports the type of its elements, while the totals above
  // are a single record.
  EXPECT_EQ(save_codec::RootTypeName(save_codec::EncodeBoard(NumberedBoard())),
            "ClsPlay+BaseCellData");
}

}  // namespace

namespace {

TEST(NrbfReaderTest, RecordsNamingTheLastOfManyClassesResolveToIt) {
  // Builds 34000 classes and 56000 records that name the last of them. If each lookup walked the
  // class list, this would take about 34000 * 56000 steps.
  const hostile::Bytes bytes = hostile::ManyClassesNamedLast(34000, 56000);
  const nrbf::Graph graph(bytes);
  const nrbf::Target root = graph.Find(1);
  ASSERT_EQ(root.kind, nrbf::Target::Kind::kObject);
  EXPECT_EQ(graph.class_info(graph.object(root.index).class_index).id, 34001);
  // The highest id present is 90000, and 90001 must be reported as absent rather than matched to a
  // neighbour.
  EXPECT_EQ(graph.Find(34002 + 55998).kind, nrbf::Target::Kind::kObject);
  EXPECT_EQ(graph.Find(34002 + 55999).kind, nrbf::Target::Kind::kNone);
  // Not one of the save records: the codec refuses it by its type.
  EXPECT_THROW(save_codec::DecodeSoundSetting(bytes), nrbf::FormatError);
}

// Ids that would all share one bucket of a hash table of the reader's size.
TEST(NrbfReaderTest, IdsCraftedToCollideResolveEachToItsRecord) {
  constexpr std::int32_t kClasses = 20000;
  constexpr std::int32_t kObjects = 40000;
  // The spacing is computed for the total number of ids: 20000 classes, 40000 objects and one
  // string.
  const std::int32_t stride = hostile::OneBucketStride(kClasses + kObjects + 1, true);
  const hostile::Bytes bytes = hostile::CollidingIds(0, kClasses, kObjects, stride);
  const nrbf::Graph graph(bytes);
  EXPECT_EQ(graph.RootTypeName(), "C");
  // Probes both sides of each boundary: the first two ids, the last class, the first plain object
  // and the last one.
  for (std::int32_t k : {0, 1, kClasses - 1, kClasses, kClasses + kObjects - 1}) {
    const nrbf::Target t = graph.Find(hostile::StrideId(k, stride));
    ASSERT_EQ(t.kind, nrbf::Target::Kind::kObject) << k;
    EXPECT_EQ(graph.object(t.index).id, hostile::StrideId(k, stride));
    // The first 20000 records each define their own class. The later ones share the last of these,
    // so k = 20000 and k = 59999 both lead to class record 19999.
    EXPECT_EQ(graph.class_info(graph.object(t.index).class_index).id,
              hostile::StrideId(k < kClasses ? k : kClasses - 1, stride));
  }
  // Position 60000, just after the last object, is the string, and 60001 is past the end.
  EXPECT_EQ(graph.Find(hostile::StrideId(kClasses + kObjects, stride)).kind,
            nrbf::Target::Kind::kString);
  EXPECT_EQ(graph.Find(stride + 1).kind, nrbf::Target::Kind::kNone);
  EXPECT_EQ(graph.Find(hostile::StrideId(kClasses + kObjects + 1, stride)).kind,
            nrbf::Target::Kind::kNone);

  // The same far-apart ids with one of them used again are refused.
  hostile::Bytes twice = hostile::CollidingIds(0, 1, 100, stride);
  // The closing byte comes off so that another record can go before it. The tail then writes a new
  // 0x0B, which leaves the repeated id 50 as the only thing wrong.
  twice.pop_back();
  hostile::Writer tail;
  tail.ClassWithId(hostile::StrideId(50, stride), hostile::StrideId(0, stride)).U8(0x0B);
  twice.insert(twice.end(), tail.bytes.begin(), tail.bytes.end());
  EXPECT_THROW(nrbf::Graph{twice}, nrbf::FormatError);
}

}  // namespace
