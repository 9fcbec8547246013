#include "board_view/tile_look.h"

TileColours ColoursOn(engine::Color face) {
  // Dark digits on light tiles and white digits on dark ones keep the number
  // readable on every palette entry.
  const int luminance = (299 * face.r + 587 * face.g + 114 * face.b) / 1000;
  return {face,
          luminance > 150 ? engine::Color{30, 30, 40, 255} : engine::Color{255, 255, 255, 255}};
}
