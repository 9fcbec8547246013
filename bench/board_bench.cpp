// The board engine's costs: one search, one paced turn.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "board/base_cell.h"
#include "board/cls_play.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "headless/harness.h"
#include "startup/game_components.h"
#include "state/cls_data.h"

namespace {

using Board = std::array<int, 36>;

std::vector<Board> RandomBoards(int count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(1, 6);
  std::vector<Board> boards(count);
  for (Board& b : boards) {
    for (int& v : b) v = value(random);
  }
  return boards;
}

// The baseline: a tight bit-mask flood fill with the same rule (steps right, up
// and left; groups of three or more), over a plain 6x6 array.
int CountGroupsBaseline(const Board& b) {
  std::uint64_t done = 0;
  int groups = 0;
  for (int start = 0; start < 36; ++start) {
    if (done >> start & 1) continue;
    std::uint64_t group = std::uint64_t{1} << start;
    std::uint64_t frontier = group;
    const int v = b[start];
    while (frontier) {
      const int at = __builtin_ctzll(frontier);
      frontier &= frontier - 1;
      const int col = at % 6;
      const int next[3] = {col < 5 ? at + 1 : -1, at < 30 ? at + 6 : -1, col > 0 ? at - 1 : -1};
      for (int n : next) {
        if (n < 0 || (group >> n & 1) || (done >> n & 1) || b[n] != v) continue;
        group |= std::uint64_t{1} << n;
        frontier |= std::uint64_t{1} << n;
      }
    }
    if (__builtin_popcountll(group) >= 3) {
      done |= group;
      ++groups;
    }
  }
  return groups;
}

void BM_FloodFillBaseline(benchmark::State& state) {
  const auto boards = RandomBoards(256);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CountGroupsBaseline(boards[(i++ / 64) & 255]));
}
BENCHMARK(BM_FloodFillBaseline);

// The save directory on a memory file system, where a game over's flushed writes
// cost no disk wait, so that the figures are the game's own work.
bool UseMemoryTempDir() {
  return setenv("TMPDIR", "/dev/shm", 1) == 0;
}

// A play screen with its opening turn finished.
struct PlayScreen {
  bool tmp = UseMemoryTempDir();
  headless::HeadlessHarness game{RegisterGameComponents};
  PlayScreen() {
    game.LoadScreen("GamePlay");
    while (ClsPlay::instance->IsPlayMoving) game.RunFrames(1);
  }
  ClsPlay& play() { return *ClsPlay::instance; }
};

void BM_Search(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  const auto boards = RandomBoards(256);
  std::size_t i = 0;
  for (auto _ : state) {
    // A new board every 64 searches: putting it on the tiles is not the search.
    if (i++ % 64 == 0) {
      const Board& b = boards[(i / 64) & 255];
      for (int s = 0; s < 36; ++s) play.Cell(s).Set_BaseCellValue(b[s]);
    }
    play.InitBaseCellMatchData_();
    play.FindSameCell();
    benchmark::DoNotOptimize(play.SameActCell.size());
  }
}
BENCHMARK(BM_Search);

void BM_WholeTurnOnTheFixedClock(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  int frames = 0;
  for (auto _ : state) {
    ClsData::GamePlayCurr.RestCnt_ = 6;
    play.PlayState_ = PlayState::IsPlay;
    play.Cell(14).OnClick();
    while (play.IsPlayMoving) {
      screen.game.RunFrames(1);
      ++frames;
    }
  }
  state.counters["frames/turn"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeTurnOnTheFixedClock)->Unit(benchmark::kMicrosecond);

}  // namespace

// One headless frame of the play screen (update and draw list) while a turn runs:
// tiles merge, slide and labels rise. The board is refreshed with a merging one
// whenever the turn has settled.
void BM_PlayScreenFrameDuringATurn(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  engine::DrawList list;
  for (auto _ : state) {
    if (!play.IsPlayMoving) {
      state.PauseTiming();
      for (int s = 0; s < 36; ++s) play.Cell(s).SetBaseCellData(1 + (s % 6 + s / 6) % 3);
      ClsData::GamePlayCurr.RestCnt_ = 6;
      play.PlayState_ = PlayState::IsPlay;
      play.PlayStartTurn();
      state.ResumeTiming();
    }
    screen.game.RunFrames(1);
    screen.game.engine().BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands.size());
  }
}
BENCHMARK(BM_PlayScreenFrameDuringATurn)->Unit(benchmark::kMicrosecond);

// One headless frame of the play screen while nothing moves.
void BM_PlayScreenFrameStill(benchmark::State& state) {
  PlayScreen screen;
  engine::DrawList list;
  for (auto _ : state) {
    screen.game.RunFrames(1);
    screen.game.engine().BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands.size());
  }
}
BENCHMARK(BM_PlayScreenFrameStill)->Unit(benchmark::kMicrosecond);
