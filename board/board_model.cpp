#include "board/board_model.h"

#include <bit>
#include <cstring>

namespace board {
namespace {

// Squares of the right column, whose right step leaves the board.
constexpr Squares kRightColumn = [] {
  Squares mask = 0;
  for (int row = 0; row < kRows; ++row) mask |= Bit(row * kCols + kCols - 1);
  return mask;
}();

// Bit i of the result is byte i of `flags`, each 0 or 1. A multiplication
// gathers the low bits of eight bytes into its top byte.
// NOTE: reads the bytes in host order; the targets of this game are all little-endian.
template <std::size_t N>
Squares PackFlags(const std::uint8_t (&flags)[N]) {
  static_assert(N % 8 == 0 && N <= 64);
  Squares bits = 0;
  for (std::size_t at = 0; at < N; at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, flags + at, 8);
    bits |= ((eight * 0x0102040810204080ull) >> 56) << at;
  }
  return bits;
}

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
  // Every square is compared, without a branch, into a byte of its own (which
  // the compiler does several squares at a time); the bytes are then packed into
  // bits. A right step out of the right column compares with the next row's
  // first square, and is masked off.
  std::uint8_t rightFlags[40] = {};
  std::uint8_t upFlags[32] = {};
  for (int square = 0; square < kCells - 1; ++square) {
    const std::int32_t v = values[square];
    rightFlags[square] = (v > 0) & (values[square + 1] == v);
  }
  for (int square = 0; square < kCells - kCols; ++square) {
    const std::int32_t v = values[square];
    upFlags[square] = (v > 0) & (values[square + kCols] == v);
  }
  const Squares right = PackFlags<sizeof rightFlags>(rightFlags) & ~kRightColumn;
  const Squares up = PackFlags<sizeof upFlags>(upFlags);
  const Squares left = right << 1;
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
  merge.removed = group.squares & ~Bit(merge.target);
  for (Squares left = merge.removed; left != 0; left &= left - 1) {
    const int square = std::countr_zero(left);
    merge.removedValue[square] = values[square];
  }
  merge.newValue = MergeGroup(values, figures, group);
  merge.size = std::popcount(group.squares);
  return merge;
}

std::int32_t MergeGroup(Values& values, Figures& figures, const Group& group) {
  const std::int32_t target = MergeTarget(group, figures.tapCell);
  if (target < 0 || target >= kCells) return 0;
  if (figures.tapCell >= 1 && target == figures.tapCell) figures.tapCell = -1;
  for (Squares left = group.squares & ~Bit(target); left != 0; left &= left - 1) {
    const int square = std::countr_zero(left);
    figures.score += 2.0 * values[square];
    values[square] = 0;
  }
  const std::int32_t newValue = values[target] += 1;
  figures.score += 3.0 * newValue;
  if (newValue > figures.maxValue) figures.maxValue = newValue;
  figures.gems += std::popcount(group.squares);
  if (figures.mergeCount < kTapsMax) figures.tapsLeft += 1;
  figures.mergeCount += 1;
  if (figures.tapsLeft > kTapsMax) figures.tapsLeft = kTapsMax;
  return newValue;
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

std::int32_t GroupMakingTap(const Values& values) {
  Values tapped = values;
  for (int square = 0; square < kCells; ++square) {
    if (values[square] <= 0) continue;
    ++tapped[square];
    const bool groups = !FindGroups(tapped).empty();
    --tapped[square];
    if (groups) return square;
  }
  return -1;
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
