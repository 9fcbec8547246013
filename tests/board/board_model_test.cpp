// The board model's rules, without a screen: search, merge, fall, refill, taps,
// items and the loadable values.
#include "board/board_model.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using board::Bit;
using board::Squares;
using board::Values;

Squares Set(std::initializer_list<int> squares) {
  Squares set = 0;
  for (int s : squares) set |= Bit(s);
  return set;
}

// A board in which no two neighbours are equal; values from 20 on.
Values Quiet() {
  // A step right adds 1 and a step up adds 2 modulo 5, so neighbours differ in both directions.
  // Square 7 (column 1, row 1) gets 23, square 8 gets 24 and square 13 gets 20.
  Values v{};
  for (int i = 0; i < board::kCells; ++i) v[i] = 20 + ((i % 6) + 2 * (i / 6)) % 5;
  return v;
}

// Callers pass values below 20, which the background of 20 to 24 cannot match, so a group can form
// only among the listed squares.
Values QuietWith(std::initializer_list<int> squares, int value) {
  Values v = Quiet();
  for (int s : squares) v[s] = value;
  return v;
}

// The search as the rules state it, square states and all: the reference the
// edge-mask search is held to.
std::vector<board::Group> ReferenceSearch(const Values& v) {
  // kSame marks squares of the group being grown, and kMatching those looked at whose value
  // differed. kMatched is final: the square belongs to a reported group and joins no other.
  enum State { kIdle, kMatching, kSame, kMatched };
  std::array<State, 36> state{};
  std::vector<board::Group> groups;
  int count = 0;
  auto reset = [&] {
    for (State& s : state) {
      if (s != kMatched) s = kIdle;
    }
  };
  // Spreads right, up and left but never down, since row 0 is the bottom. With equal tiles on 0,
  // 6, 7, 8 and 2, a start at 0 climbs to 6 and runs along to 8, but square 2 below it stays out.
  auto fill = [&](auto&& self, int at, int value) -> void {
    const int col = at % 6;
    const int next[3] = {col < 5 ? at + 1 : -1, at + 6 < 36 ? at + 6 : -1, col > 0 ? at - 1 : -1};
    for (int n : next) {
      if (n < 0 || state[n] != kIdle) continue;
      // Marked before the comparison, so a square with another value is looked at only once per
      // start.
      state[n] = kMatching;
      if (v[n] != value) continue;
      ++count;
      state[n] = kSame;
      self(self, n, value);
    }
  };
  for (int start = 0; start < 36; ++start) {
    if (state[start] != kIdle || v[start] < 1) continue;
    count = 0;
    reset();
    state[start] = kSame;
    fill(fill, start, v[start]);
    // The count leaves out the starting square, so 2 means a group of three. The reset matters
    // here because the loop skips squares that are not idle, and this attempt leaves the start and
    // its neighbours marked.
    if (count < 2) {
      reset();
      continue;
    }
    board::Group group{-1, 0};
    for (int i = 0; i < 36; ++i) {
      if (state[i] == kSame) {
        state[i] = kMatched;
        group.squares |= Bit(i);
        if (group.lowest < 0) group.lowest = i;
      } else if (state[i] == kMatching) {
        // Squares that only bordered this group must be idle again, or the check at the top of the
        // loop would pass them over as starts of their own groups.
        state[i] = kIdle;
      }
    }
    groups.push_back(group);
  }
  return groups;
}

std::vector<board::Group> Found(const Values& v) {
  const board::Groups groups = board::FindGroups(v);
  return {groups.begin(), groups.end()};
}

TEST(BoardModel, TheHintIsTheLowestSquareWhoseTapMakesAGroup) {
  board::Values quiet{};
  for (int i = 0; i < board::kCells; ++i) quiet[i] = 20 + ((i % 6) + 2 * (i / 6)) % 5;
  EXPECT_EQ(board::GroupMakingTap(quiet), -1);
  board::Values two = quiet;
  // Raising the 4 on square 2 completes a row of three 5s. Raising the 8 on square 14 would join
  // the 9s on 20 and 21, but 2 is the lower square.
  two[0] = two[1] = 5;
  two[2] = 4;
  two[20] = two[21] = 9;
  two[14] = 8;  // the column under square 20: the second group-making tap
  EXPECT_EQ(board::GroupMakingTap(two), 2);
  board::Values empty{};
  EXPECT_EQ(board::GroupMakingTap(empty), -1);
}

TEST(BoardSearch, FindsTheGroupsTheRulesDescribe) {
  struct Case {
    const char* name;
    Values values;
    std::vector<board::Group> groups;
  };
  Values twoGroups = QuietWith({0, 1, 2}, 7);
  // Squares 20, 26 and 32 stand above one another in column 2, six apart.
  for (int s : {20, 26, 32}) twoGroups[s] = 8;
  Values withHole = QuietWith({0, 1, 2}, 0);
  const Case cases[] = {
      {"nothing touches", Quiet(), {}},
      {"a pair is no group", QuietWith({3, 4}, 5), {}},
      {"a row of three", QuietWith({3, 4, 5}, 5), {{3, Set({3, 4, 5})}}},
      {"an L of four", QuietWith({0, 1, 2, 8}, 4), {{0, Set({0, 1, 2, 8})}}},
      {"a square of four", QuietWith({7, 8, 13, 14}, 9), {{7, Set({7, 8, 13, 14})}}},
      {"the arch leaves the square reached only downward",
       QuietWith({0, 6, 7, 8, 2}, 5),
       {{0, Set({0, 6, 7, 8})}}},
      {"a group started above its lowest square by a step down",
       QuietWith({1, 7, 6, 12}, 3),
       {{1, Set({1, 7, 6, 12})}}},
      {"two groups, the lower lowest first",
       twoGroups,
       {{0, Set({0, 1, 2})}, {20, Set({20, 26, 32})}}},
      {"empty squares never group", withHole, {}},
      {"a row does not wrap into the next", QuietWith({4, 5, 6}, 2), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.values), c.groups) << c.name;
}

TEST(BoardSearch, AgreesWithTheRulesSquareStatesOnManyBoards) {
  // The fixed seed repeats the same boards on each run with the same standard library, so a
  // reported round can be replayed.
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    // Few values, some holes: many groups, arches and groups side by side.
    std::uniform_int_distribution<int> value(0, 2 + round % 3);
    Values v{};
    for (auto& x : v) x = value(random);
    ASSERT_EQ(Found(v), ReferenceSearch(v)) << "round " << round;
  }
}

// The expected scores fit twice the value for each removed tile plus three times the merged value.
// Three 4s give 2 * 4 * 2 + 3 * 5 = 31, and four 9s give 3 * 9 * 2 + 3 * 10 = 84.
TEST(BoardMerge, ScoresPaysGemsAndMergesIntoTheRightSquare) {
  struct Case {
    const char* name;
    Values values;
    board::Group group;
    board::Figures before;
    int target;
    double score;
    int tapsLeft;
    int tapCell;
  };
  const board::Group threeFours{0, Set({0, 1, 2})};
  const Values fours = QuietWith({0, 1, 2}, 4);
  const Case cases[] = {
      {"three 4s into the lowest: 16 + 15", fours, threeFours, {.tapsLeft = 2}, 0, 31, 3, -1},
      {"into the tapped square", fours, threeFours, {.tapsLeft = 2, .tapCell = 2}, 2, 31, 3, -1},
      {"a tapped square elsewhere stays tapped",
       fours,
       threeFours,
       {.tapsLeft = 2, .tapCell = 9},
       0,
       31,
       3,
       9},
      {"square 0 never counts as tapped",
       fours,
       threeFours,
       {.tapsLeft = 2, .tapCell = 0},
       0,
       31,
       3,
       0},
      {"the sixth merge still refunds",
       fours,
       threeFours,
       {.tapsLeft = 1, .mergeCount = 5},
       0,
       31,
       2,
       -1},
      {"the seventh refunds nothing",
       fours,
       threeFours,
       {.tapsLeft = 1, .mergeCount = 6},
       0,
       31,
       1,
       -1},
      {"taps never exceed six", fours, threeFours, {.tapsLeft = 6}, 0, 31, 6, -1},
      {"four 9s: 54 + 30",
       QuietWith({7, 8, 13, 14}, 9),
       {7, Set({7, 8, 13, 14})},
       {},
       7,
       84,
       6,
       -1},
  };
  for (const Case& c : cases) {
    Values v = c.values;
    board::Figures f = c.before;
    const board::Merge merge = board::ApplyMerge(v, f, c.group);
    EXPECT_EQ(merge.target, c.target) << c.name;
    EXPECT_EQ(v[c.target], c.values[c.target] + 1) << c.name;
    EXPECT_EQ(merge.removed, c.group.squares & ~Bit(c.target)) << c.name;
    for (int s = 0; s < 36; ++s) {
      if (merge.removed & Bit(s)) {
        EXPECT_EQ(v[s], 0) << c.name;
        // The board already holds 0 here, so the merge result is where the old values can still be
        // read.
        EXPECT_EQ(merge.removedValue[s], c.values[s]) << c.name;
      }
    }
    EXPECT_DOUBLE_EQ(f.score, c.before.score + c.score) << c.name;
    // One gem for each square of the group, the target included.
    EXPECT_DOUBLE_EQ(f.gems, std::popcount(c.group.squares)) << c.name;
    // The background holds tiles of 20 and more, yet the best value becomes 5 or 10: it is carried
    // in the figures, not searched for on the board.
    EXPECT_EQ(f.maxValue, c.values[c.target] + 1) << c.name;
    EXPECT_EQ(f.tapsLeft, c.tapsLeft) << c.name;
    EXPECT_EQ(f.tapCell, c.tapCell) << c.name;
    EXPECT_EQ(f.mergeCount, c.before.mergeCount + 1) << c.name;
  }
}

TEST(BoardFall, ClosesEachColumnDownwardInOrderLeavingTheHolesOnTop) {
  Values v = Quiet();
  // Column 1: holes at rows 0 and 2; its tiles keep their order.
  v[1] = 0;
  v[13] = 0;
  const Values before = v;
  // From the bottom, column 1 goes from 0, 23, 0, 22, 24, 21 to 23, 22, 24, 21, 0, 0. The squares
  // left empty on top count as changed too.
  const Squares changed = board::Fall(v);
  EXPECT_EQ(v[1], before[7]);
  EXPECT_EQ(v[7], before[19]);
  EXPECT_EQ(v[13], before[25]);
  EXPECT_EQ(v[19], before[31]);
  EXPECT_EQ(v[25], 0);
  EXPECT_EQ(v[31], 0);
  EXPECT_EQ(changed, Set({1, 7, 13, 19, 25, 31}));
  for (int s = 0; s < 36; ++s) {
    if (s % 6 == 1) continue;
    EXPECT_EQ(v[s], before[s]) << s;
  }
}

TEST(BoardRefill, DrawsEachHoleColumnByColumnFromTheBottomInTheBestTilesRange) {
  Values v = Quiet();
  // Two holes top column 1 and one lies at the bottom of column 5. Square 5 has the lowest number
  // but is drawn last, because columns are taken from left to right.
  v[31] = v[25] = v[5] = 0;
  std::vector<std::pair<int, int>> asked;
  int next = 100;
  // The numbers from 100 on lie outside the requested range on purpose: they show which draw
  // landed on which square.
  const Squares filled = board::Refill(v, 20, [&](int low, int high) {
    asked.emplace_back(low, high);
    return next++;
  });
  EXPECT_EQ(filled, Set({5, 25, 31}));
  EXPECT_EQ(v[25], 100);
  EXPECT_EQ(v[31], 101);
  EXPECT_EQ(v[5], 102);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(3, {5, 13})));
}

TEST(BoardRefill, TheNewTileRangeClimbsWithTheBestTile) {
  // The low end does not rise at every step: it is 4 for a best tile of 17, 3 for 18 and 5 for 20.
  const std::pair<int, board::Range> cases[] = {
      {0, {1, 6}},   {9, {1, 6}},   {10, {2, 7}},   {11, {2, 7}},   {12, {2, 8}},
      {13, {2, 9}},  {14, {3, 10}}, {15, {3, 10}},  {16, {4, 11}},  {17, {4, 11}},
      {18, {3, 11}}, {20, {5, 13}}, {29, {14, 22}}, {30, {14, 23}}, {50, {34, 43}},
  };
  for (const auto& [best, range] : cases) {
    const board::Range got = board::NewTileRange(best);
    EXPECT_EQ(got.low, range.low) << best;
    EXPECT_EQ(got.high, range.high) << best;
  }
}

TEST(BoardTap, SpendsATapRaisesTheTileAndRefusesWithoutTaps) {
  Values v = Quiet();
  // Square 14 starts at 21, so the tap brings it level with the best value of 22 and uses up the
  // last tap, which ends the game.
  board::Figures f{.maxValue = 22, .tapsLeft = 1};
  EXPECT_TRUE(board::Tap(v, f, 14));
  EXPECT_EQ(v[14], Quiet()[14] + 1);
  EXPECT_EQ(f.tapsLeft, 0);
  EXPECT_EQ(f.tapCell, 14);
  EXPECT_EQ(f.maxValue, std::max(22, v[14]));
  EXPECT_TRUE(board::IsOver(f));
  // A refused tap must leave the board and the last tapped square as they were.
  const Values after = v;
  EXPECT_FALSE(board::Tap(v, f, 3));
  EXPECT_EQ(v, after);
  EXPECT_EQ(f.tapCell, 14);
}

TEST(BoardItems, RemoveATileAllTilesOfAValueOrAddATap) {
  Values v = QuietWith({0, 9, 33}, 5);
  EXPECT_EQ(board::RemoveValue(v, 5), Set({0, 9, 33}));
  for (int s : {0, 9, 33}) EXPECT_EQ(v[s], 0);
  board::RemoveTile(v, 14);
  EXPECT_EQ(v[14], 0);
  board::Figures f{.tapsLeft = 5};
  board::AddTap(f);
  EXPECT_EQ(f.tapsLeft, 6);
}

TEST(BoardTurn, ChainsMergesBeforeFallingAndEndsWhenARefillFindsNothing) {
  // Three 4s at the bottom left, the last one tapped, and two 5s beside them: the
  // merged 5 joins the 5s in the next search, before anything falls.
  Values v = QuietWith({0, 1, 2}, 4);
  v[3] = v[4] = 5;
  // Starting without taps shows the refunds: each of the two merges gives one back, so the turn
  // ends with 2 and the game goes on.
  board::Figures f{.tapsLeft = 0, .tapCell = 2};
  // The first merge turns square 2 into a 5, and the second makes it a 6. Columns 0, 1, 3 and 4
  // then drop by one and their top squares get equal new tiles. Column 2 keeps its old top tile
  // between them, so they form two pairs and no group.
  const board::TurnOutcome outcome = board::PlayTurn(v, f, [](int, int high) { return high + 40; });
  EXPECT_EQ(outcome.merges, 2);
  EXPECT_EQ(outcome.refills, 1);
  EXPECT_EQ(v[2], 6);
  EXPECT_DOUBLE_EQ(f.score, 31 + (2 * 5 * 2 + 3 * 6));
  EXPECT_EQ(f.tapsLeft, 2);
  EXPECT_FALSE(board::IsOver(f));
  EXPECT_TRUE(board::FindGroups(v).empty());
}

TEST(BoardLoad, AcceptsEmptySquaresAndTilesUpToTheBound) {
  const std::pair<std::int32_t, bool> cases[] = {
      {0, true},
      {1, true},
      {board::kMaxTileValue, true},
      {board::kMaxTileValue + 1, false},
      {-1, false},
      {INT32_MAX, false},
      {INT32_MIN, false},
  };
  for (const auto& [value, loadable] : cases)
    EXPECT_EQ(board::IsLoadableValue(value), loadable) << value;
}

}  // namespace
