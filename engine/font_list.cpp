/*
 * Picks the first entry of a JSON font list that is a regular file, so the order of the list is
 * the order of preference; a file that cannot be opened or parsed, or a list without a match, ends
 * in std::runtime_error.
 */
#include "engine/font_list.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

std::string FindTextFont(const std::string& fontsJsonPath) {
  std::ifstream in(fontsJsonPath);
  if (!in) throw std::runtime_error(fontsJsonPath + ": cannot be opened");
  std::vector<std::string> candidates;
  try {
    // A missing key or an element that is not a string throws here too, and leaves through the
    // same catch as bad syntax.
    candidates = nlohmann::json::parse(in).at("text").get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    throw std::runtime_error(fontsJsonPath + ": needs a list of font paths under \"text\" (" +
                             e.what() + ")");
  }
  const std::filesystem::path base = std::filesystem::path(fontsJsonPath).parent_path();
  std::string tried;
  for (const std::string& candidate : candidates) {
    const std::filesystem::path path = base / candidate;  // an absolute entry stays as it is
    if (std::filesystem::is_regular_file(path)) return path.string();
    tried += "\n  " + path.string();
  }
  throw std::runtime_error("no font of " + fontsJsonPath +
                           " is installed (install fonts-nanum); tried:" + tried);
}

}  // namespace engine
