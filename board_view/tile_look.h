// The look a tile shows for a value: its number and the value's colour. Board
// tiles and sliding tiles share it.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

// The number's font size: smaller from three digits on so that it still fits.
int TileFontSize(int value);

// Writes `value`'s look onto a tile face and its number.
void ShowTileValue(engine::Image& face, engine::Text& number, int value, engine::Color color);
