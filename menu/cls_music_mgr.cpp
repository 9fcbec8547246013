#include "menu/cls_music_mgr.h"

ClsMusicMgr::ClsMusicMgr()
    : SoundSwitch(&SoundSettingStru::BgmEffect, &SoundSettingStru::BgmVolume) {}
