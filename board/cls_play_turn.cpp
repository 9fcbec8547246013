// The tap's turn: the model's search, merge, fall and refill, paced by short
// waits, with the views shown what each step did.
#include <bit>

#include "board/base_cell.h"
#include "board/board_model.h"
#include "board/cls_play.h"
#include "board/play_hooks.h"
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "board_view/hint_ring.h"
#include "board_view/particle_burst.h"
#include "board_view/tile_motion.h"
#include "platform/system.h"
#include "sound/cls_sound_manager.h"
#include "sound/sound_bank.h"
#include "state/log_mgr.h"

using engine::Run;
using engine::Task;

namespace {

// Sparks halfway to white: they show on the dark board whatever the tile's colour.
engine::Color SparkColour(engine::Color tile) {
  const auto halfway = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 255) / 2); };
  return {halfway(tile.r), halfway(tile.g), halfway(tile.b), 255};
}

}  // namespace

void ClsPlay::TileTapped(int idx) {
  if (IsPlayMoving) return;
  switch (PlayState_) {
    case PlayState::IsPlay:
      TapInPlay(idx);
      break;
    case PlayState::Bonus1:
      UseItemOne(idx);
      break;
    case PlayState::Bonus2:
      UseItemTwo(idx);
      break;
    default:
      break;
  }
}

void ClsPlay::TapInPlay(int idx) {
  board::Figures figures = CurrentFigures();
  if (figures.tapsLeft <= 0) return;
  UndoPlayToTemp();
  if (FirstGameHint) FirstGameHint->Hide();
  const std::int32_t bestBefore = figures.maxValue;
  board::Tap(values_, figures, idx);
  ClsSoundManager::Play(sound::kClipTap);
  StoreFigures(figures);
  RefreshTapsLeft();
  ShowSquares(board::Bit(idx));
  if (TileMotion* motion = MotionAt(idx)) motion->Squash();
  if (figures.maxValue > bestBefore) RefreshScores();
  PlayStartTurn();
}

void ClsPlay::PlayStartTurn() {
  StartTurnRoutine(IEPlayStartTurn());
}

void ClsPlay::StartTurnRoutine(Task routine) {
  PlayState_ = PlayState::IsMove;
  StartCoroutine(std::move(routine));
  PlayState_ = PlayState::IsPlay;
}

Task ClsPlay::IEPlayStartTurn() {
  IsPlayMoving = true;
  ShowPlayMessage(kMovingStatus);
  co_await Step();
  SameMergeCnt = 0;
  chainStep_ = 0;
  for (;;) {
    int subMerges = 0;
    for (;;) {
      FindSameCell();
      if (SameActCell.empty()) break;
      ++subMerges;
      ++chainStep_;
      co_await Step();
      co_await Run(IEMergeCell());
      co_await Step();
    }
    if (subMerges == 0) break;
    co_await Step();
    co_await Step();
    co_await Run(IEMoveCellDown());
    co_await Step();
    co_await Run(IECreateCellNew());
    co_await Step();
    co_await Step();
  }
  ShowPlayMessage(kIdleStatus);
  if (board::IsOver(CurrentFigures())) RescueGameOver();
  IsPlayMoving = false;
  BtnUndo->SetActive(true);
  RefreshHint();
}

void ClsPlay::FindSameCell() {
  CatchAll("ClsPlay::FindSameCell error=", [&] {
    SameActCell.clear();
    for (const board::Group& group : board::FindGroups(values_))
      SameActCell.emplace_back(group.lowest, group.squares);
  });
}

Task ClsPlay::IEMergeCell() {
  // By index, re-checked after every wait: an undo may empty the list meanwhile.
  for (std::size_t i = 0; i < SameActCell.size(); ++i) {
    const SameActCellData group = SameActCell[i];
    ResolveGroup(group);
    co_await Step();
  }
  co_await OneFrame();
}

void ClsPlay::ResolveGroup(const SameActCellData& data) {
  const board::Group group{data.BaseActCell, data.squares};
  const board::Figures before = CurrentFigures();
  int col = 0;
  int row = 0;
  if (!BaseCellIdxGetColRow(board::MergeTarget(group, before.tapCell), col, row)) return;
  board::Figures figures = before;
  const board::Merge merge = board::ApplyMerge(values_, figures, group);
  StoreFigures(figures);
  ShowMerge(merge);
  ShowMergedFigures(before, figures);
  ClsSoundManager::Play(sound::MergeClipName(chainStep_));
  // The opening turn's merges come before the ring showed: the player's own
  // first merge ends the hint.
  if (hintSeen_) hintLasts_ = false;
  if (PassesBest(before.score, ClsData::GamePlayCurr.Score_)) CelebrateNewBest();
}

void ClsPlay::ShowMergedFigures(const board::Figures& before, const board::Figures& after) {
  // A merge moves the score and the gems, and gives a tap back until the taps
  // are full; the item counts and the status line stay.
  RefreshMoney();
  RefreshScores();
  if (after.tapsLeft != before.tapsLeft) RefreshTapsLeft();
}

bool ClsPlay::PassesBest(double before, double after) {
  // Strictly below before: a game left for the menu has put its score into the
  // best already, and coming back to it is no new record. No record is set
  // before the first game ends, so there is nothing to pass.
  const double best = ClsData::GamePlayTotal.Score_;
  return best > 0 && before < best && after > best;
}

void ClsPlay::CelebrateNewBest() const {
  ClsSoundManager::Play(sound::kClipNewBest);
  if (PlayDisplayHook* display = PlayDisplayHook::current()) display->ShowNewBest();
}

void ClsPlay::ShowMerge(const board::Merge& merge) {
  BaseCell& staying = Cell(merge.target);
  const engine::Vec2 targetPos = staying._LocalPosition();
  for (board::Squares s = merge.removed; s != 0; s &= s - 1) {
    BaseCell& leaving = Cell(std::countr_zero(s));
    const int value = merge.removedValue[leaving._idx()];
    const engine::Vec2 from = leaving._LocalPosition();
    ActCellScript[GetActCellIdx()]->SetActCellScript(value, TileColoursOf(value), from, targetPos);
    AddScoreScript[GetAddScoreIdx()]->SetAddScore(2 * value, from);
    leaving.RemoveCell();
  }
  staying.SetBaseCellData(merge.newValue);
  if (TileMotion* motion = MotionAt(merge.target)) motion->Pop();
  BurstSparks(targetPos, merge.newValue);
  AddScoreScript[GetAddScoreIdx()]->SetAddScore(3 * merge.newValue, targetPos);
  AddMoneyScript[GetAddCoinIdx()]->SetAddMoney(merge.size, targetPos);
}

Task ClsPlay::IEMoveCellDown() {
  MoveCellsDown();
  co_await OneFrame();
}

void ClsPlay::MoveCellsDown() {
  const board::Values before = values_;
  const board::Squares changed = board::Fall(values_);
  ShowSquares(changed);
  ShowFalls(before, changed);
}

Task ClsPlay::IECreateCellNew() {
  CreateCellsNew();
  co_await OneFrame();
}

void ClsPlay::CreateCellsNew() {
  const board::Squares filled =
      board::Refill(values_, ClsData::GamePlayCurr.MaxValue_, platform::RandomRange);
  ShowSquares(filled);
  ShowDrops(filled);
  if (filled != 0) ClsSoundManager::Play(sound::kClipLand);
}

TileMotion* ClsPlay::MotionAt(int idx) const {
  return Cell(idx).motion_;
}

void ClsPlay::BurstSparks(engine::Vec2 at, int newValue) const {
  if (!BoardSparks) return;
  const int step = std::min(chainStep_, 6);
  BoardSparks->Burst(at, 10 + 4 * step, SparkColour(Getcolors_(newValue)),
                     static_cast<float>(x_width) * (0.7f + 0.25f * static_cast<float>(step)));
}

void ClsPlay::ShowFalls(const board::Values& before, board::Squares changed) const {
  constexpr board::Squares kFirstColumn = 0x041041041ull;
  for (int col = 0; col < kCols; ++col) {
    const board::Squares column = changed & kFirstColumn << col;
    if (column == 0) continue;  // nothing fell in this column
    // The k-th tile of a column from the bottom lands in row k; below the lowest
    // square the fall changed, every tile stays.
    int landing = std::countr_zero(column) / kCols;
    for (int row = landing; row < kRows; ++row) {
      if (before[row * kCols + col] == 0) continue;
      if (row > landing) {
        if (TileMotion* motion = MotionAt(landing * kCols + col))
          motion->Fall(static_cast<float>((row - landing) * y_height));
      }
      ++landing;
    }
  }
}

void ClsPlay::ShowDrops(board::Squares filled) const {
  std::array<int, kCols> newInColumn{};
  for (board::Squares s = filled; s != 0; s &= s - 1) ++newInColumn[std::countr_zero(s) % kCols];
  for (board::Squares s = filled; s != 0; s &= s - 1) {
    const int idx = std::countr_zero(s);
    if (TileMotion* motion = MotionAt(idx)) {
      motion->Drop(static_cast<float>(newInColumn[idx % kCols] * y_height));
    }
  }
}

void ClsPlay::ShowSquares(board::Squares squares) {
  for (; squares != 0; squares &= squares - 1) {
    const int idx = std::countr_zero(squares);
    BaseCell& cell = Cell(idx);
    const int value = values_[idx];
    if (value > 0) {
      cell.SetBaseCellData(value);
    } else {
      cell.initBaseCellData();
    }
  }
}

int ClsPlay::GetActCellIdx() const {
  return shownActCells_.LowestFree(kActCells);
}

int ClsPlay::GetAddScoreIdx() const {
  return shownAddScores_.LowestFree(kScoreLabels);
}

int ClsPlay::GetAddCoinIdx() const {
  return shownAddCoins_.LowestFree(kMoneyLabels);
}
