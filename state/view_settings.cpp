#include "state/view_settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

namespace view_settings {

void Load() {
  Current() = ViewSettings{};
  try {
    const std::optional<platform::Bytes> bytes =
        save_files::ReadSaveFile(save_files::PathOf(kFile));
    if (!bytes) return;
    const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end());
    Current().reduceMotion = json.at("reduceMotion").get<bool>();
  } catch (const std::exception& e) {
    // Kept aside and told as an unreadable save file is, so that the player
    // knows the choice was lost and the next write cannot hide the bad file.
    LogFailure("view_settings::Load error=",
               std::runtime_error(e.what() + save_files::KeepUnreadable(kFile)));
  }
}

void Save() {
  CatchAll("view_settings::Save error=", [] {
    const std::string text = nlohmann::json{{"reduceMotion", Current().reduceMotion}}.dump();
    platform::WriteAllBytesAtomic(save_files::PathOf(kFile), {text.begin(), text.end()});
  });
}

}  // namespace view_settings
