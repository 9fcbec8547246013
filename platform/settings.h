// The app's settings store: named texts such as the remote database URL, the
// store page URL and the leaderboard ids, filled from the --config file.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The setting of that name, or nothing when it was never set.
std::optional<std::string> Setting(const std::string& name);

// The setting of that name, or `fallback` when it was never set.
std::string SettingOr(const std::string& name, const std::string& fallback);

// Sets or replaces one setting.
void SetSetting(const std::string& name, const std::string& value);

// Forgets every setting (tests).
void ClearSettings();

}  // namespace platform
