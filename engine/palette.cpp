/*
 * Parses the built-in palette JSON on the first request for a named colour and answers later names
 * from the resulting map. Texts that start with '#' go straight to ParseColor.
 */
#include "engine/palette.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/palette_json.h"

namespace engine {
namespace {

using Palette = std::map<std::string, Color, std::less<>>;

Palette ReadPalette() {
  const nlohmann::json file = nlohmann::json::parse(kPaletteJson);
  Palette palette;
  for (const auto& [name, colour] : file.items()) {
    palette.emplace(name, ParseColor(colour.get<std::string>()));
  }
  return palette;
}

const Palette& ThePalette() {
  // If reading throws, the static stays uninitialised and the next call parses again.
  static const Palette palette = ReadPalette();
  return palette;
}

}  // namespace

Color PaletteColor(std::string_view name) {
  const Palette& palette = ThePalette();
  // The map's std::less<> compares the view directly, so no string is made for a lookup.
  const auto found = palette.find(name);
  if (found == palette.end()) {
    throw std::invalid_argument("colour '" + std::string(name) + "' is not in the palette");
  }
  return found->second;
}

Color ResolveColor(const std::string& text) {
  return text.starts_with('#') ? ParseColor(text) : PaletteColor(text);
}

}  // namespace engine
