// The tap's turn: search, merge, fall and refill, paced by short waits.
#include <algorithm>
#include <charconv>

#include "board/base_cell.h"
#include "board/cls_play.h"
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "state/log_mgr.h"

using engine::Run;
using engine::Task;

namespace {

std::vector<int> SplitIndices(const std::string& text) {
  std::vector<int> indices;
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    int value = 0;
    auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc()) throw std::invalid_argument("bad group text '" + text + "'");
    indices.push_back(value);
    at = next < end && *next == ',' ? next + 1 : next;
  }
  return indices;
}

bool Contains(const std::vector<int>& values, int wanted) {
  return std::find(values.begin(), values.end(), wanted) != values.end();
}

template <class Pool>
int FirstFree(const Pool& pool) {
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (!pool[i]->IsActived()) return static_cast<int>(i);
  }
  return 0;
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
  ClsData::G_PlayMsg = "Click Cell";
  RefreshItemTexts();
  if (ClsData::GamePlayCurr.RestCnt_ <= 0) RescueGameOver();
  IsPlayMoving = false;
  BtnUndo->SetActive(true);
}

void ClsPlay::InitBaseCellMatchData_() {
  touchedCount_ = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      BaseCellMatchData_[col][row] = BaseCellMatchData(
          row * kCols + col, BaseCellScript[col][row]->_BaseCellValue(), col, row, CellState::IDLE);
    }
  }
}

void ClsPlay::FindSameCell() {
  CatchAll("ClsPlay::FindSameCell error=", [&] {
    SameActCell.clear();
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        BaseCellMatchData& start = BaseCellMatchData_[col][row];
        if (start.state_ != CellState::IDLE || start.Value_ < 1) continue;
        matchcount = 0;
        // A square with no equal neighbour to step to cannot start a group; its
        // search would only mark and reset its neighbours.
        if (!HasEqualNeighbour(col, row)) continue;
        SetIDLEBaseCellMatchData_();
        start.state_ = CellState::SAME;
        touched_[touchedCount_++] = &start;
        FindSameCellMain(col, row, start.Value_);
        if (matchcount >= 2) {
          SetMATCHEDBaseCellMatchData_();
        } else {
          SetIDLEBaseCellMatchData_();
        }
      }
    }
  });
}

bool ClsPlay::HasEqualNeighbour(int col, int row) const {
  const int value = BaseCellMatchData_[col][row].Value_;
  auto equal = [&](int c, int r) {
    if (c < 0 || c >= kCols || r >= kRows) return false;
    const BaseCellMatchData& next = BaseCellMatchData_[c][r];
    return next.state_ == CellState::IDLE && next.Value_ == value;
  };
  return equal(col + 1, row) || equal(col, row + 1) || equal(col - 1, row);
}

void ClsPlay::FindSameCellMain(int col, int row, int value) {
  FindSameCellRight(col, row, value);
  FindSameCellUp(col, row, value);
  FindSameCellLeft(col, row, value);
}

void ClsPlay::FindSameCellRight(int col, int row, int value) {
  VisitNeighbour(col + 1, row, value);
}

void ClsPlay::FindSameCellUp(int col, int row, int value) {
  VisitNeighbour(col, row + 1, value);
}

void ClsPlay::FindSameCellLeft(int col, int row, int value) {
  VisitNeighbour(col - 1, row, value);
}

void ClsPlay::VisitNeighbour(int col, int row, int value) {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return;
  BaseCellMatchData& next = BaseCellMatchData_[col][row];
  if (next.state_ != CellState::IDLE) return;
  next.state_ = CellState::MATCHING;
  touched_[touchedCount_++] = &next;
  if (next.Value_ != value) return;
  ++matchcount;
  next.state_ = CellState::SAME;
  FindSameCellMain(col, row, value);
}

void ClsPlay::SetIDLEBaseCellMatchData_() {
  // Only squares the running search marked can be other than IDLE or MATCHED.
  for (int i = 0; i < touchedCount_; ++i) {
    if (touched_[i]->state_ != CellState::MATCHED) touched_[i]->state_ = CellState::IDLE;
  }
  touchedCount_ = 0;
}

void ClsPlay::SetMATCHEDBaseCellMatchData_() {
  CatchAll("ClsPlay::SetMATCHEDBaseCellMatchData_ error=", [&] {
    // Only the squares this search marked can be SAME or MATCHING.
    std::array<int, kCells> members{};
    int count = 0;
    for (int i = 0; i < touchedCount_; ++i) {
      BaseCellMatchData& square = *touched_[i];
      if (square.state_ == CellState::SAME) {
        square.state_ = CellState::MATCHED;
        members[count++] = square.BaseCellidx_;
      } else if (square.state_ == CellState::MATCHING) {
        square.state_ = CellState::IDLE;
      }
    }
    touchedCount_ = 0;
    std::sort(members.begin(), members.begin() + count);
    // At most 36 two-digit indices with their commas.
    std::array<char, kCells * 3> text{};
    char* end = text.data();
    for (int i = 0; i < count; ++i) {
      if (i > 0) *end++ = ',';
      end = std::to_chars(end, text.data() + text.size(), members[i]).ptr;
    }
    SameActCell.emplace_back(members[0], std::string(text.data(), end));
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

void ClsPlay::ResolveGroup(const SameActCellData& group) {
  const std::vector<int> members = SplitIndices(group.SameCell);
  int target = group.BaseActCell;
  if (ClsData::G_TapCell >= 1 && Contains(members, ClsData::G_TapCell)) {
    target = ClsData::G_TapCell;
    ClsData::G_TapCell = -1;
  }
  int col = 0;
  int row = 0;
  if (!BaseCellIdxGetColRow(target, col, row)) return;
  BaseCell& staying = *BaseCellScript[col][row];
  const engine::Vec2 targetPos = staying._LocalPosition();
  for (int member : members) {
    if (member != target) MergeMember(member, targetPos);
  }
  staying.ValueUpCell(1);
  const int merged = staying._BaseCellValue();
  GamePlayInfoS& game = ClsData::GamePlayCurr;
  game.Score_ += 3.0 * merged;
  if (merged > game.MaxValue_) game.MaxValue_ = merged;
  const int size = static_cast<int>(members.size());
  ClsData::GamePlayTotal.Money_ += size;
  RefreshMoney();
  RefreshScores();
  RefundTap();
  SetRestCntImage();
  RefreshItemTexts();
  AddScoreScript[GetAddScoreIdx()]->SetAddScore(3 * merged, targetPos);
  AddMoneyScript[GetAddCoinIdx()]->SetAddMoney(size, targetPos);
}

void ClsPlay::MergeMember(int member, engine::Vec2 targetPos) {
  BaseCell& leaving = Cell(member);
  const int value = leaving._BaseCellValue();
  const engine::Vec2 from = leaving._LocalPosition();
  ClsData::GamePlayCurr.Score_ += 2.0 * value;
  ActCellScript[GetActCellIdx()]->SetActCellScript(value, Getcolors_(value), from, targetPos);
  AddScoreScript[GetAddScoreIdx()]->SetAddScore(2 * value, from);
  leaving.RemoveCell();
}

void ClsPlay::RefundTap() {
  int& taps = ClsData::GamePlayCurr.RestCnt_;
  if (SameMergeCnt < kTapsMax) taps += 1;
  SameMergeCnt += 1;
  if (taps > kTapsMax) taps = kTapsMax;
}

Task ClsPlay::IEMoveCellDown() {
  for (int col = 0; col < kCols; ++col) {
    for (int row = 0; row < kRows; ++row) {
      if (BaseCellScript[col][row]->_BaseCellValue() <= 0) FindEmptyBaseCellDown(col, row);
    }
  }
  co_await OneFrame();
}

bool ClsPlay::FindEmptyBaseCellDown(int col, int row) {
  try {
    for (int above = row + 1; above < kRows; ++above) {
      BaseCell& source = *BaseCellScript[col][above];
      if (source._BaseCellValue() < 1) continue;
      BaseCellScript[col][row]->ValueUpCell(source._BaseCellValue());
      source.initBaseCellData();
      return true;
    }
    return false;
  } catch (const std::exception& e) {
    LogFailure("ClsPlay::FindEmptyBaseCellDown error=", e);
    PlayState_ = PlayState::IsEnd;
    return false;
  }
}

Task ClsPlay::IECreateCellNew() {
  for (int col = 0; col < kCols; ++col) {
    for (int row = 0; row < kRows; ++row) {
      BaseCell& cell = *BaseCellScript[col][row];
      if (cell._BaseCellValue() <= 0) cell.ValueUpCell(GetNextValue());
    }
  }
  co_await OneFrame();
}

int ClsPlay::GetActCellIdx() const {
  return FirstFree(ActCellScript);
}

int ClsPlay::GetAddScoreIdx() const {
  return FirstFree(AddScoreScript);
}

int ClsPlay::GetAddCoinIdx() const {
  return FirstFree(AddMoneyScript);
}
