/*
 * Ties the class names used by the screen data to the online components; only the leaderboard
 * button also registers a click handler.
 */
#include "online/register_online.h"

#include "online/cloud_save.h"
#include "online/cls_rank_leader_board_open.h"
#include "online/game_google_manager.h"

void RegisterOnlineComponents(engine::ComponentRegistry& registry) {
  registry.Add<GameGoogleManager>("GameGoogleManager");
  registry.Add<CloudSave>("CloudSave");
  registry.Add<ClsRankLeaderBoardOpen>("ClsRankLeaderBoardOpen")
      .Handler("LeaderBoardOpenClick", &ClsRankLeaderBoardOpen::LeaderBoardOpenClick);
}
