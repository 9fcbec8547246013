/*
 * Hands the shared switch the effects flag and volume to edit.
 */
#include "menu/cls_sound_mgr.h"

ClsSoundMgr::ClsSoundMgr()
    : SoundSwitch(&SoundSettingStru::SoundEffect, &SoundSettingStru::SoundVolume) {}
