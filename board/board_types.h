// The board's value types: states, the search grid's squares and the groups a
// search finds.
#pragma once

#include <cstdint>
#include <string>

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

// A square's part in the running search.
enum class CellState : std::int32_t {
  IDLE = 0,
  MATCHING = 1,  // visited by the running search, other value
  SAME = 2,      // in the running search's group
  MATCHED = 3,   // in a group this search has recorded
};

// One square of the search grid.
struct BaseCellMatchData {
  std::int32_t BaseCellidx_ = 0;
  std::int32_t Value_ = 0;
  std::int32_t row_ = 0;
  std::int32_t col_ = 0;
  CellState state_ = CellState::IDLE;

  BaseCellMatchData() = default;
  BaseCellMatchData(std::int32_t idx, std::int32_t value, std::int32_t col, std::int32_t row,
                    CellState state)
      : BaseCellidx_(idx), Value_(value), row_(row), col_(col), state_(state) {}
  BaseCellMatchData ShallowCopy() const { return *this; }
};

// One group found by a search: the square it merges into and all its squares,
// ascending, as decimal indices joined by ",", and as a mask (bit i: square i).
struct SameActCellData {
  std::int32_t BaseActCell = 0;
  std::string SameCell;
  std::uint64_t squares = 0;

  SameActCellData() = default;
  SameActCellData(std::int32_t baseActCell, std::string sameCell, std::uint64_t squareMask)
      : BaseActCell(baseActCell), SameCell(std::move(sameCell)), squares(squareMask) {}
};
