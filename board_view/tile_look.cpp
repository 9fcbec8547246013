#include "board_view/tile_look.h"

#include <charconv>
#include <string>

#include "state/number_format.h"

namespace {

// Dark digits on light tiles and white digits on dark ones keep the number readable
// on every palette entry.
engine::Color NumberColourOn(engine::Color tile) {
  const int luminance = (299 * tile.r + 587 * tile.g + 114 * tile.b) / 1000;
  return luminance > 150 ? engine::Color{30, 30, 40, 255} : engine::Color{255, 255, 255, 255};
}

}  // namespace

void WriteDecimal(engine::Watched<std::string>& text, int value) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  OverwriteText(text, {digits, static_cast<std::size_t>(end - digits)});
}

int TileFontSize(int value) {
  return value < 100 ? 200 : 150;
}

void ShowTileValue(engine::Image& face, engine::Text& number, int value, engine::Color color) {
  WriteDecimal(number.text, value);
  number.fontSize = TileFontSize(value);
  number.color = NumberColourOn(color);
  face.color = color;
}
