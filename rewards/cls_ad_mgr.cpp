#include "rewards/cls_ad_mgr.h"

#include "board/cls_play.h"
#include "engine/engine.h"
#include "state/cls_game_com.h"
#include "state/save_files.h"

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
  save_files::FileADInfoSave();
  ClsGameCom::FileGamePlayTotalSave();
  ClsPlay::SaveLastGameInProgress();
}
