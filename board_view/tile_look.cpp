#include "board_view/tile_look.h"

#include <string>

#include "state/number_format.h"

void WriteDecimal(engine::Watched<std::string>& text, int value) {
  char digits[12];
  char* const end = digits + sizeof digits;
  char* start = end;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--start = '-';
  OverwriteText(text, {start, static_cast<std::size_t>(end - start)});
}

int TileFontSize(int value) {
  return value < 100 ? 200 : 150;
}

TileColours ColoursOn(engine::Color face) {
  // Dark digits on light tiles and white digits on dark ones keep the number
  // readable on every palette entry.
  const int luminance = (299 * face.r + 587 * face.g + 114 * face.b) / 1000;
  return {face,
          luminance > 150 ? engine::Color{30, 30, 40, 255} : engine::Color{255, 255, 255, 255}};
}

void ShowTileValue(engine::Image& face, engine::Text& number, int value,
                   const TileColours& colours) {
  WriteDecimal(number.text, value);
  number.fontSize = TileFontSize(value);
  number.color = colours.number;
  face.color = colours.face;
}
