// Saves killed at random moments: a child process writes the seven save files
// over and over while the test kills it with SIGKILL, then checks what is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/system.h"
#include "state/cls_data.h"
#include "state/save_codec.h"
#include "state/save_files.h"
#include "support/temp_dir.h"
#include "tools/save_tool.h"

namespace {

namespace sf = save_files;

constexpr int kKills = 1000;
// The kills run in a few seconds, sanitizers included; this only stops a run
// that hangs, well before two minutes.
constexpr auto kTimeBudget = std::chrono::seconds(90);

// Every record of generation `g` carries `g`, so that a file read back tells
// which save wrote it and whether it was written whole.
void SetGeneration(std::int32_t g) {
  ClsData::PlaySetting.JoyPos = g;
  ClsData::SoundSetting.SoundVolume = static_cast<float>(g);
  ClsData::GamePlayTotal.Money_ = g;
  ClsData::GamePlayCurr.Money_ = g;
  for (GameRankInfo& row : ClsData::GameRankCurr) row.RescueCnt = g;
  for (ADInfoStru& slot : ClsData::ADInfo) slot.timeRest_ = static_cast<float>(g);
}

BoardSnapshot Board(std::int32_t g) {
  BoardSnapshot cells;
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, g, i % 6, i / 6);
  return cells;
}

// Saves generation `first`, then the next, and so on until killed.
[[noreturn]] void SaveForever(const std::string& save_dir, std::int32_t first) {
  ClsData::G_RootPAthpersistentDataPath = save_dir;
  for (std::int32_t g = first;; ++g) {
    SetGeneration(g);
    sf::FilePlaySettingSave();
    sf::FileSoundSettingSave();
    sf::FileGamePlayTotalSave();
    sf::FileRankSave();
    sf::FileADInfoSave();
    sf::FileBaseCellDataSave(Board(g));
    sf::FileGamePlayCurrSave();
  }
}

// The generation each file holds, 0 while it does not exist; fails the test when
// a file is not one complete generation.
std::array<std::int32_t, 7> Generations(const std::string& dir) {
  std::array<std::int32_t, 7> g{};
  const auto read = [&](std::string_view file) -> std::optional<platform::Bytes> {
    return sf::ReadSaveFile(dir + "/" + std::string(file));
  };
  const auto same = [](const auto& rows, auto field) {
    const auto first = (*rows.begin()).*field;
    for (const auto& row : rows) EXPECT_EQ(row.*field, first) << "a torn array";
    return first;
  };
  if (auto b = read(sf::kPlaySettingFile)) g[0] = save_codec::DecodePlaySetting(*b).JoyPos;
  if (auto b = read(sf::kSoundSettingFile))
    g[1] = static_cast<std::int32_t>(save_codec::DecodeSoundSetting(*b).SoundVolume);
  if (auto b = read(sf::kGamePlayTotalFile))
    g[2] = static_cast<std::int32_t>(save_codec::DecodeGamePlayInfo(*b).Money_);
  if (auto b = read(sf::kRankFile))
    g[3] = static_cast<std::int32_t>(same(save_codec::DecodeRanking(*b), &GameRankInfo::RescueCnt));
  if (auto b = read(sf::kADInfoFile))
    g[4] = static_cast<std::int32_t>(same(save_codec::DecodeADInfo(*b), &ADInfoStru::timeRest_));
  if (auto b = read(sf::kBaseCellDataFile)) {
    const save_codec::BoardEntries entries = save_codec::DecodeBoard(*b);
    std::array<BaseCellData, 36> cells;
    for (int i = 0; i < 36; ++i) cells[i] = entries[i].value();
    g[5] = same(cells, &BaseCellData::Value_);
  }
  if (auto b = read(sf::kGamePlayCurrFile))
    g[6] = static_cast<std::int32_t>(save_codec::DecodeGamePlayInfo(*b).Money_);
  return g;
}

// What kovra-save check says of the directory: every file ok or not yet there.
void ExpectCheckOk(const std::string& dir) {
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> args = {"check", dir};
  EXPECT_EQ(save_tool::Run(args, out, err), save_tool::kOk) << out.str() << err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const bool fine = line.ends_with("  ok") || line.ends_with("  missing") ||
                      line.ends_with("stray temporary file of a cut-short save");
    EXPECT_TRUE(fine) << line;
  }
}

// The game starts on the directory, plays into a game and quits with every save working.
void ExpectTheGameStarts(const std::string& data_dir) {
  TempDir scratch;
  const std::string script = scratch.Write(
      "s.txt", "wait 3.1\ntap PanStart\nwait 0.5\ntap BtnPlayStartClick\nwait 3\nquit\n");
  const std::string command = "'" KOVRA_EXECUTABLE "' --headless --seed 1 --data-dir '" + data_dir +
                              "' --script '" + script + "' 2> '" + scratch / "err" + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::ifstream err(scratch / "err");
  EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(std::istreambuf_iterator<char>(err), {});
}

TEST(SaveCrash, EveryKillLeavesEachFileOldOrNewAndWholeAndTheGameStarts) {
  TempDir data;
  const std::string dir = data / "Data";
  platform::CreateDirectory(dir);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  std::array<std::int32_t, 7> last{};
  const auto start = std::chrono::steady_clock::now();
  int kills = 0;
  for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget; ++kills) {
    // Each child goes on past every generation written so far.
    const std::int32_t next = *std::max_element(last.begin(), last.end()) + 1;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir, next);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

    const std::array<std::int32_t, 7> now = Generations(dir);
    for (std::size_t f = 0; f < now.size(); ++f) {
      EXPECT_TRUE(now[f] == last[f] || now[f] >= next)
          << "file " << f << " holds generation " << now[f] << " after kill " << kills
          << ", neither the old " << last[f] << " nor a new one from " << next;
    }
    last = now;
    if (kills % 50 == 0) ExpectCheckOk(dir);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(kills, kKills) << "the time budget ran out";
  ExpectCheckOk(dir);
  ExpectTheGameStarts(data.path());
  // The game's own saves cleared what the kills left.
  for (std::string_view file :
       {sf::kGamePlayTotalFile, sf::kBaseCellDataFile, sf::kGamePlayCurrFile})
    EXPECT_TRUE(platform::StrayTempFiles(dir + "/" + std::string(file)).empty()) << file;
}

}  // namespace
