#include "state/save_files.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "state/log_mgr.h"
#include "state/save_codec.h"

namespace save_files {
namespace {

struct SaveFailure {
  std::string first;
  std::function<void(const std::string&)> handler;
};

SaveFailure& Failure() {
  static SaveFailure failure;
  return failure;
}

void ReportSaveFailure(const std::string& reason) {
  SaveFailure& f = Failure();
  if (f.first.empty()) f.first = reason.empty() ? "unknown failure" : reason;
  if (f.handler) f.handler(f.first);
}

// Runs `step`; a failure is reported as a save failure, then thrown on.
template <class Step>
void ReportingFailure(Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    ReportSaveFailure(e.what());
    throw;
  }
}

// Runs a save step under the catch-all of `prefix`; a failure is also reported as
// a save failure. False when the step failed.
std::function<void()>& SaveStepEnd() {
  static std::function<void()> handler;
  return handler;
}

template <class Step>
bool SaveStep(std::string_view prefix, Step step) {
  const bool saved = CatchAll(prefix, [&] { ReportingFailure(step); });
  if (SaveStepEnd()) SaveStepEnd()();
  return saved;
}

// Writes the stream `encode` gives, whole, under the catch-all of `prefix`; the
// old file stays intact when anything fails.
template <class Encode>
void Save(std::string_view file, std::string_view prefix, Encode encode) {
  SaveStep(prefix, [&] { platform::WriteAllBytesAtomic(PathOf(file), encode()); });
}

std::optional<platform::Bytes> ReadIfAny(std::string_view file) {
  return ReadSaveFile(PathOf(file));
}

// The load steps of every reader with defaults: `take` decodes and applies the
// bytes; a missing or empty file, or any failure, gives `defaults` (a failure is
// logged after them).
template <class Take, class Defaults>
void Load(std::string_view file, std::string_view prefix, Take take, Defaults defaults) {
  try {
    const std::optional<platform::Bytes> bytes = ReadIfAny(file);
    if (bytes) {
      take(*bytes);
    } else {
      defaults();
    }
    return;
  } catch (const std::exception& e) {
    CatchAll(prefix, defaults);
    LogFailure(prefix, e);
  } catch (...) {
    CatchAll(prefix, defaults);
    LogUnknownFailure(prefix);
  }
}

// One pass from the top: a row scoring less than the row below it swaps with it.
void SwapPass(std::vector<GameRankInfo>& rows) {
  for (std::size_t j = 1; j < rows.size(); ++j) {
    if (rows[j - 1].Score < rows[j].Score) std::swap(rows[j - 1], rows[j]);
  }
}

// The ranking holds ten rows whatever the file held: surplus rows are dropped,
// missing ones stay empty.
void TakeRanking(const platform::Bytes& bytes) {
  std::vector<GameRankInfo> rows = save_codec::DecodeRanking(bytes);
  SwapPass(rows);
  SetGameScoreInfo();
  const std::size_t n = std::min(rows.size(), ClsData::GameRankCurr.size());
  std::copy_n(rows.begin(), n, ClsData::GameRankCurr.begin());
}

void RaiseBestScore() {
  if (ClsData::GamePlayTotal.Score_ < ClsData::GameRankCurr[0].Score)
    ClsData::GamePlayTotal.Score_ = ClsData::GameRankCurr[0].Score;
}

}  // namespace

std::optional<platform::Bytes> ReadSaveFile(const std::string& path) {
  if (platform::DirectoryExists(path))
    throw std::runtime_error("a directory stands where the file should be");
  if (!platform::PathExists(path)) return std::nullopt;
  if (platform::FileLength(path) > kMaxFileLength)
    throw std::runtime_error("the file is too large to be a save file");
  platform::Bytes bytes = platform::ReadAllBytes(path, kMaxFileLength);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::string SaveDirectoryPath() {
  const std::string data = platform::PersistentDataPath();
  return data.empty() ? data : data + "/Data";
}

void SetSaveDirectory() {
  const std::string dir = SaveDirectoryPath();
  ReportingFailure([&dir] {
    if (dir.empty()) throw std::runtime_error("no data folder is set");
    ClsData::G_RootPAthpersistentDataPath = dir;
    platform::CreateDirectory(ClsData::G_RootPAthpersistentDataPath);
  });
}

void SetSaveFailureHandler(std::function<void(const std::string& reason)> handler) {
  SaveFailure& f = Failure();
  f.handler = std::move(handler);
  if (f.handler && !f.first.empty()) f.handler(f.first);
}

void SetSaveStepEndHandler(std::function<void()> handler) {
  SaveStepEnd() = std::move(handler);
}

const std::string& FirstSaveFailure() {
  return Failure().first;
}

void ClearSaveFailure() {
  Failure().first.clear();
}

std::string PathOf(std::string_view file_name) {
  if (ClsData::G_RootPAthpersistentDataPath.empty())
    throw std::runtime_error("the save directory is not set yet");
  std::string path = ClsData::G_RootPAthpersistentDataPath;
  path += '/';
  path += file_name;
  return path;
}

void FilePlaySettingSave() {
  Save(kPlaySettingFile, "ClsPlayMenu::FilePlaySettingSave=", [] {
    return save_codec::EncodePlaySetting(ClsData::PlaySetting);
  });
}

void FileSoundSettingSave() {
  Save(kSoundSettingFile, "ClsPlayMenu::FileGamePlayDataSave=", [] {
    return save_codec::EncodeSoundSetting(ClsData::SoundSetting);
  });
}

void FileGamePlayTotalSave() {
  Save(kGamePlayTotalFile, "ClsGameCom::FileGamePlayTotalSave=", [] {
    return save_codec::EncodeGamePlayInfo(ClsData::GamePlayTotal);
  });
}

void FileRankSave() {
  Save(kRankFile, "ClsPlay::FileSetGameScoreSave Error=", [] {
    return save_codec::EncodeRanking(ClsData::GameRankCurr);
  });
}

void FileADInfoSave() {
  Save(kADInfoFile, "ClsADMgr::FileADInfoSave=", [] {
    ClsData::ADInfo[0].SDate = platform::FormatDateTime(platform::Now(), "yyyyMMddHHmmss");
    return save_codec::EncodeADInfo(ClsData::ADInfo);
  });
}

void FileBaseCellDataSave(const BoardSnapshot& cells) {
  Save(kBaseCellDataFile,
       "ClsPlay::FileGamePlayDataSave=", [&] { return save_codec::EncodeBoard(cells); });
}

void FileGamePlayCurrSave() {
  Save(kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoSave=", [] {
    return save_codec::EncodeGamePlayInfo(ClsData::GamePlayCurr);
  });
}

void FilePlaySettingLoad() {
  Load(
      kPlaySettingFile, "ClsLogo::FilePlaySettingLoad=",
      [](const platform::Bytes& b) { ClsData::PlaySetting = save_codec::DecodePlaySetting(b); },
      InitPlaySetting);
}

void FileSoundSettingLoad() {
  Load(
      kSoundSettingFile, "ClsLogo::FileSoundSettingLoad=",
      [](const platform::Bytes& b) { ClsData::SoundSetting = save_codec::DecodeSoundSetting(b); },
      InitSoundSetting);
}

void FileGamePlayTotalLoad() {
  Load(
      kGamePlayTotalFile, "ClsPlayMenu::FileGamePlayTotalLoad Error=",
      [](const platform::Bytes& b) { ClsData::GamePlayTotal = save_codec::DecodeGamePlayInfo(b); },
      InitGamePlayTotal);
}

void FileRankLoad() {
  Load(kRankFile, "ClsPlayMenu::FileRankLoad=", TakeRanking, SetGameScoreInfo);
  RaiseBestScore();
}

void FileADInfoLoad(const std::function<void()>& set_init,
                    const std::function<void()>& after_load) {
  Load(
      kADInfoFile, "ClsADMgr::FileADInfoLoad=",
      [&](const platform::Bytes& b) {
        ClsData::ADInfo = save_codec::DecodeADInfo(b);
        after_load();
      },
      set_init);
}

void FileBaseCellDataLoad(BoardSnapshot& cells) {
  CatchAll("ClsPlay::FileGamePlayDataLoad=", [&] {
    const std::optional<platform::Bytes> bytes = ReadIfAny(kBaseCellDataFile);
    if (!bytes) return;
    const save_codec::BoardEntries entries = save_codec::DecodeBoard(*bytes);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries.size()); ++i) {
      cells[i] =
          entries[i].value_or(BaseCellData(i, 0, i % ClsData::G_PlayCols, i / ClsData::G_PlayCols));
    }
  });
}

void FileGamePlayCurrLoad() {
  Load(
      kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoLoad=",
      [](const platform::Bytes& b) { ClsData::GamePlayCurr = save_codec::DecodeGamePlayInfo(b); },
      InitGamePlayCurr);
}

bool DeleteGamePlayCurrFile() {
  return SaveStep("ClsPlay::FileGamePlayInfoDelete Error =",
                  [] { platform::DeleteFile(PathOf(kGamePlayCurrFile)); });
}

void DeleteBaseCellDataFile() {
  SaveStep("ClsPlay::FileGamePlayInfoDelete Error =",
           [] { platform::DeleteFile(PathOf(kBaseCellDataFile)); });
}

void DeleteGamePlayInfoFiles() {
  SaveStep("ClsPlay::FileGamePlayInfoDelete Error =", [] {
    platform::DeleteFile(PathOf(kBaseCellDataFile));
    platform::DeleteFile(PathOf(kGamePlayCurrFile));
  });
}

void InitPlaySetting() {
  PlaySettingStru& s = ClsData::PlaySetting;
  s.FirstGame = true;
  s.IsUseTurningFource = false;
  s.JoyPos = 1;
  CatchAll("ClsLogo::InitPlaySetting=",
           [&] { s.LangSelect = platform::SystemLanguage() == "ko" ? 1 : 0; });
}

void InitSoundSetting() {
  ClsData::SoundSetting = SoundSettingStru(true, true, 50, 50, 2);
}

void InitGamePlayTotal() {
  ClsData::GamePlayTotal = GamePlayInfoS(0, 100, 0, 4, 4, 4, 4, 0);
}

void InitGamePlayCurr() {
  const GamePlayInfoS& owned = ClsData::GamePlayTotal;
  ClsData::GamePlayCurr =
      GamePlayInfoS(0, 0, 0, std::min(4, owned.ItemUse1_), std::min(4, owned.ItemUse2_),
                    std::min(4, owned.ItemUse3_), std::min(4, owned.ItemUse4_), 6);
}

void SetGameScoreInfo() {
  for (GameRankInfo& row : ClsData::GameRankCurr) {
    row = GameRankInfo(0, 0, 0, false, row.WDate);
  }
}

}  // namespace save_files
