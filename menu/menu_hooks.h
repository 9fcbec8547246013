// What the main menu asks of the managers that sit above it in the module order:
// the reward-timer manager (ClsADMgr), the online services manager
// (GameGoogleManager) and the cloud popup (CloudSave). Each derives from the hook
// it serves and calls Serve() when it wakes (engine/hook_slot.h).
#pragma once

#include "engine/hook_slot.h"

// Served by the reward-timer manager: the shop popup's reward buttons.
class RewardShopHook : public engine::HookSlot<RewardShopHook> {
 public:
  // Binds the reward buttons, the objects named "ZADItem" + index, at menu start.
  virtual void FindAdScript() = 0;
  // Writes every bound button's title and description (before the shop shows).
  virtual void SetAD1() = 0;
  // Restarts every bound button's countdown display (after the shop shows).
  virtual void SetAD2() = 0;

 protected:
  ~RewardShopHook() = default;
};

// Served by the online services manager: sign-in and the two leaderboards.
class OnlineServicesHook : public engine::HookSlot<OnlineServicesHook> {
 public:
  // Signs the player in when not signed in yet.
  virtual void checkLogon() = 0;
  // Reports the best score and the best number where they beat the leaderboards.
  virtual void ReportLeaderBoard() = 0;
  // Signs the player out, so that the next sign-in asks who plays.
  virtual void SignOut() = 0;

 protected:
  ~OnlineServicesHook() = default;
};

// Served by the cloud saved-game component of the menu (the popup PopUpCloud).
class CloudPopupHook : public engine::HookSlot<CloudPopupHook> {
 public:
  // Closes the other popups and shows the save confirmation.
  virtual void SaveToCloudPopupShow() = 0;
  // Closes the other popups and shows the load confirmation.
  virtual void LoadFromCloudPopupShow() = 0;
  // The popup's OK button: starts the chosen flow, or hides the popup once it ended.
  virtual void CloudStart() = 0;
  // Hides the popup and its buttons.
  virtual void SaveToCloudPopupHide() = 0;

 protected:
  ~CloudPopupHook() = default;
};
