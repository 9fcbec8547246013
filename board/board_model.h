// The rules of the board as plain values: the 36 tile values and the figures a
// turn changes go in; the changed values and figures, and what happened for the
// views to show, come out. No engine, no views, no state record, no clock.
//
//   board::Values values = ...;
//   board::Figures figures{.tapsLeft = 6};
//   if (board::Tap(values, figures, 14)) board::PlayTurn(values, figures, draw);
#pragma once

#include <array>
#include <cstdint>

namespace board {

inline constexpr int kCols = 6;
inline constexpr int kRows = 6;
inline constexpr int kCells = kCols * kRows;
inline constexpr std::int32_t kTapsMax = 6;
// The highest tile value a loaded board or game may hold. Play raises a tile by
// one per tap or merge, so real games stay far below; the bound keeps every sum
// and product of values far from the int32 limit.
inline constexpr std::int32_t kMaxTileValue = 1'000'000;

// Tile values by square index (row * 6 + col, row 0 at the bottom); 0 is empty.
using Values = std::array<std::int32_t, kCells>;
// A set of squares: bit i is square i.
using Squares = std::uint64_t;

constexpr Squares Bit(int square) {
  return Squares{1} << square;
}
inline constexpr Squares kAllSquares = (Squares{1} << kCells) - 1;

// One group of three or more: the square its search started from (its lowest,
// leftmost among the lowest) and all its squares.
struct Group {
  std::int32_t lowest = 0;
  Squares squares = 0;
  friend bool operator==(const Group&, const Group&) = default;
};

// The groups of one search, in the order found (ascending lowest square).
struct Groups {
  std::array<Group, kCells / 3> items{};
  int count = 0;

  bool empty() const { return count == 0; }
  const Group* begin() const { return items.data(); }
  const Group* end() const { return items.data() + count; }
};

// The figures a turn reads and changes.
struct Figures {
  double score = 0;
  std::int32_t maxValue = 0;  // the best tile of the game
  std::int32_t tapsLeft = kTapsMax;
  double gems = 0;              // owned, across games
  std::int32_t tapCell = -1;    // the tapped square until it becomes a merge target
  std::int32_t mergeCount = 0;  // merges of the running turn: the first six refund a tap
};

// What one merge did: every square but the target slid into the target.
struct Merge {
  std::int32_t target = -1;
  Squares removed = 0;    // the squares merged away
  Values removedValue{};  // their values before, by square
  std::int32_t newValue = 0;
  std::int32_t size = 0;  // squares of the group, target included: the gems paid
};

// An inclusive range of new tile values.
struct Range {
  std::int32_t low;
  std::int32_t high;
};

// One search: the groups of three or more equal tiles joined by steps right, up
// or left, scanning from the bottom row up and left to right in each row.
Groups FindGroups(const Values& values);

// The square a group merges into: the tapped square when it is in the group,
// else the group's lowest.
std::int32_t MergeTarget(const Group& group, std::int32_t tapCell);

// Merges `group` into its target: score, best tile, gems and the tap refund.
Merge ApplyMerge(Values& values, Figures& figures, const Group& group);
// The same merge without its record for the views; the target's new value.
std::int32_t MergeGroup(Values& values, Figures& figures, const Group& group);

// Lets the tiles of each column fall into the holes below them; the changed squares.
Squares Fall(Values& values);

// The range new tiles are drawn from, by the best tile of the game: it climbs so
// that the board keeps offering merges near the player's level.
Range NewTileRange(std::int32_t maxValue);

// Fills every hole with `draw`(low, high), column by column from the bottom; the
// filled squares.
template <class Draw>
Squares Refill(Values& values, std::int32_t maxValue, Draw&& draw) {
  const Range range = NewTileRange(maxValue);
  Squares filled = 0;
  for (int col = 0; col < kCols; ++col) {
    for (int square = col; square < kCells; square += kCols) {
      if (values[square] > 0) continue;
      values[square] += draw(range.low, range.high);
      filled |= Bit(square);
    }
  }
  return filled;
}

// Fall, then Refill, in one pass over each column: the same values and the same
// draws in the same order, for a whole turn that shows nothing.
template <class Draw>
void FallAndRefill(Values& values, std::int32_t maxValue, Draw&& draw) {
  const Range range = NewTileRange(maxValue);
  for (int col = 0; col < kCols; ++col) {
    // The column's tiles move down in order over the holes; the holes end on top.
    int to = col;
    for (int from = col; from < kCells; from += kCols) {
      const std::int32_t value = values[from];
      values[to] = value;
      to += kCols * (value > 0);
    }
    for (; to < kCells; to += kCols) values[to] = draw(range.low, range.high);
  }
}

// A tap on `square`: spends a tap and raises the tile. False, and nothing
// changes, when no tap is left.
bool Tap(Values& values, Figures& figures, int square);

// The lowest square whose tap makes a group, or -1 when no tap does.
std::int32_t GroupMakingTap(const Values& values);

// Item 1: empties `square`.
void RemoveTile(Values& values, int square);
// Item 2: empties every tile of `value`; the emptied squares.
Squares RemoveValue(Values& values, std::int32_t value);
// Item 3: one more tap.
void AddTap(Figures& figures);

// The game is over when a turn ends with no tap left.
bool IsOver(const Figures& figures);

// Whether a loaded board or game may hold `value` as a tile or a best tile.
bool IsLoadableValue(std::int32_t value);

// What a whole turn did.
struct TurnOutcome {
  int merges = 0;
  int refills = 0;
};

// A whole turn without pauses: searches and merges until a search finds nothing,
// then falls and refills, until a search after a refill finds nothing. Bots and
// benchmarks play with it; the board engine paces the same steps.
template <class Draw>
TurnOutcome PlayTurn(Values& values, Figures& figures, Draw&& draw) {
  TurnOutcome outcome;
  figures.mergeCount = 0;
  for (;;) {
    int subMerges = 0;
    for (Groups groups = FindGroups(values); !groups.empty(); groups = FindGroups(values)) {
      ++subMerges;
      for (const Group& group : groups) MergeGroup(values, figures, group);
      outcome.merges += groups.count;
    }
    if (subMerges == 0) return outcome;
    FallAndRefill(values, figures.maxValue, draw);
    ++outcome.refills;
  }
}

}  // namespace board
