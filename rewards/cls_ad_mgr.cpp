#include "rewards/cls_ad_mgr.h"

#include "board/cls_play.h"
#include "engine/engine.h"
#include "state/cls_game_com.h"

void ClsADMgr::Awake() {
  if (ClaimInstance()) engine().DontDestroyOnLoad(node());
}

void ClsADMgr::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

void ClsADMgr::OnApplicationQuit() {
  SaveAll();
}

void ClsADMgr::SaveAll() {
  // NOTE: the reward timers join these saves once they are loaded and run; until
  // then writing them would only store defaults over the player's file.
  ClsGameCom::FileGamePlayTotalSave();
  ClsPlay::SaveLastGameInProgress();
}
