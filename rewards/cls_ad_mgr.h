// The manager that lives for the whole run and keeps what the player has when the
// app is paused or quits: reward timers, totals and the game in progress.
// NOTE: the reward timers' countdown joins it with the shop.
#pragma once

#include "engine/component.h"

class ClsADMgr : public engine::Component, public engine::InstanceSlot<ClsADMgr> {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Writes the totals and the last board engine's game.
  void SaveAll();
};
