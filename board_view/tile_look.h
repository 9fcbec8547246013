// The look a tile shows for a value: its number and the value's colour. Board
// tiles and sliding tiles share it.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

// Writes `value` in decimal digits into `text`, reusing its storage.
void WriteDecimal(engine::Watched<std::string>& text, int value);

// The number's font size: smaller from three digits on so that it still fits.
int TileFontSize(int value);

// Writes `value`'s look onto a tile face and its number.
void ShowTileValue(engine::Image& face, engine::Text& number, int value, engine::Color color);
