/*
 * Runs the save tool in-process and checks its exit code, output and error text. Inputs come from
 * the game's own savers, from encoders called directly, or from bytes and JSON written by hand. In
 * the round trips a save file is decoded to JSON, that text goes into a file, and encode turns it
 * back into bytes that must equal the original. The savers write what ClsData holds, so a test
 * sets those fields before it saves.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "state/save_codec.h"
#include "state/save_files.h"
#include "tests/state/state_test_support.h"
#include "tools/save_tool.h"

namespace {

namespace sf = save_files;
using state_test::Bytes;
using state_test::Stream;

class SaveToolTest : public state_test::StateTest {
 protected:
  // Clears both texts first, so out and err hold what this one call wrote. Text needed later has
  // to be copied or written to a file before the next call.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return save_tool::Run(args, out, err);
  }
  void WriteText(std::string_view file, const std::string& text) {
    WriteFile(file, Bytes(text.begin(), text.end()));
  }

  std::ostringstream out;
  std::ostringstream err;
};

class RoundTripTest : public SaveToolTest {
 protected:
  // Decodes every save file, encodes the JSON back and compares the bytes;
  // returns the JSON texts by kind.
  std::map<std::string, std::string> RoundTripAll() {
    std::map<std::string, std::string> texts;
    const std::pair<const char*, std::string_view> kinds[] = {
        {"settings", sf::kPlaySettingFile}, {"sound", sf::kSoundSettingFile},
        {"totals", sf::kGamePlayTotalFile}, {"ranking", sf::kRankFile},
        {"adinfo", sf::kADInfoFile},        {"board", sf::kBaseCellDataFile},
        {"current", sf::kGamePlayCurrFile},
    };
    for (const auto& [kind, file] : kinds) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(Run({"decode", Path(file)}), 0) << err.str();
      texts[kind] = out.str();
      WriteText("in.json", out.str());
      EXPECT_EQ(Run({"encode", kind, Path("in.json"), Path("out.icfg")}), 0) << err.str();
      EXPECT_EQ(ReadFile("out.icfg"), ReadFile(file));
    }
    return texts;
  }
  void SaveAll(int cell_value) {
    BoardSnapshot cells;
    // Fills a 6 by 6 grid: with cell_value 1, cell 8 gets the value 9 and the position 2, 1.
    for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, i + cell_value, i % 6, i / 6);
    sf::FilePlaySettingSave();
    sf::FileSoundSettingSave();
    sf::FileGamePlayTotalSave();
    sf::FileRankSave();
    sf::FileADInfoSave();
    sf::FileBaseCellDataSave(cells);
    sf::FileGamePlayCurrSave();
  }
};

TEST_F(RoundTripTest, DecodedJsonEncodesBackToTheSameBytes) {
  ClsData::GamePlayTotal = GamePlayInfoS(4321.5, 250, 14, 9, 8, 7, 6, 0);
  ClsData::GameRankCurr[0] = GameRankInfo(1, 800, 9, true, now);
  for (int k = 0; k < 5; ++k) ClsData::ADInfo[k] = ADInfoStru(k, 900, 12.25f, std::nullopt);
  SaveAll(1);
  RoundTripAll();
}

TEST_F(RoundTripTest, NonFiniteNumbersOddTextsAndSinglesKeepTheirBitsThroughJson) {
  // An all-ones exponent with a nonzero fraction is a NaN. This one's fraction is 1, unlike that
  // of std::nan(""), so the bare word NaN could not bring its bits back and the JSON has to carry
  // them.
  const double payload_nan = std::bit_cast<double>(std::uint64_t{0x7FF0000000000001});
  const double inf = std::numeric_limits<double>::infinity();
  ClsData::GamePlayTotal = GamePlayInfoS(std::nan(""), inf, 1, 2, 3, 4, 5, 6);
  // Negative zero equals zero under ==, so it is the byte comparison in RoundTripAll that shows
  // whether its sign survived.
  ClsData::GamePlayCurr = GamePlayInfoS(-inf, -0.0, 0, 0, 0, 0, 0, 6);
  ClsData::GameRankCurr[0] = GameRankInfo(payload_nan, 1e308, 9, true, now);
  ClsData::SoundSetting = SoundSettingStru(true, false, 12.345f, std::nanf(""), 2);
  for (int k = 0; k < 5; ++k) ClsData::ADInfo[k] = ADInfoStru(k, 0.1f, -inf, std::nullopt);
  SaveAll(0);
  // After the stamp, so that the odd date text is the one written.
  ClsData::ADInfo[0].SDate = std::string("2026\xff\xfe\xc0\x80", 8);
  ClsData::ADInfo[1].SDate = "정상 텍스트";
  WriteFile(sf::kADInfoFile, save_codec::EncodeADInfo(ClsData::ADInfo));

  std::map<std::string, std::string> texts = RoundTripAll();
  const nlohmann::json totals = nlohmann::json::parse(texts["totals"]);
  EXPECT_EQ(totals["Score_"], "NaN");
  EXPECT_EQ(totals["Money_"], "Infinity");
  const nlohmann::json ranking = nlohmann::json::parse(texts["ranking"]);
  EXPECT_EQ(ranking[0]["RescueCnt"], "NaN:0x7ff0000000000001");
  // The comma after 12.345 shows that the digits end there. Widened to a double, this single would
  // print as 12.345000267028809.
  EXPECT_NE(texts["sound"].find("12.345,"), std::string::npos) << texts["sound"];
  const nlohmann::json slots = nlohmann::json::parse(texts["adinfo"]);
  // JSON strings are UTF-8, so the odd text travels as hex: 32303236 is "2026" and fffec080 the
  // four bytes after it. The outer parentheses stop the macro from splitting the argument at the
  // comma.
  EXPECT_EQ(slots[0]["SDate"], (nlohmann::json{{"bytes", "32303236fffec080"}}));
  EXPECT_EQ(slots[1]["SDate"], "정상 텍스트");
  EXPECT_EQ(slots[1]["timeStd_"].dump(), "0.1");
  EXPECT_EQ(slots[1]["timeRest_"], "-Infinity");
}

TEST_F(SaveToolTest, DecodeShowsFieldsByNameAndDatesAsTicksAndKind) {
  sf::FileGamePlayTotalSave();
  ASSERT_EQ(Run({"decode", Path(sf::kGamePlayTotalFile)}), 0);
  const nlohmann::json totals = nlohmann::json::parse(out.str());
  EXPECT_EQ(totals["Money_"], 0);
  EXPECT_EQ(totals.size(), 8u);

  std::array<GameRankInfo, 10> rows;
  rows[0] = GameRankInfo(0, 5, 1, false, now);
  WriteFile("ranking-copy.bin", save_codec::EncodeRanking(rows));  // kind from the stream
  ASSERT_EQ(Run({"decode", Path("ranking-copy.bin")}), 0) << err.str();
  const nlohmann::json ranking = nlohmann::json::parse(out.str());
  ASSERT_EQ(ranking.size(), 10u);
  EXPECT_EQ(ranking[0]["WDate"]["ticks"], platform::ToTicks(now));
  EXPECT_EQ(ranking[0]["WDate"]["kind"], 2);
}

TEST_F(SaveToolTest, AForeignDateKeepsItsKindAndTicksThroughDecodeAndEncode) {
  // The top two bits hold the kind and the 62 below them the ticks. The ticks need more than the
  // 53 bits a double keeps exactly: passed through one, the last digits 1,234 would come back as
  // 1,280.
  const std::uint64_t word = (std::uint64_t{638'000'000'000'001'234}) | (std::uint64_t{3} << 62);
  Stream s;
  // The array's id 1 is the root id written by Start, which makes the array the root. Its length
  // of 1 calls for exactly one row before End.
  s.Start(1, "Another.Library, Version=2.0.0.0")
      .Array(1, 1, "ClsData+GameRankInfo")
      .RankRow(-3, 50, 5, false, word)
      .End();
  WriteFile(sf::kRankFile, s);
  ASSERT_EQ(Run({"decode", Path(sf::kRankFile)}), 0) << err.str();
  WriteText("in.json", out.str());
  ASSERT_EQ(Run({"encode", "ranking", Path("in.json"), Path("out.icfg")}), 0) << err.str();
  const std::vector<GameRankInfo> back = save_codec::DecodeRanking(ReadFile("out.icfg"));
  EXPECT_EQ(save_codec::DateWord(back[0]), word);
}

TEST_F(SaveToolTest, BadInputIsAClearErrorWithItsExitCode) {
  WriteText("not.json", "{ nope");
  WriteText(
      "wrong-type.json",
      R"({"SoundEffect":true,"BgmEffect":"yes","SoundVolume":50,"BgmVolume":50,"GameSpeed":2})");
  WriteText(
      "extra.json",
      R"({"SoundEffect":true,"BgmEffect":true,"SoundVolume":50,"BgmVolume":50,"GameSpeed":2,"X":1})");
  WriteText("short-board.json", "[null, null]");
  WriteText("deep.json", std::string(200000, '[') + std::string(200000, ']'));
  // 4294967296 is 2 to the power 32; cut down to 32 bits it would turn into 0, so it has to be
  // refused rather than narrowed.
  WriteText(
      "big-int.json",
      R"({"SoundEffect":true,"BgmEffect":true,"SoundVolume":50,"BgmVolume":50,"GameSpeed":4294967296})");
  WriteFile("garbage.icfg", {0x00, 0x01, 0x02});
  WriteFile("empty.icfg", {});
  // Code 2 stands for a command that cannot be carried out as given, such as an unknown kind or a
  // check target that is no directory; code 1 stands for input that cannot be read or converted.
  // The unknown kind comes with a file that is not JSON, so the kind has to be judged first.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{}, 2, "usage"},
      {{"decode"}, 2, "usage"},
      {{"frobnicate", "x"}, 2, "usage"},
      {{"encode", "scores", Path("not.json"), Path("o")}, 2, "unknown kind"},
      {{"check", Path("missing-dir")}, 2, "not a directory"},
      {{"decode", Path("missing.icfg")}, 1, "cannot read"},
      {{"decode", save_dir}, 1, "a directory stands where the file should be"},
      {{"decode", Path("garbage.icfg")}, 1, "unreadable"},
      {{"decode", Path("empty.icfg")}, 1, "empty"},
      {{"encode", "sound", Path("not.json"), Path("o")}, 1, "not JSON"},
      {{"encode", "sound", Path("wrong-type.json"), Path("o")}, 1, "BgmEffect"},
      {{"encode", "sound", Path("extra.json"), Path("o")}, 1, "fields"},
      {{"encode", "sound", Path("big-int.json"), Path("o")}, 1, "GameSpeed"},
      {{"encode", "board", Path("short-board.json"), Path("o")}, 1, "36"},
      {{"encode", "sound", Path("missing.json"), Path("o")}, 1, "cannot read"},
      {{"encode", "ranking", Path("deep.json"), Path("o")}, 1, "nested deeper than"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  // The encode cases share this output path, so one look after the loop shows that no refused
  // encode left a file.
  EXPECT_FALSE(Exists("o"));
}

TEST_F(SaveToolTest, CheckReportsEveryFileOfTheDirectory) {
  sf::FileSoundSettingSave();
  WriteFile(sf::kGamePlayTotalFile, {});
  WriteFile(sf::kRankFile, save_codec::EncodeSoundSetting({}));
  WriteFile(sf::kGamePlayCurrFile,
            save_codec::EncodeGamePlayInfo(GamePlayInfoS(0, 0, 0, 2147483647, 4, 4, 4, 6)));
  EXPECT_EQ(Run({"check", save_dir}), 1);
  const std::string report = out.str();
  // Returns the report from the file's name to the end of that line. A name that is not found
  // gives an empty string, which fails the checks below.
  const auto line_of = [&](std::string_view file) {
    const std::size_t at = report.find(file);
    return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
  };
  EXPECT_TRUE(line_of(sf::kSoundSettingFile).ends_with("  ok"));
  EXPECT_TRUE(line_of(sf::kPlaySettingFile).ends_with("  missing"));
  EXPECT_TRUE(line_of(sf::kGamePlayTotalFile).ends_with("  empty"));
  EXPECT_NE(line_of(sf::kRankFile).find("unreadable: the root is not an array"), std::string::npos)
      << line_of(sf::kRankFile);
  EXPECT_TRUE(line_of(sf::kGamePlayCurrFile)
                  .ends_with("unreadable: ItemUse1_ 2147483647 is not from 0 to 1000000000"))
      << line_of(sf::kGamePlayCurrFile);

  // With the two unreadable files gone, an empty totals file and several missing ones remain. The
  // code 0 shows that neither state counts as an error.
  std::filesystem::remove(Path(sf::kRankFile));
  std::filesystem::remove(Path(sf::kGamePlayCurrFile));
  EXPECT_EQ(Run({"check", save_dir}), 0);
}

TEST_F(SaveToolTest, CheckAndDecodeRefuseWhatTheGameRefusesAndNameStrayTempFiles) {
  // A ranking of many rows, valid but over the game's size cap.
  std::vector<GameRankInfo> rows(40000, GameRankInfo(0, 5, 1, false, now));
  WriteFile(sf::kRankFile, save_codec::EncodeRanking(rows));
  // Guards the setup: 40,000 rows must take more than 37.5 bytes each, or the file might fall
  // under the cap and the test would fail for an unclear reason.
  ASSERT_GT(ReadFile(sf::kRankFile).size(), 1'500'000u);
  std::filesystem::create_directory(Path(sf::kBaseCellDataFile));
  WriteText(std::string(sf::kPlaySettingFile), "cut short");
  sf::FilePlaySettingLoad();  // the game keeps it aside
  sf::FileGamePlayTotalSave();
  WriteText(std::string(sf::kGamePlayTotalFile) + ".tmp-Ab3dE9", "torn");

  EXPECT_EQ(Run({"check", save_dir}), 1);
  const std::string report = out.str();
  EXPECT_NE(
      report.find(std::string(sf::kRankFile) + "  ranking  unreadable: the file is too large"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find(std::string(sf::kBaseCellDataFile) +
                        "  board  unreadable: a directory stands where the file should be"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(std::string(sf::kGamePlayTotalFile) + "  totals  ok"), std::string::npos);
  EXPECT_NE(report.find(std::string(sf::kGamePlayTotalFile) +
                        ".tmp-Ab3dE9  totals  stray temporary file of a cut-short save"),
            std::string::npos)
      << report;
  // The digits are the fixture's fixed clock, from year to second without separators, so the name
  // is the same on each run.
  EXPECT_NE(
      report.find(std::string(sf::kPlaySettingFile) +
                  ".unreadable-20260304050607  settings  unreadable file the game kept aside"),
      std::string::npos)
      << report;
  EXPECT_EQ(Run({"decode", Path(sf::kRankFile)}), 1);
  EXPECT_NE(err.str().find("too large"), std::string::npos) << err.str();
}

}  // namespace
