// The error log: the one way the game reports failures and traces.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/component.h"

// Writes failures to the debug console and to "ErrorLog.log" in the save
// directory. Its operations are class-wide, so they work whether or not a LogMgr
// sits on the current screen.
class LogMgr : public engine::Component, public engine::InstanceSlot<LogMgr> {
 public:
  void Awake() override { ClaimInstance(); }

  // Reports `msg`: level 1 for errors (always appended to the log file), 3 for
  // traces. Never throws.
  static void ShowLog(const std::string& msg, bool show_flag, std::int32_t level) noexcept;
};

// Appends the error lines logged before the save directory was set, in their
// order and with their own times, once it is. A line that cannot be written
// stays kept and the failure goes to the console.
void WriteKeptLogLines() noexcept;

// Logs `prefix` followed by the failure's message as an error.
void LogFailure(std::string_view prefix, const std::exception& e) noexcept;

// Logs `prefix` followed by "unknown failure" as an error, for throws of non-exceptions.
void LogUnknownFailure(std::string_view prefix) noexcept;

// Runs `body` under the game's catch-all: a failure is logged with `prefix` and
// the rest of the body is skipped. Returns whether the body ran to its end.
template <class F>
bool CatchAll(std::string_view prefix, F&& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    LogFailure(prefix, e);
  } catch (...) {
    LogUnknownFailure(prefix);
  }
  return false;
}
