/*
 * Turns a JSON file into settings in two steps: the file is read up to a size limit, then its text
 * is checked, parsed and stored entry by entry. Read and parse failures are rethrown with the path
 * in the message.
 */
#include "app/config_file.h"

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json_bounds.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace app {

void LoadConfigFile(const std::string& path) {
  platform::Bytes bytes;
  try {
    bytes = platform::ReadAllBytes(path, engine::kSmallJson.maxBytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot read the config file " + path + ": " + e.what());
  }
  LoadConfigText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path);
}

void LoadConfigText(std::string_view text, const std::string& path) {
  nlohmann::json data;
  try {
    // The bounds are checked before parse builds a tree from the text.
    engine::CheckJsonBounds(text, engine::kSmallJson);
    data = nlohmann::json::parse(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the config file " + path + " cannot be used: " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("the config file " + path + " is not valid JSON: " + e.what());
  }
  if (!data.is_object()) {
    throw std::runtime_error("the config file " + path + " must hold a JSON object");
  }
  // Nothing is stored until the whole text has parsed, so a malformed file leaves the settings
  // unchanged.
  for (const auto& [name, value] : data.items()) {
    platform::SetSetting(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
}

}  // namespace app
