// The handlers of the play screen's buttons outside the board: help, restart,
// undo (its price, and why it cannot act), back to the menu, the item buttons
// and the item popup's buttons.
#pragma once

#include "engine/component.h"

class ClsPlayClick : public engine::Component {
 public:
  // Writes the undo's price on its button.
  void Awake() override;
  void BtnHelpClick();
  void BtnHideHelpClick();
  void BtnHelp1Click();
  void BtnHelp2Click();
  void BtnHelp3Click();
  void BtnShowPanRestartClick();
  void BtnHidePanRestartClick();
  void UndoClick();
  void GoTomenuClick();
  void GameRestartClick();
  void Bonus1OpenClick();
  void Bonus2OpenClick();
  void Bonus3OpenClick();
  void Bonus4OpenClick();
  void BonusOpenShakeOKClick();
  void BonusPopUpCloseClick();
  void PopUpCloseClick();
};
