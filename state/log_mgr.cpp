#include "state/log_mgr.h"

#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "state/cls_data.h"
#include "state/outside_text.h"

namespace {

constexpr std::string_view kOwnFailurePrefix = "Com01::ShowLog Error=";
// An entry longer than this is cut: a message is a line, not a dump of a file.
constexpr std::size_t kMaxEntryLength = 2000;

// One entry is one line, whatever the message holds.
std::string Entry(const std::string& msg) {
  return OutsideText(msg, kMaxEntryLength);
}

// Error lines met before the save directory was set, each with its own time;
// the first few are kept, so that a start that keeps failing stays bounded.
constexpr std::size_t kMaxKeptLines = 16;
std::vector<std::string>& KeptLines() {
  static std::vector<std::string> lines;
  return lines;
}

std::string LogPath() {
  return ClsData::G_RootPAthpersistentDataPath + "/ErrorLog.log";
}

void WriteFileLine(const std::string& msg) {
  const std::string line = platform::GeneralDateTimeText(platform::Now()) + "::" + Entry(msg);
  // An unset save directory would put the log at the root of the file system,
  // outside the app's own data: the line waits for the directory instead.
  if (ClsData::G_RootPAthpersistentDataPath.empty()) {
    if (KeptLines().size() < kMaxKeptLines) KeptLines().push_back(line);
    throw std::runtime_error("the save directory is not set yet");
  }
  WriteKeptLogLines();
  platform::AppendLine(LogPath(), line);
}

void WriteOwnFailure(const char* reason) noexcept {
  try {
    platform::ConsoleWrite(std::string(kOwnFailurePrefix) + EscapeControls(reason));
  } catch (...) {
    // The console is the last resort; nothing is left to report to.
  }
}

}  // namespace

void LogMgr::ShowLog(const std::string& msg, bool show_flag, std::int32_t level) noexcept {
  try {
    if (!show_flag) {
      if (ClsData::IsShowDebug) platform::ConsoleWrite(Entry(msg));
      return;
    }
    if (ClsData::G_LogLevel >= level && ClsData::IsShowDebug) platform::ConsoleWrite(Entry(msg));
    if (level == 1) WriteFileLine(msg);
  } catch (const std::exception& e) {
    WriteOwnFailure(e.what());
  } catch (...) {
    WriteOwnFailure("unknown failure");
  }
}

void WriteKeptLogLines() noexcept {
  if (ClsData::G_RootPAthpersistentDataPath.empty()) return;
  std::vector<std::string>& kept = KeptLines();
  try {
    while (!kept.empty()) {
      platform::AppendLine(LogPath(), kept.front());
      kept.erase(kept.begin());
    }
  } catch (const std::exception& e) {
    WriteOwnFailure(e.what());
  }
}

void LogFailure(std::string_view prefix, const std::exception& e) noexcept {
  try {
    LogMgr::ShowLog(std::string(prefix) + e.what(), true, 1);
  } catch (...) {
    WriteOwnFailure("out of memory");
  }
}

void LogUnknownFailure(std::string_view prefix) noexcept {
  try {
    LogMgr::ShowLog(std::string(prefix) + "unknown failure", true, 1);
  } catch (...) {
    WriteOwnFailure("out of memory");
  }
}
