// The tap's turn: the model's search, merge, fall and refill, paced by short
// waits, with the views shown what each step did.
#include <bit>
#include <charconv>

#include "board/base_cell.h"
#include "board/board_model.h"
#include "board/cls_play.h"
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "platform/system.h"
#include "state/log_mgr.h"

using engine::Run;
using engine::Task;

namespace {

// A group's squares as ascending decimal indices joined by ",".
std::string GroupText(board::Squares squares) {
  // At most 36 two-digit indices with their commas.
  std::array<char, board::kCells * 3> text;
  char* end = text.data();
  for (; squares != 0; squares &= squares - 1) {
    if (end != text.data()) *end++ = ',';
    end = std::to_chars(end, text.data() + text.size(), std::countr_zero(squares)).ptr;
  }
  return std::string(text.data(), end);
}

}  // namespace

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
  ClsData::G_PlayMsg = "Moving";
  RefreshItemTexts();
  co_await Step();
  SameMergeCnt = 0;
  for (;;) {
    int subMerges = 0;
    for (;;) {
      InitBaseCellMatchData_();
      FindSameCell();
      if (SameActCell.empty()) break;
      ++subMerges;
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
  ClsData::G_PlayMsg = kIdleStatus;
  RefreshItemTexts();
  if (board::IsOver(CurrentFigures())) RescueGameOver();
  IsPlayMoving = false;
  BtnUndo->SetActive(true);
}

void ClsPlay::InitBaseCellMatchData_() {
  // Each entry's square, column and row stay as the tiles were built.
  for (int col = 0; col < kCols; ++col) {
    for (int row = 0; row < kRows; ++row) {
      BaseCellMatchData& entry = BaseCellMatchData_[col][row];
      entry.Value_ = values_[row * kCols + col];
      entry.state_ = CellState::IDLE;
    }
  }
}

void ClsPlay::FindSameCell() {
  CatchAll("ClsPlay::FindSameCell error=", [&] {
    SameActCell.clear();
    for (const board::Group& group : board::FindGroups(values_)) {
      for (board::Squares s = group.squares; s != 0; s &= s - 1) {
        const int square = std::countr_zero(s);
        BaseCellMatchData_[square % kCols][square / kCols].state_ = CellState::MATCHED;
      }
      SameActCell.emplace_back(group.lowest, GroupText(group.squares), group.squares);
    }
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
  board::Figures figures = CurrentFigures();
  int col = 0;
  int row = 0;
  if (!BaseCellIdxGetColRow(board::MergeTarget(group, figures.tapCell), col, row)) return;
  board::Values values = BoardValues();
  const board::Merge merge = board::ApplyMerge(values, figures, group);
  StoreFigures(figures);
  ShowMerge(merge);
}

void ClsPlay::ShowMerge(const board::Merge& merge) {
  BaseCell& staying = Cell(merge.target);
  const engine::Vec2 targetPos = staying._LocalPosition();
  for (board::Squares s = merge.removed; s != 0; s &= s - 1) {
    BaseCell& leaving = Cell(std::countr_zero(s));
    const int value = merge.removedValue[leaving._idx()];
    const engine::Vec2 from = leaving._LocalPosition();
    ActCellScript[GetActCellIdx()]->SetActCellScript(value, Getcolors_(value), from, targetPos);
    AddScoreScript[GetAddScoreIdx()]->SetAddScore(2 * value, from);
    leaving.RemoveCell();
  }
  staying.SetBaseCellData(merge.newValue);
  RefreshMoney();
  RefreshScores();
  SetRestCntImage();
  RefreshItemTexts();
  AddScoreScript[GetAddScoreIdx()]->SetAddScore(3 * merge.newValue, targetPos);
  AddMoneyScript[GetAddCoinIdx()]->SetAddMoney(merge.size, targetPos);
}

Task ClsPlay::IEMoveCellDown() {
  MoveCellsDown();
  co_await OneFrame();
}

void ClsPlay::MoveCellsDown() {
  board::Values values = BoardValues();
  ShowSquares(board::Fall(values), values);
}

Task ClsPlay::IECreateCellNew() {
  CreateCellsNew();
  co_await OneFrame();
}

void ClsPlay::CreateCellsNew() {
  board::Values values = BoardValues();
  ShowSquares(board::Refill(values, ClsData::GamePlayCurr.MaxValue_, platform::RandomRange),
              values);
}

void ClsPlay::ShowSquares(board::Squares squares, const board::Values& values) {
  for (; squares != 0; squares &= squares - 1) {
    BaseCell& cell = Cell(std::countr_zero(squares));
    const int value = values[cell._idx()];
    if (value > 0) {
      cell.SetBaseCellData(value);
    } else {
      cell.initBaseCellData();
    }
  }
}

int ClsPlay::GetActCellIdx() const {
  return freeActCell_.Find(ActCellScript);
}

int ClsPlay::GetAddScoreIdx() const {
  return freeAddScore_.Find(AddScoreScript);
}

int ClsPlay::GetAddCoinIdx() const {
  return freeAddCoin_.Find(AddMoneyScript);
}
