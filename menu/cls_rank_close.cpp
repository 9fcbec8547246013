/*
 * Hides the ranking popup first, then plays the closing sound.
 */
#include "menu/cls_rank_close.h"

#include "sound/cls_sound_manager.h"
#include "state/log_mgr.h"

void ClsRankClose::PopRankingCloseClick() {
  CatchAll("ClsRankClose::PopRankingCloseClick Error=", [this] {
    PopUPRanking->SetActive(false);
    ClsSoundManager::Play("AClipClose");
  });
}
