// The board's value types: what a tap means now, and the groups a search finds.
#pragma once

#include <cstdint>

// What a tap on a tile means now.
enum class PlayState : std::int32_t {
  IsPlay = 0,  // a tap raises the tile and starts a turn
  IsMove = 1,  // only for the instant of starting a turn
  IsPause = 2,
  IsEnd = 3,   // game over, or not yet begun: taps do nothing
  Bonus1 = 4,  // the next tap removes the tapped tile
  Bonus2 = 5,  // the next tap removes every tile of the tapped value
  Bonus3 = 6,  // item popups open: taps do nothing
  Bonus4 = 7,
};

// One group found by a search: the square its search started from (the lowest)
// and all its squares as a mask (bit i: square i).
struct SameActCellData {
  std::int32_t BaseActCell = 0;
  std::uint64_t squares = 0;

  SameActCellData() = default;
  SameActCellData(std::int32_t baseActCell, std::uint64_t squareMask)
      : BaseActCell(baseActCell), squares(squareMask) {}
};
