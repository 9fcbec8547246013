// The play screen's listener to the board engine's notices: each notice goes to
// the display or text component of the live screen, nothing when it has none.
#pragma once

#include "board/play_notices.h"

class PlayScreenNotices : public PlayNotices {
 public:
  void ScoresChanged() override;
  void ItemTextsChanged() override;
  void ItemTwoUsed() override;
  void MoneyChanged() override;
  void GameOver(double score, double maxValue) override;
  void ItemPopupDone() override;
};
