#include "board_view/tile_look.h"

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
  number.text.ShowDecimal(value);
  number.fontSize = TileFontSize(value);
  number.color = colours.number;
  face.color = colours.face;
}
