// The reward-timer manager: one for the whole run. It loads the reward timers,
// counts them down while the game runs and by the wall clock across pauses and
// restarts, binds the shop's reward buttons and hands out the rewards. Its pause
// and quit handlers save what the player has: reward timers, totals, then the
// game in progress.
//
// Screen-data props: "LstADScript", the number of reward buttons the menu holds
// (default 4), bound to the objects "ZADItem0", "ZADItem1", ...
#pragma once

#include <vector>

#include "board/items.h"
#include "engine/component.h"
#include "engine/task.h"
#include "menu/menu_hooks.h"
#include "platform/clock.h"

class ClsAD;

class ClsADMgr : public engine::Component,
                 public engine::InstanceSlot<ClsADMgr>,
                 public RewardShopHook {
 public:
  // Wall-clock time of the last pause; the manager's start until then.
  platform::DateTime pauset1;
  // The running clock at the last tick; -1 until the first.
  float AdTime1 = -1;
  // The reward buttons of the current menu; an entry is null while unbound.
  std::vector<ClsAD*> LstADScript;

  // Claims the slot, outlives the screen and serves the menu's shop.
  void Awake() override;
  // Loads the timers, notes the wall clock and starts the ticker.
  void Start() override;
  // A pause saves everything; a resume takes the paused wall-clock time off the rewards.
  void OnApplicationPause(bool paused) override;
  // Saves everything.
  void OnApplicationQuit() override;

  // Loads the slots and takes off the time since they were saved; initial slots
  // on a missing, empty or unreadable file.
  void FileADInfoLoad();
  // Dates slot 0 now and writes the slots.
  void FileADInfoSave();
  // Initial slots: every reward ready, slot 0 at a full cooldown.
  void SetADInfoInit();
  // Every slot's cooldown length becomes 900 s.
  void SetAdInfoStd();
  // Takes the time since slot 0's date off the rewards; throws on a missing or
  // malformed date.
  void CallADRestTime();
  // One tick: takes the running time since the last tick off every slot.
  void CalCheckAD();

  // Binds entry i of LstADScript to the reward button on "ZADItem" + i, at menu
  // start; opens the shop after it when item 4 asked for it.
  void FindAdScript() override;
  // Titles and descriptions of every bound button.
  void SetAD1() override;
  // Restarts every bound button's countdown display.
  void SetAD2() override;
  // Forgets `button`, which is leaving with its screen.
  void Unbind(const ClsAD* button);

  // Item 4's popup on the play screen: the next menu opens with its shop shown.
  void BtnShopAtMenuClick();

  // The reward of `item`'s button, shown at once: one more of it, or its gems.
  void GrantReward(const Item& item);
  // The rewards of items 1 to 4: one more of item 1, 2 or 3, or 100 gems.
  void BtnBonus1Click() { GrantReward(ItemNumber(1)); }
  void BtnBonus2Click() { GrantReward(ItemNumber(2)); }
  void BtnBonus3Click() { GrantReward(ItemNumber(3)); }
  void BtnBonus4Click() { GrantReward(ItemNumber(4)); }
  // Keeps a granted claim across a crash: the totals holding the reward, then the
  // timers holding its cooldown (a kill between the two keeps the reward).
  void SaveClaim();

 private:
  // The ticker: a tick now, then one every 0.5 s for the rest of the run.
  engine::Task IfnoCheck();
  void OnPause();
  void OnResume();
  // Reward timers, totals, then the game in progress.
  void SaveAll();
  // Opens the menu's shop once the menu has started, as its shop button does.
  engine::Task OpenShopAfterStart();
  // Calls `step` on every bound button in order; the first failure ends the pass.
  template <class Step>
  void ForEachButton(Step step);

  bool shopAtMenu_ = false;
};
