/*
 * Keeps the settings in one in-memory map that the functions below share. Lookups return copies,
 * so later changes do not reach a text already handed out.
 */
#include "platform/settings.h"

#include <map>

namespace platform {
namespace {

std::map<std::string, std::string>& Store() {
  static std::map<std::string, std::string> store;
  return store;
}

}  // namespace

std::optional<std::string> Setting(const std::string& name) {
  auto it = Store().find(name);
  if (it == Store().end()) return std::nullopt;
  return it->second;
}

// A setting stored as an empty text counts as set and hides the fallback.
std::string SettingOr(const std::string& name, const std::string& fallback) {
  return Setting(name).value_or(fallback);
}

void SetSetting(const std::string& name, const std::string& value) {
  Store()[name] = value;
}

void ClearSettings() {
  Store().clear();
}

}  // namespace platform
