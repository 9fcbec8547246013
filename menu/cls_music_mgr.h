// The music switch of the settings popup: edits BgmEffect and BgmVolume, and
// stops the music at once when turned off (the menu's music starts again when
// turned on).
#pragma once

#include "menu/sound_switch.h"

class ClsMusicMgr : public SoundSwitch {
 public:
  ClsMusicMgr();
  // The slider has changed: store the new state.
  void SwitchMusic() { Switch(); }

 protected:
  void Switched(bool on) override;
};
