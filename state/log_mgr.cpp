#include "state/log_mgr.h"

#include <stdexcept>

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

void WriteFileLine(const std::string& msg) {
  // An unset save directory would put the log at the root of the file system,
  // outside the app's own data.
  if (ClsData::G_RootPAthpersistentDataPath.empty())
    throw std::runtime_error("the save directory is not set yet");
  platform::AppendLine(ClsData::G_RootPAthpersistentDataPath + "/ErrorLog.log",
                       platform::GeneralDateTimeText(platform::Now()) + "::" + Entry(msg));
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
