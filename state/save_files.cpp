#include "state/save_files.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "state/log_mgr.h"
#include "state/record_bounds.h"
#include "state/save_codec.h"

namespace save_files {
namespace {

// The first of a kind of trouble in the run, and who tells the player of it.
struct FirstReport {
  std::string first;
  std::function<void(const std::string&)> handler;
};

FirstReport& Failure() {
  static FirstReport failure;
  return failure;
}

FirstReport& KeptFile() {
  static FirstReport kept;
  return kept;
}

void SetHandler(FirstReport& report, std::function<void(const std::string&)> handler) {
  report.handler = std::move(handler);
  if (report.handler && !report.first.empty()) report.handler(report.first);
}

constexpr std::string_view kKeptMarker = ".unreadable-";

// A free name beside `path` for its unreadable copy, dated now.
std::string KeptName(const std::string& path) {
  const std::string dated =
      path + std::string(kKeptMarker) + platform::FormatDateTime(platform::Now(), "yyyyMMddHHmmss");
  std::string name = dated;
  for (int n = 2; platform::PathExists(name); ++n) name = dated + "-" + std::to_string(n);
  return name;
}

void ReportSaveFailure(const std::string& reason) {
  FirstReport& f = Failure();
  if (f.first.empty()) f.first = reason.empty() ? "unknown failure" : reason;
  if (f.handler) f.handler(f.first);
}

std::function<void(std::string_view)>& FileChangeProbe() {
  static std::function<void(std::string_view)> probe;
  return probe;
}

void BeforeChanging(std::string_view file) {
  if (FileChangeProbe()) FileChangeProbe()(file);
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
  SaveStep(prefix, [&] {
    const platform::Bytes bytes = encode();
    BeforeChanging(file);
    platform::WriteAllBytesAtomic(PathOf(file), bytes);
  });
}

void Delete(std::string_view file) {
  BeforeChanging(file);
  platform::DeleteFile(PathOf(file));
}

std::optional<platform::Bytes> ReadIfAny(std::string_view file) {
  return ReadSaveFile(PathOf(file));
}

// A file that cannot be read: kept aside, then the defaults, then one log line
// with the reason and where the file went.
template <class Defaults>
void Unreadable(std::string_view file, std::string_view prefix, const std::string& reason,
                Defaults defaults) {
  const std::string kept = KeepUnreadable(file);
  CatchAll(prefix, defaults);
  LogFailure(prefix, std::runtime_error(reason + kept));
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
    Unreadable(file, prefix, e.what(), defaults);
  } catch (...) {
    Unreadable(file, prefix, "unknown failure", defaults);
  }
}

// Throws when the record holds what no game could have written.
template <class Record>
void RequireBounds(const Record& record) {
  if (auto outside = record_bounds::OutOfBounds(record)) throw std::out_of_range(*outside);
}

GamePlayInfoS DecodeFigures(const platform::Bytes& bytes) {
  GamePlayInfoS figures = save_codec::DecodeGamePlayInfo(bytes);
  RequireBounds(figures);
  return figures;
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
  RequireBounds(std::span<const GameRankInfo>(rows));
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
    // Another save folder is another player's files: its kept file is news again.
    if (ClsData::G_RootPAthpersistentDataPath != dir) ClearUnreadableFile();
    ClsData::G_RootPAthpersistentDataPath = dir;
    platform::CreateDirectory(ClsData::G_RootPAthpersistentDataPath);
  });
  WriteKeptLogLines();
}

void SetSaveFailureHandler(std::function<void(const std::string& reason)> handler) {
  SetHandler(Failure(), std::move(handler));
}

std::string KeepUnreadable(std::string_view file) {
  if (ClsData::G_RootPAthpersistentDataPath.empty()) return "";
  try {
    const std::string path = PathOf(file);
    if (!platform::PathExists(path)) return "";
    const std::string kept = KeptName(path);
    platform::RenameWithoutReplacing(path, kept);
    const std::string kept_name = kept.substr(kept.find_last_of('/') + 1);
    FirstReport& report = KeptFile();
    if (report.first.empty()) {
      report.first = kept_name;
      if (report.handler) report.handler(report.first);
    }
    return "; kept as " + kept_name;
  } catch (const std::exception& e) {
    return std::string("; not kept aside: ") + e.what();
  } catch (...) {
    return "; not kept aside";
  }
}

void SetUnreadableFileHandler(std::function<void(const std::string& kept_name)> handler) {
  SetHandler(KeptFile(), std::move(handler));
}

void ClearUnreadableFile() {
  KeptFile().first.clear();
}

std::vector<std::string> KeptUnreadableFiles(const std::string& path) {
  return platform::PathsBeginningWith(path + std::string(kKeptMarker));
}

void SetFileChangeProbe(std::function<void(std::string_view file)> probe) {
  FileChangeProbe() = std::move(probe);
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
      [](const platform::Bytes& b) { ClsData::GamePlayTotal = DecodeFigures(b); },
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
  Load(
      kBaseCellDataFile, "ClsPlay::FileGamePlayDataLoad=",
      [&](const platform::Bytes& b) {
        const save_codec::BoardEntries entries = save_codec::DecodeBoard(b);
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries.size()); ++i) {
          cells[i] = entries[i].value_or(
              BaseCellData(i, 0, i % ClsData::G_PlayCols, i / ClsData::G_PlayCols));
        }
      },
      [] {});
}

void FileGamePlayCurrLoad() {
  Load(
      kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoLoad=",
      [](const platform::Bytes& b) { ClsData::GamePlayCurr = DecodeFigures(b); }, InitGamePlayCurr);
}

bool DeleteGamePlayCurrFile() {
  return SaveStep("ClsPlay::FileGamePlayInfoDelete Error =", [] { Delete(kGamePlayCurrFile); });
}

void DeleteBaseCellDataFile() {
  SaveStep("ClsPlay::FileGamePlayInfoDelete Error =", [] { Delete(kBaseCellDataFile); });
}

void DeleteGamePlayInfoFiles() {
  SaveStep("ClsPlay::FileGamePlayInfoDelete Error =", [] {
    Delete(kBaseCellDataFile);
    Delete(kGamePlayCurrFile);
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
