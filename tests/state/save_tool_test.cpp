#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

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

TEST_F(SaveToolTest, DecodedJsonEncodesBackToTheSameBytes) {
  ClsData::GamePlayTotal = GamePlayInfoS(4321.5, 250, 14, 9, 8, 7, 6, 0);
  ClsData::GameRankCurr[0] = GameRankInfo(1, 800, 9, true, now);
  for (int k = 0; k < 5; ++k) ClsData::ADInfo[k] = ADInfoStru(k, 900, 12.25f, std::nullopt);
  BoardSnapshot cells;
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, i + 1, i % 6, i / 6);
  sf::FilePlaySettingSave();
  sf::FileSoundSettingSave();
  sf::FileGamePlayTotalSave();
  sf::FileRankSave();
  sf::FileADInfoSave();
  sf::FileBaseCellDataSave(cells);
  sf::FileGamePlayCurrSave();

  const std::pair<const char*, std::string_view> kinds[] = {
      {"settings", sf::kPlaySettingFile}, {"sound", sf::kSoundSettingFile},
      {"totals", sf::kGamePlayTotalFile}, {"ranking", sf::kRankFile},
      {"adinfo", sf::kADInfoFile},        {"board", sf::kBaseCellDataFile},
      {"current", sf::kGamePlayCurrFile},
  };
  for (const auto& [kind, file] : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Run({"decode", Path(file)}), 0) << err.str();
    WriteText("in.json", out.str());
    ASSERT_EQ(Run({"encode", kind, Path("in.json"), Path("out.icfg")}), 0) << err.str();
    EXPECT_EQ(ReadFile("out.icfg"), ReadFile(file));
  }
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
  const std::uint64_t word = (std::uint64_t{638'000'000'000'001'234}) | (std::uint64_t{3} << 62);
  Stream s;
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
  WriteText(
      "big-int.json",
      R"({"SoundEffect":true,"BgmEffect":true,"SoundVolume":50,"BgmVolume":50,"GameSpeed":4294967296})");
  WriteFile("garbage.icfg", {0x00, 0x01, 0x02});
  WriteFile("empty.icfg", {});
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
      {{"decode", save_dir}, 1, "cannot read"},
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
  EXPECT_FALSE(Exists("o"));
}

TEST_F(SaveToolTest, CheckReportsEveryFileOfTheDirectory) {
  sf::FileSoundSettingSave();
  WriteFile(sf::kGamePlayTotalFile, {});
  WriteFile(sf::kRankFile, save_codec::EncodeSoundSetting({}));
  EXPECT_EQ(Run({"check", save_dir}), 1);
  const std::string report = out.str();
  const auto line_of = [&](std::string_view file) {
    const std::size_t at = report.find(file);
    return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
  };
  EXPECT_TRUE(line_of(sf::kSoundSettingFile).ends_with("  ok"));
  EXPECT_TRUE(line_of(sf::kPlaySettingFile).ends_with("  missing"));
  EXPECT_TRUE(line_of(sf::kGamePlayTotalFile).ends_with("  empty"));
  EXPECT_NE(line_of(sf::kRankFile).find("unreadable: the root is not an array"), std::string::npos)
      << line_of(sf::kRankFile);

  std::filesystem::remove(Path(sf::kRankFile));
  EXPECT_EQ(Run({"check", save_dir}), 0);
}

}  // namespace
