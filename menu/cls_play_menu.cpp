#include "menu/cls_play_menu.h"

#include "engine/engine.h"
#include "menu/cls_sound_manager.h"
#include "platform/clock.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

void ClsPlayMenu::Awake() {
  if (!ClaimInstance()) return;
  CatchAll("ClsPlayMenu::Awake Error=", [] { save_files::SetSaveDirectory(); });
}

void ClsPlayMenu::Start() {
  for (GameRankInfo& row : ClsData::GameRankCurr) row.WDate = platform::Now();
  save_files::FileGamePlayTotalLoad();
  save_files::FileRankLoad();
}

void ClsPlayMenu::GamePlayClick5() {
  ClsSoundManager::Play("AClipBtn");
  engine().LoadScene("GamePlay");
}
