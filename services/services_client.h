// What both game-services back ends keep alike: the settings they were activated
// with, the player signed in, the saved games opened by handle, and the debug
// trace. Each back end derives from it and talks to its own provider.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/game_services.h"
#include "services/services_ui.h"
#include "services/sign_in_state.h"

namespace services {

// The best entries a leaderboard load or display lists.
inline constexpr std::size_t kTopEntries = 10;

class ServicesClient : public platform::GameServices {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  bool IsAuthenticated() const override { return signIn_.signedIn(); }
  std::string LocalPlayerName() const override { return signIn_.PlayerName(); }
  std::string LocalPlayerId() const override { return signIn_.PlayerId(); }

 protected:
  // A saved game opened and not yet committed.
  struct OpenGame {
    std::string name;
    std::int64_t version = 0;  // 0: a new saved game
  };

  // `post` hands work to the screen thread; `ui` asks and shows for the client.
  ServicesClient(Poster post, std::unique_ptr<ServicesUi> ui)
      : post_(post), ui_(std::move(ui)), signIn_(std::move(post)) {}

  // Hands `work` to the screen thread, to run later.
  void PostToScreen(std::function<void()> work) const { post_(std::move(work)); }
  ServicesUi& ui() const { return *ui_; }

  // Keeps the settings the saved-game checks and the trace read.
  void Configure(const platform::ServicesConfig& config) { config_ = config; }
  // Marks the client activated and traces which provider it works on.
  void MarkActivated(const std::string& provider);
  bool activated() const { return activated_; }

  SignInState& signIn() { return signIn_; }
  const SignInState& signIn() const { return signIn_; }
  // Signs the player out here and forgets the saved games opened.
  void ForgetPlayer();

  // The failure status of a saved-game call that cannot go ahead, or Success.
  platform::ServicesStatus SavedGamesReady() const;
  // A handle for the saved game `name` opened at `version`.
  platform::SavedGameHandle AddOpenGame(const std::string& name, std::int64_t version);
  // The saved game `handle` opened, or nothing with `status` set to why a call on
  // it cannot go ahead.
  const OpenGame* FindOpenGame(const platform::SavedGameHandle& handle,
                               platform::ServicesStatus& status) const;
  void CloseOpenGame(std::uint64_t handleId) { openGames_.erase(handleId); }

  // Writes `line` to the console when the settings ask for the debug log.
  void Trace(const std::string& line) const;

 private:
  Poster post_;
  std::unique_ptr<ServicesUi> ui_;
  platform::ServicesConfig config_;
  bool activated_ = false;
  SignInState signIn_;
  std::map<std::uint64_t, OpenGame> openGames_;
  std::uint64_t nextHandle_ = 1;
};

// The player name the sign-in prompt suggests: the device user's name, else "PLAYER".
std::string SuggestedPlayerName();

// "1234567" as "1,234,567".
std::string GroupedNumber(std::int64_t value);

}  // namespace services
