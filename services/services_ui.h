// What the embedded services back end shows the player: its sign-in prompt and
// its leaderboard display. The engine draws them (EngineServicesUi); tests may
// answer them directly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/services_db.h"

namespace services {

// One leaderboard as the display shows it.
struct BoardStanding {
  std::string boardId;
  // The best entries, best first.
  std::vector<ScoreRow> top;
  // The player's own rank from 1, 0 without an entry, and the player's best.
  int playerRank = 0;
  std::int64_t playerValue = 0;
};

class ServicesUi {
 public:
  virtual ~ServicesUi() = default;
  // Asks for a player name, starting from `suggestion`; `done` gets the name,
  // or nothing when the player cancels.
  virtual void AskPlayerName(const std::string& suggestion,
                             std::function<void(std::optional<std::string>)> done) = 0;
  // Shows the leaderboards over the game until the player closes them.
  virtual void ShowLeaderboards(const std::vector<BoardStanding>& boards) = 0;
};

}  // namespace services
