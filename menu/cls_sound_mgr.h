// The sound-effects switch of the settings popup: edits SoundEffect and SoundVolume.
#pragma once

#include "menu/sound_switch.h"

class ClsSoundMgr : public SoundSwitch {
 public:
  ClsSoundMgr();
  // The slider has changed: store the new state.
  void SwitchSound() { Switch(); }
};
