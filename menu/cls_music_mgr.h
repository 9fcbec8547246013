// The music switch of the settings popup: edits BgmEffect and BgmVolume.
#pragma once

#include "menu/sound_switch.h"

class ClsMusicMgr : public SoundSwitch {
 public:
  ClsMusicMgr();
  // The slider has changed: store the new state.
  void SwitchMusic() { Switch(); }
};
