// The items: the taps that apply items 1 and 2, the routines that settle the
// board after a removal, and the extra tap.
#include "board/base_cell.h"
#include "board/cls_play.h"
#include "board/items.h"
#include "board/play_hooks.h"
#include "sound/cls_sound_manager.h"

using engine::Run;
using engine::Task;

// Applies the items and settles the board after a removal. Items 1 and 2 empty squares on a tap,
// then a coroutine lets the tiles fall, refills the gaps and hands over to an ordinary turn. The
// extra tap changes only the figures and starts no turn.
void ClsPlay::PlayStartTurnBonus1() {
  StartTurnRoutine(IEPlayStartTurnBonus1());
}

void ClsPlay::PlayStartTurnBonus2(int BValue_) {
  StartTurnRoutine(IEPlayStartTurnBonus2(BValue_));
}

Task ClsPlay::IEPlayStartTurnBonus1() {
  // TileTapped ignores taps from here until IEPlayStartTurn clears the flag at its end.
  IsPlayMoving = true;
  co_await Step();
  co_await Run(IEMoveCellDown());
  co_await Step();
  co_await Run(IECreateCellNew());
  co_await Step();
  // The item's count and buttons as its use left them, with the turn.
  RefreshItemTexts();
  co_await Run(IEPlayStartTurn());
  // IEPlayStartTurn ends by showing this button; an item takes no undo snapshot, so it is hidden
  // again.
  BtnUndo->SetActive(false);
}

Task ClsPlay::IEPlayStartTurnBonus2(int BValue_) {
  IsPlayMoving = true;
  co_await Run(IEBonus2CellRemove(BValue_));
  co_await Step();
  co_await Run(IEPlayStartTurnBonus1());
  BtnUndo->SetActive(false);
}

void ClsPlay::UseItemOne(int idx) {
  PlayState_ = PlayState::IsPlay;
  SpendItem(ItemNumber(1));
  RemoveTile(idx);
  ClosePopup();
  RefreshItemTexts();
  PlayStartTurnBonus1();
}

void ClsPlay::UseItemTwo(int idx) {
  PlayState_ = PlayState::IsPlay;
  SpendItem(ItemNumber(2));
  ClosePopup();
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText2();
  // The value is read before the removal empties the square: tapping a 5 removes every 5.
  PlayStartTurnBonus2(values_[idx]);
}

void ClsPlay::RemoveTile(int idx) {
  board::RemoveTile(values_, idx);
  ShowSquares(board::Bit(idx));
}

Task ClsPlay::IEBonus2CellRemove(int BValue_) {
  ShowSquares(board::RemoveValue(values_, BValue_));
  co_await OneFrame();
}

void ClsPlay::BonusOKClick() {
  ClsSoundManager::Play("AClipBtn");
  board::Figures figures = CurrentFigures();
  board::AddTap(figures);
  // Stored first, because the tap images and the save below read GamePlayCurr, not this local
  // copy.
  StoreFigures(figures);
  SetRestCntImage();
  SpendItem(ItemNumber(3));
  FileGamePlayCurrSave();
  RefreshItemTexts();
  ClosePopup();
  PlayState_ = PlayState::IsPlay;
}
