// What the main menu asks of the managers that sit above it in the module order.
//
// The menu calls the reward-timer manager (ClsADMgr), the online services manager
// (GameGoogleManager) and the cloud popup (CloudSave), but may not include their
// folders. Each of them derives from the hook below that it serves and calls
// ServeMenu(this) when it wakes; the hook empties itself when that object ends.
// While a hook is empty the menu's call does nothing.
//
//   class ClsADMgr : public engine::Component, public RewardShopHook { ... };
//   void ClsADMgr::Awake() { if (ClaimInstance()) ServeMenu(this); ... }
//
//   if (RewardShopHook* shop = RewardShopHook::current()) shop->FindAdScript();
#pragma once

// One slot per hook: the object that serves the menu, or none.
template <class Hook>
class MenuHook {
 public:
  // The object serving the menu; nullptr while none does.
  static Hook* current() { return current_; }

 protected:
  MenuHook() = default;
  ~MenuHook() {
    if (owner_ == this) {
      owner_ = nullptr;
      current_ = nullptr;
    }
  }
  MenuHook(const MenuHook&) = delete;
  MenuHook& operator=(const MenuHook&) = delete;

  // Makes `self` (this object) the one the menu calls.
  void ServeMenu(Hook* self) {
    owner_ = this;
    current_ = self;
  }

 private:
  inline static MenuHook* owner_ = nullptr;
  inline static Hook* current_ = nullptr;
};

// Served by the reward-timer manager: the shop popup's reward buttons.
class RewardShopHook : public MenuHook<RewardShopHook> {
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
class OnlineServicesHook : public MenuHook<OnlineServicesHook> {
 public:
  // Signs the player in when not signed in yet.
  virtual void checkLogon() = 0;
  // Reports the best score and the best number where they beat the leaderboards.
  virtual void ReportLeaderBoard() = 0;

 protected:
  ~OnlineServicesHook() = default;
};

// Served by the cloud saved-game component of the menu (the popup PopUpCloud).
class CloudPopupHook : public MenuHook<CloudPopupHook> {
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
