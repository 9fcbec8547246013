// Undo: the last tap taken back, with its turn, for gems.
#include "board/cls_play.h"
#include "board/items.h"
#include "state/log_mgr.h"

namespace {

// The figures a tap can change and undo gives back; the gems stay as they are.
void CopyUndoFigures(const GamePlayInfoS& from, GamePlayInfoS& to) {
  to.Score_ = from.Score_;
  to.MaxValue_ = from.MaxValue_;
  to.RestCnt_ = from.RestCnt_;
  for (const Item& item : kItems) to.*item.count = from.*item.count;
}

}  // namespace

void ClsPlay::UndoPlayToTemp() {
  CopyUndoFigures(ClsData::GamePlayCurr, GamePlayTemp);
  undoBoard_ = BoardValues();
}

void ClsPlay::UndoTempToPlay() {
  CopyUndoFigures(GamePlayTemp, ClsData::GamePlayCurr);
}

ClsPlay::UndoRefusal ClsPlay::UndoRefused() const {
  // A new board (the opening turn's, or the one behind the game-over popup) has no
  // tap to take back: nothing is charged and nothing changes.
  if (!undoBoard_) return UndoRefusal::kNothingToUndo;
  if (ClsData::GamePlayTotal.Money_ < kUndoPrice) return UndoRefusal::kNotEnoughGems;
  return UndoRefusal::kNone;
}

void ClsPlay::UndoPlayData() {
  if (UndoRefused() != UndoRefusal::kNone) return;
  ClsData::GamePlayTotal.Money_ -= kUndoPrice;
  CatchAll("ClsPlay::UndoPlayData error=", [&] {
    RefreshMoney();
    SameActCell.clear();
    UndoTempToPlay();
    BaseCellData_ = SnapshotOf(*undoBoard_);
    SetPlayData();
    RefreshScores();
    SetRestCntImage();
    RefreshItemTexts();
    BtnUndo->SetActive(false);
  });
}
