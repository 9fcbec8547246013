// The leaderboard button of the local ranking popup.
#pragma once

#include "engine/component.h"

class ClsRankLeaderBoardOpen : public engine::Component {
 public:
  // Reports both bests, opens the leaderboard display and plays the popup sound.
  void LeaderBoardOpenClick();
};
