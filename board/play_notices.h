// What the board engine tells the play screen around it: figures to rewrite, the
// game over, the item popup to close. The play screen's folder installs its
// listener when its components are registered; until then nothing listens.
#pragma once

class PlayNotices {
 public:
  virtual ~PlayNotices() = default;

  // Score, best score or the game's best tile changed.
  virtual void ScoresChanged() {}
  // Item counts, taps left, gems or the status line changed.
  virtual void ItemTextsChanged() {}
  // Item 2 was used: its count changed and the totals are to be stored.
  virtual void ItemTwoUsed() {}
  // The gems owned changed.
  virtual void MoneyChanged() {}
  // The game ended with these figures.
  virtual void GameOver(double /*score*/, double /*maxValue*/) {}
  // An item was used or refused: its popup closes.
  virtual void ItemPopupDone() {}

  // Makes `listener` (kept, not owned) hear every later notice; null: nobody.
  static void Install(PlayNotices* listener);
  // The installed listener, or one that ignores every notice.
  static PlayNotices& Get();
};
