// The main menu's button handlers: each adds its sound to an action of the menu,
// the ranking, the reward shop, the online services or the cloud popup.
#pragma once

#include "engine/component.h"

class ClsMenuClick : public engine::Component {
 public:
  // Play: switch to the play screen.
  void BtnPlayStartClick();
  void BtnSettingClick();
  // Opens the ranking, refills it and reports the records online.
  void BtnRankingClick();
  void BtnShopPopupClick();
  void BtnQuitPopupClick();
  // Leaves the app; the quit notification saves what the player has.
  void BtnQuitClick();
  void PopUpCloseClick();
  // The settings popup's confirm button: stores the settings and closes the popups.
  void BtnSaveSetting();
  // The settings popup's sign-out button, beside the player's id.
  void BtnSignOutClick();

  // The cloud popup: open it for a save or a load, its OK button, its close button.
  void SaveToCloudPopupShow();
  void LoadFromCloudPopupShow();
  void CloudStart();
  void CloudPopupHide();
};
