// Painting the play screen's frames while a turn runs, in software at the
// window's default 540x960: each frame whole, or only what changed since the
// last one, as the software window paints.
//
// Goal: the window's frame during a turn under 1.5 ms of CPU, painting included
// (measured from outside by bench/window_play.py).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include "board/base_cell.h"
#include "board/cls_play.h"
#include "engine/draw_list.h"
#include "game/game_components.h"
#include "headless/harness.h"
#include "platform/assets_dir.h"
#include "sdl/painter.h"
#include "sdl/viewport.h"
#include "state/cls_data.h"

namespace {

// The draw lists of a turn in which a tap makes three in a row merge: tiles
// slide, new ones drop in and score labels rise.
std::vector<engine::DrawList> TurnFrames() {
  headless::HeadlessHarness game{RegisterGameComponents};
  game.LoadScreen("GamePlay");
  ClsPlay& play = *ClsPlay::instance;
  while (play.IsPlayMoving) game.RunFrames(1);
  // The first game opens with the help shown; the player closes it.
  if (game.IsShown("PanHelp") && !game.Tap("BtnHideHelpClick")) std::abort();
  board::Values board;
  for (int s = 0; s < 36; ++s) board[s] = 20 + (s % 6 + 2 * (s / 6)) % 5;
  board[0] = 5;
  board[1] = board[2] = 6;
  play.PutBoard(board);
  game.RunFrames(1);
  ClsData::GamePlayCurr.RestCnt_ = 6;
  play.PlayState_ = PlayState::IsPlay;
  play.Cell(0).OnClick();
  std::vector<engine::DrawList> frames;
  while (play.IsPlayMoving) {
    game.RunFrames(1);
    game.engine().BuildDrawList(frames.emplace_back());
  }
  return frames;
}

class SoftwareSurface {
 public:
  SoftwareSurface()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
        painter_(renderer_.get(), platform::AssetsDir()) {}

  sdl::Painter& painter() { return painter_; }
  void Present() { SDL_RenderPresent(renderer_.get()); }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
  sdl::Painter painter_;
};

// One frame of the turn a time, round and round; `changes` paints only what changed.
void PaintTurn(benchmark::State& state, bool changes) {
  const std::vector<engine::DrawList> frames = TurnFrames();
  const sdl::Viewport view = sdl::FitViewport(1440, 2560, 540, 960);
  SoftwareSurface out;
  std::size_t next = 0;
  for (auto _ : state) {
    const engine::DrawList& frame = frames[next];
    // The jump from the turn's end back to its start is no frame the game shows.
    if (changes && next != 0) {
      out.painter().PaintChanges(frame, view);
    } else {
      out.painter().Paint(frame, view);
    }
    out.Present();
    next = (next + 1) % frames.size();
  }
  state.counters["frames/turn"] = static_cast<double>(frames.size());
}

void BM_PaintTurnFramesWhole(benchmark::State& state) {
  PaintTurn(state, false);
}
BENCHMARK(BM_PaintTurnFramesWhole)->Unit(benchmark::kMicrosecond);

void BM_PaintTurnFramesChangesOnly(benchmark::State& state) {
  PaintTurn(state, true);
}
BENCHMARK(BM_PaintTurnFramesChangesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
