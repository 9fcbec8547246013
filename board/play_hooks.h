// What the board engine asks of the play screen around it: figures to rewrite, the
// game over, the item popup to close. Each hook is served by the play screen's
// component that owns those objects (engine/hook_slot.h); while none does, the
// board's call does nothing.
#pragma once

#include "engine/hook_slot.h"

// Served by the play screen's display (ClsPlayObj).
class PlayDisplayHook : public engine::HookSlot<PlayDisplayHook> {
 public:
  // Writes the score, the best score and the game's best tile.
  virtual void GamePlayScoreWrite() = 0;
  // Shows the game-over popup with the game's figures.
  virtual void ShowPopupGameOver(double Score_, double MaxValue_) = 0;
  // The score has just passed the best score of all games: a short banner.
  virtual void ShowNewBest() = 0;

 protected:
  ~PlayDisplayHook() = default;
};

// Served by the play screen's item texts (ClsItemText).
class ItemTextsHook : public engine::HookSlot<ItemTextsHook> {
 public:
  // Rewrites the item counts, taps left, gems and the status line.
  virtual void SetBonusText() = 0;
  // Rewrites item 2's count and stores the totals.
  virtual void SetBonusText2() = 0;
  // Rewrites taps left, and the item buttons whose opening depends on them.
  virtual void SetRestCntText() = 0;
  // Rewrites the status line.
  virtual void SetPlayMsgText() = 0;
  // Rewrites the gems owned.
  virtual void SetPlayMoneyText() = 0;

 protected:
  ~ItemTextsHook() = default;
};

// Served by the play screen's item popup (ClsItemPopupMgr).
class ItemPopupHook : public engine::HookSlot<ItemPopupHook> {
 public:
  // An item was used or refused: the board returns to play and the popup hides.
  virtual void BonusPopUpCloseClick() = 0;

 protected:
  ~ItemPopupHook() = default;
};
