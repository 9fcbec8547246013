/*
 * Ties the shared sound switch to the two music settings, and starts or stops the menu music when
 * it is switched; without a live sound manager the music is left alone.
 */
#include "menu/cls_music_mgr.h"

#include "sound/cls_sound_manager.h"

ClsMusicMgr::ClsMusicMgr()
    : SoundSwitch(&SoundSettingStru::BgmEffect, &SoundSettingStru::BgmVolume) {}

void ClsMusicMgr::Switched(bool on) {
  ClsSoundManager* sound = ClsSoundManager::instance;
  if (!sound) return;
  if (on) {
    sound->StartMusic(ClsSoundManager::kMenuMusic);
  } else {
    sound->StopMusic();
  }
}
