// The board's costs on fresh boards (a new one every iteration): one search and
// one whole turn that merges, for the board model, for a plain edge-mask
// bitboard baseline written below, and for the play screen's driven turn with its
// display rewrites.
//
// Goals: the model's search within 1.2x the baseline search and the model's turn
// (search, merge, fall, refill) within 1.3x the baseline turn, in time; the
// driven turn within 3x the baseline turn in instructions
// (bench/board_instructions.sh counts them with callgrind, and times the
// kernels interleaved).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "board/base_cell.h"
#include "board/board_model.h"
#include "board/cls_play.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "game/game_components.h"
#include "headless/harness.h"
#include "state/cls_data.h"

namespace {

using board::Values;

// A cheap, seeded draw of new tiles, the same for the model and the baseline.
struct Draw {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  int operator()(int low, int high) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return low + static_cast<int>(state % static_cast<std::uint64_t>(high - low + 1));
  }
};

// The plain baseline: edge masks of equal neighbours built without a branch per
// square (compared into bytes, packed into bits), groups grown by shifts, each column compacted in
// one pass and its holes refilled from the top of the compacted tiles; no views, no records.
namespace baseline {

constexpr std::uint64_t kLeftColumn = 0x041041041ull;
constexpr std::uint64_t kRightColumn = kLeftColumn << 5;

struct Groups {
  std::uint64_t squares[12];
  int lowest[12];
  int count;
};

// Bit i is byte i of `flags` (0 or 1): a multiplication gathers eight at a time.
std::uint64_t Pack(const std::uint8_t* flags, int bytes) {
  std::uint64_t bits = 0;
  for (int at = 0; at < bytes; at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, flags + at, 8);
    bits |= ((eight * 0x0102040810204080ull) >> 56) << at;
  }
  return bits;
}

void Search(const Values& v, Groups& out) {
  std::uint8_t rightFlags[40] = {};
  std::uint8_t upFlags[32] = {};
  for (int i = 0; i < 35; ++i) rightFlags[i] = (v[i] > 0) & (v[i + 1] == v[i]);
  for (int i = 0; i < 30; ++i) upFlags[i] = (v[i] > 0) & (v[i + 6] == v[i]);
  const std::uint64_t right = Pack(rightFlags, 40) & ~kRightColumn;
  const std::uint64_t up = Pack(upFlags, 32);
  const std::uint64_t left = right << 1;
  std::uint64_t done = 0;
  out.count = 0;
  for (std::uint64_t starts = right | up | left; starts; starts &= starts - 1) {
    const int s = std::countr_zero(starts);
    if (done >> s & 1) continue;
    std::uint64_t g = std::uint64_t{1} << s;
    std::uint64_t before = 0;
    while (g != before) {
      before = g;
      g = (g | (g & right) << 1 | (g & up) << 6 | (g & left) >> 1) & ~done;
    }
    // Fewer than three squares when clearing the lowest two leaves none.
    const std::uint64_t lessTwo = g & (g - 1);
    if ((lessTwo & (lessTwo - 1)) == 0) continue;
    done |= g;
    out.squares[out.count] = g;
    out.lowest[out.count++] = s;
  }
}

struct Game {
  double score = 0;
  double gems = 0;
  int best = 0;
  int taps = 6;
  int merges = 0;
};

void Merge(Values& v, Game& game, std::uint64_t squares, int target) {
  for (std::uint64_t m = squares & ~(std::uint64_t{1} << target); m; m &= m - 1) {
    const int s = std::countr_zero(m);
    game.score += 2.0 * v[s];
    v[s] = 0;
  }
  const int w = ++v[target];
  game.score += 3.0 * w;
  game.best = std::max(game.best, w);
  game.gems += std::popcount(squares);
  game.taps = std::min(6, game.taps + (game.merges++ < 6));
}

// Each column's tiles slide down in order; its holes, now at the top, take new
// tiles from the bottom one up, column after column.
void FallAndRefill(Values& v, const Game& game, Draw& draw) {
  const board::Range range = board::NewTileRange(game.best);
  for (int col = 0; col < 6; ++col) {
    int to = col;
    for (int from = col; from < 36; from += 6) {
      const int value = v[from];
      v[to] = value;
      to += 6 * (value > 0);
    }
    for (; to < 36; to += 6) v[to] = draw(range.low, range.high);
  }
}

void Turn(Values& v, Game& game, Draw& draw) {
  game.merges = 0;
  Groups groups;
  for (;;) {
    bool merged = false;
    for (Search(v, groups); groups.count; Search(v, groups)) {
      merged = true;
      for (int k = 0; k < groups.count; ++k) Merge(v, game, groups.squares[k], groups.lowest[k]);
    }
    if (!merged) return;
    FallAndRefill(v, game, draw);
  }
}

}  // namespace baseline

// Random boards of tiles 1 to 6, each holding a group when `merging`.
std::vector<Values> FreshBoards(int count, bool merging) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(1, 6);
  std::vector<Values> boards;
  while (static_cast<int>(boards.size()) < count) {
    Values v{};
    for (auto& x : v) x = value(random);
    if (!merging || !board::FindGroups(v).empty()) boards.push_back(v);
  }
  return boards;
}

// The baseline and the model must find the same groups and play the same turns,
// or the comparison means nothing.
bool BaselineAgrees(const std::vector<Values>& boards) {
  for (const Values& b : boards) {
    baseline::Groups groups;
    baseline::Search(b, groups);
    const board::Groups found = board::FindGroups(b);
    if (groups.count != found.count) return false;
    for (int k = 0; k < groups.count; ++k) {
      if (groups.squares[k] != found.items[k].squares || groups.lowest[k] != found.items[k].lowest)
        return false;
    }
    Values model = b;
    Values plain = b;
    board::Figures figures;
    baseline::Game game;
    Draw modelDraw;
    Draw plainDraw;
    board::PlayTurn(model, figures, modelDraw);
    baseline::Turn(plain, game, plainDraw);
    if (model != plain || figures.score != game.score || figures.tapsLeft != game.taps ||
        figures.gems != game.gems || figures.maxValue != game.best)
      return false;
  }
  return true;
}

const std::vector<Values>& Boards() {
  static const std::vector<Values> boards = [] {
    auto made = FreshBoards(4096, true);
    if (!BaselineAgrees(made)) {
      std::fprintf(stderr, "the baseline disagrees with the board model\n");
      std::abort();
    }
    return made;
  }();
  return boards;
}

// Calls of the measured kernels, printed at exit, so that an instruction count
// over a whole run divides into a count per call.
long long g_calls = 0;
const int g_report = std::atexit([] { std::fprintf(stderr, "kernel calls: %lld\n", g_calls); });

[[gnu::noinline]] int BaselineSearchKernel(const Values& v) {
  ++g_calls;
  baseline::Groups groups;
  baseline::Search(v, groups);
  return groups.count;
}

[[gnu::noinline]] int ModelSearchKernel(const Values& v) {
  ++g_calls;
  return board::FindGroups(v).count;
}

[[gnu::noinline]] double BaselineTurnKernel(const Values& start, Draw& draw) {
  ++g_calls;
  Values v = start;
  baseline::Game game;
  baseline::Turn(v, game, draw);
  return game.score;
}

[[gnu::noinline]] double ModelTurnKernel(const Values& start, Draw& draw) {
  ++g_calls;
  Values v = start;
  board::Figures figures;
  board::PlayTurn(v, figures, draw);
  return figures.score;
}

template <class Kernel>
void OnFreshBoards(benchmark::State& state, Kernel kernel) {
  const auto& boards = Boards();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(kernel(boards[i++ % boards.size()]));
}

void BM_SearchBaseline(benchmark::State& state) {
  OnFreshBoards(state, BaselineSearchKernel);
}
BENCHMARK(BM_SearchBaseline);

void BM_SearchModel(benchmark::State& state) {
  OnFreshBoards(state, ModelSearchKernel);
}
BENCHMARK(BM_SearchModel);

void BM_TurnBaseline(benchmark::State& state) {
  Draw draw;
  OnFreshBoards(state, [&](const Values& v) { return BaselineTurnKernel(v, draw); });
}
BENCHMARK(BM_TurnBaseline);

void BM_TurnModel(benchmark::State& state) {
  Draw draw;
  OnFreshBoards(state, [&](const Values& v) { return ModelTurnKernel(v, draw); });
}
BENCHMARK(BM_TurnModel);

// The save directory on a memory file system, so that no disk wait enters the
// figures.
bool UseMemoryTempDir() {
  return setenv("TMPDIR", "/dev/shm", 1) == 0;
}

// A play screen with its opening turn finished and its help closed.
struct PlayScreen {
  bool tmp = UseMemoryTempDir();
  headless::HeadlessHarness game{RegisterGameComponents};
  PlayScreen() {
    game.LoadScreen("GamePlay");
    while (ClsPlay::instance->IsPlayMoving) game.RunFrames(1);
    if (game.IsShown("PanHelp")) (void)game.Tap("BtnHideHelpClick");
  }
  ClsPlay& play() { return *ClsPlay::instance; }
};

// A whole turn as the board engine drives it, its steps run back to back
// without the pauses between them: the model, the views it hands values to and
// the display rewrites after each merge. Each turn starts as a player's does,
// once the views of the last one have ended.
[[gnu::noinline]] void DrivenTurnKernel(ClsPlay& play) {
  ++g_calls;
  play.ShowPlayMessage(ClsPlay::kMovingStatus);
  play.SameMergeCnt = 0;
  for (;;) {
    int subMerges = 0;
    for (;;) {
      play.FindSameCell();
      if (play.SameActCell.empty()) break;
      ++subMerges;
      for (const SameActCellData& group : play.SameActCell) play.ResolveGroup(group);
    }
    if (subMerges == 0) break;
    play.MoveCellsDown();
    play.CreateCellsNew();
  }
  play.ShowPlayMessage(ClsPlay::kIdleStatus);
}

// Runs frames until no routine of the screen waits for a frame: every slide,
// label and spark of the last turn has ended, as they have when a player taps.
int SettleViews(PlayScreen& screen) {
  constexpr int kAtMost = 600;
  int frames = 0;
  while (frames < kAtMost && screen.game.engine().SecondsUntilDue() == 0) {
    screen.game.RunFrames(1);
    ++frames;
  }
  return frames;
}

void BM_DrivenTurn(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  const auto& boards = Boards();
  std::size_t i = 0;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frames += SettleViews(screen);
    const Values& b = boards[i++ % boards.size()];
    play.PutBoard(b);
    ClsData::GamePlayCurr.RestCnt_ = 6;
    state.ResumeTiming();
    DrivenTurnKernel(play);
  }
  state.counters["settling frames"] =
      benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
// A fixed count of turns: settling the views between two turns takes frames
// that the measured time leaves out, so a count chosen by that time would run
// for minutes.
BENCHMARK(BM_DrivenTurn)->Unit(benchmark::kMicrosecond)->Iterations(256);

// A tap and its whole turn on the play screen, paced on the fixed clock, frames
// and all.
void BM_DrivenTurnOnTheFixedClock(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  const auto& boards = Boards();
  std::size_t i = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Values& b = boards[i++ % boards.size()];
    play.PutBoard(b);
    ClsData::GamePlayCurr.RestCnt_ = 6;
    state.ResumeTiming();
    play.Cell(35).OnClick();
    while (play.IsPlayMoving) {
      screen.game.RunFrames(1);
      ++frames;
    }
  }
  state.counters["frames/turn"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrivenTurnOnTheFixedClock)->Unit(benchmark::kMicrosecond);

// Games of random taps played on the model alone, as a bot plays them.
void BM_BotGameOnTheModel(benchmark::State& state) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> square(0, 35);
  Draw draw;
  int taps = 0;
  for (auto _ : state) {
    Values v{};
    board::Figures figures;
    board::Refill(v, 0, draw);
    board::PlayTurn(v, figures, draw);
    while (!board::IsOver(figures)) {
      board::Tap(v, figures, square(random));
      board::PlayTurn(v, figures, draw);
      ++taps;
    }
    benchmark::DoNotOptimize(figures.score);
  }
  state.counters["taps/game"] = benchmark::Counter(taps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotGameOnTheModel)->Unit(benchmark::kMicrosecond);

// One headless frame of the play screen (update and draw list) while a turn runs:
// tiles merge, slide and labels rise. Whenever the turn has settled the board is
// one of the fresh boards that hold a group, and a new turn starts on it.
void BM_PlayScreenFrameDuringATurn(benchmark::State& state) {
  PlayScreen screen;
  ClsPlay& play = screen.play();
  engine::DrawList list;
  const auto& boards = Boards();
  std::size_t next = 0;
  int turns = 0;
  int merges = 0;
  for (auto _ : state) {
    if (!play.IsPlayMoving) {
      state.PauseTiming();
      if (turns > 0) merges += play.SameMergeCnt;
      play.PutBoard(boards[next++ % boards.size()]);
      ClsData::GamePlayCurr.RestCnt_ = 6;
      play.PlayState_ = PlayState::IsPlay;
      play.PlayStartTurn();
      ++turns;
      state.ResumeTiming();
    }
    screen.game.RunFrames(1);
    screen.game.engine().BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands.size());
  }
  state.counters["turns"] = turns;
  state.counters["merges/turn"] = turns > 1 ? static_cast<double>(merges) / (turns - 1) : 0;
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

}  // namespace
