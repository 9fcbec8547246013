#include "board/board_model.h"

#include <bit>

namespace board {
namespace {

// Squares of the left column, whose left step leaves the board.
constexpr Squares kLeftColumn = [] {
  Squares mask = 0;
  for (int row = 0; row < kRows; ++row) mask |= Bit(row * kCols);
  return mask;
}();

// True when `squares` holds at least three squares: two cleared lowest bits leave
// some. Cheaper than a population count on processors without one.
constexpr bool HasThreeOrMore(Squares squares) {
  squares &= squares - 1;
  squares &= squares - 1;
  return squares != 0;
}

}  // namespace

Groups FindGroups(const Values& values) {
  // Edge masks: bit i of `right` (`up`) is set when square i holds a tile equal to
  // its right (upper) neighbour. A left step is the right step read backwards.
  Squares right = 0;
  Squares up = 0;
  for (int row = 0, square = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col, ++square) {
      const std::int32_t v = values[square];
      if (v < 1) continue;
      if (col < kCols - 1 && values[square + 1] == v) right |= Bit(square);
      if (row < kRows - 1 && values[square + kCols] == v) up |= Bit(square);
    }
  }
  const Squares left = (right << 1) & ~kLeftColumn;
  Groups groups;
  Squares matched = 0;
  // A square with no equal neighbour to step to cannot start a group.
  for (Squares starts = right | up | left; starts != 0; starts &= starts - 1) {
    const int start = std::countr_zero(starts);
    if (matched & Bit(start)) continue;
    Squares group = Bit(start);
    for (Squares before = 0; group != before;) {
      before = group;
      group |= ((group & right) << 1) | ((group & up) << kCols) | ((group & left) >> 1);
      group &= ~matched;
    }
    if (!HasThreeOrMore(group)) continue;
    matched |= group;
    groups.items[groups.count++] = Group{start, group};
  }
  return groups;
}

std::int32_t MergeTarget(const Group& group, std::int32_t tapCell) {
  const bool tapped = tapCell >= 1 && tapCell < kCells && (group.squares & Bit(tapCell)) != 0;
  return tapped ? tapCell : group.lowest;
}

Merge ApplyMerge(Values& values, Figures& figures, const Group& group) {
  Merge merge;
  merge.target = MergeTarget(group, figures.tapCell);
  if (merge.target < 0 || merge.target >= kCells) return {};
  if (figures.tapCell >= 1 && merge.target == figures.tapCell) figures.tapCell = -1;
  merge.removed = group.squares & ~Bit(merge.target);
  for (Squares left = merge.removed; left != 0; left &= left - 1) {
    const int square = std::countr_zero(left);
    merge.removedValue[square] = values[square];
    figures.score += 2.0 * values[square];
    values[square] = 0;
  }
  merge.newValue = values[merge.target] += 1;
  figures.score += 3.0 * merge.newValue;
  if (merge.newValue > figures.maxValue) figures.maxValue = merge.newValue;
  merge.size = std::popcount(group.squares);
  figures.gems += merge.size;
  if (figures.mergeCount < kTapsMax) figures.tapsLeft += 1;
  figures.mergeCount += 1;
  if (figures.tapsLeft > kTapsMax) figures.tapsLeft = kTapsMax;
  return merge;
}

Squares Fall(Values& values) {
  Squares changed = 0;
  for (int col = 0; col < kCols; ++col) {
    for (int hole = col; hole < kCells; hole += kCols) {
      if (values[hole] > 0) continue;
      for (int above = hole + kCols; above < kCells; above += kCols) {
        if (values[above] < 1) continue;
        values[hole] += values[above];
        values[above] = 0;
        changed |= Bit(hole) | Bit(above);
        break;
      }
    }
  }
  return changed;
}

Range NewTileRange(std::int32_t m) {
  if (m <= 9) return {1, 6};
  if (m <= 11) return {2, 7};
  if (m == 12) return {2, 8};
  if (m == 13) return {2, 9};
  if (m <= 15) return {3, 10};
  if (m <= 17) return {4, 11};
  if (m <= 29) return {m - 15, m - 7};
  return {m - 16, m - 7};
}

bool Tap(Values& values, Figures& figures, int square) {
  if (figures.tapsLeft <= 0) return false;
  figures.tapsLeft -= 1;
  figures.tapCell = square;
  values[square] += 1;
  if (values[square] > figures.maxValue) figures.maxValue = values[square];
  return true;
}

void RemoveTile(Values& values, int square) {
  values[square] = 0;
}

Squares RemoveValue(Values& values, std::int32_t value) {
  Squares removed = 0;
  for (int square = 0; square < kCells; ++square) {
    if (values[square] != value) continue;
    values[square] = 0;
    removed |= Bit(square);
  }
  return removed;
}

void AddTap(Figures& figures) {
  figures.tapsLeft += 1;
}

bool IsOver(const Figures& figures) {
  return figures.tapsLeft <= 0;
}

bool IsLoadableValue(std::int32_t value) {
  return value >= 0 && value <= kMaxTileValue;
}

}  // namespace board
