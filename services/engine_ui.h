// The embedded services back end's screens, drawn by the engine over whatever
// screen is active: the sign-in prompt (a player name typed on on-screen keys)
// and the leaderboard display. Both live among the persistent objects, so that
// a screen switch does not take them away, and both fit any screen size.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/game_services.h"
#include "platform/player_names.h"
#include "services/services_ui.h"

namespace services {

// The longest player name the prompt takes.
inline constexpr std::size_t kMaxNameLength = platform::kMaxPlayerNameLength;

// Whether the game's chosen language is Korean, asked each time an overlay is
// drawn; empty: English.
using KoreanChosen = std::function<bool()>;

class EngineServicesUi : public ServicesUi {
 public:
  explicit EngineServicesUi(engine::Engine& engine, KoreanChosen korean = {})
      : engine_(engine), korean_(std::move(korean)) {}

  void AskPlayerName(const std::string& suggestion,
                     std::function<void(std::optional<std::string>)> done) override;
  void ShowLeaderboards(const std::vector<BoardStanding>& boards) override;

 private:
  // The overlay's root among the persistent objects, emptied; made on first use, with
  // the component that fits it to the screen again when the screen's size changes.
  engine::Node& FreshOverlay();
  // The card of the reference size, scaled to fit the screen.
  engine::Node& Card(engine::Node& overlay, float height);
  void Close();
  // Adds a key's letter to the name; the empty key deletes the last letter.
  void Type(const std::string& key);
  void ShowName();
  void AnswerPrompt(bool accepted);
  // The English or the Korean form, by the language chosen now.
  const char* Say(const char* english, const char* korean) const;

  engine::Engine& engine_;
  KoreanChosen korean_;
  engine::Node* overlay_ = nullptr;
  std::vector<std::unique_ptr<engine::Node>> retired_;
  engine::Text* nameField_ = nullptr;
  std::string name_;
  std::function<void(std::optional<std::string>)> promptDone_;
};

// The embedded back end on `databasePath`, drawing on `engine`, which must
// outlive its use.
std::unique_ptr<platform::GameServices> MakeEmbeddedServices(engine::Engine& engine,
                                                             const std::string& databasePath,
                                                             KoreanChosen korean = {});

// Installs it as the run's game-services client.
void InstallEmbeddedServices(engine::Engine& engine, const std::string& databasePath,
                             KoreanChosen korean = {});

// Installs the network back end on the server at `serverUrl`, its sign-in kept
// in `credentialsPath` (`credentialsKept` called after each write), drawing on `engine`.
void InstallNetworkServices(engine::Engine& engine, const std::string& serverUrl,
                            const std::string& credentialsPath, KoreanChosen korean = {},
                            std::function<void()> credentialsKept = {});

}  // namespace services
