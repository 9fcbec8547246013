/*
 * Handles the leaderboard button: both reports are requested before the display opens, and without
 * a manager only the sound plays.
 */
#include "online/cls_rank_leader_board_open.h"

#include "online/game_google_manager.h"
#include "sound/cls_sound_manager.h"
#include "state/log_mgr.h"

void ClsRankLeaderBoardOpen::LeaderBoardOpenClick() {
  CatchAll("ClsRankLeaderBoardOpen::LeaderBoardOpenClick Error=", [] {
    if (GameGoogleManager* manager = GameGoogleManager::instance) {
      manager->ReportLeaderBoardScore();
      manager->ReportLeaderBoardTopNumber();
      manager->ShowLeaderboardUI();
    }
    ClsSoundManager::Play("AClipPop");
  });
}
