// The look a tile shows for a value: its number and the value's colour. Board
// tiles and sliding tiles share it.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

// The number's font size: smaller from three digits on so that it still fits.
inline int TileFontSize(int value) {
  return value < 100 ? 200 : 150;
}

// The colours of a tile's look: its face's, and its number's, which stays
// readable on it.
struct TileColours {
  engine::Color face;
  engine::Color number;
};

// The colours of a tile whose face is `face`.
TileColours ColoursOn(engine::Color face);

// Writes `value`'s look onto a tile face and its number. Inline: every tile
// write of a turn goes through it, most of them leaving the tile as it was.
inline void ShowTileValue(engine::Image& face, engine::Text& number, int value,
                          const TileColours& colours) {
  number.text.ShowDecimal(value);
  number.fontSize = TileFontSize(value);
  number.color = colours.number;
  face.color = colours.face;
}
