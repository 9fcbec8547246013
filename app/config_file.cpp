#include "app/config_file.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/settings.h"

namespace app {

void LoadConfigFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the config file " + path);
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("the config file " + path + " is not valid JSON: " + e.what());
  }
  if (!data.is_object()) {
    throw std::runtime_error("the config file " + path + " must hold a JSON object");
  }
  for (const auto& [name, value] : data.items()) {
    platform::SetSetting(name, value.is_string() ? value.get<std::string>() : value.dump());
  }
}

}  // namespace app
