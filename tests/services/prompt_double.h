// A sign-in prompt for the game-services tests that answers at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/services_ui.h"

// Answers the sign-in prompt with a fixed name (or cancels) and records what it showed.
class PromptDouble : public services::ServicesUi {
 public:
  std::optional<std::string> answer = "ANNA";
  int prompts = 0;
  std::vector<std::vector<services::BoardStanding>> shown;

  void AskPlayerName(const std::string&,
                     std::function<void(std::optional<std::string>)> done) override {
    ++prompts;
    done(answer);
  }
  void ShowLeaderboards(const std::vector<services::BoardStanding>& boards) override {
    shown.push_back(boards);
  }
};
