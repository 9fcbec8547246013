// The --config file: a JSON object of settings (remote database URL, store page
// URL, leaderboard ids, ...) put into platform's settings store.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Stores every top-level entry of the JSON object in `path` as a setting: texts as
// they are, other values as their JSON text. Throws std::runtime_error naming the
// file when it cannot be read or is not a JSON object.
void LoadConfigFile(const std::string& path);

// Likewise for the text of a config file; `path` names it in messages.
void LoadConfigText(std::string_view text, const std::string& path);

}  // namespace app
