// The sign-in bookkeeping both game-services back ends share: the player
// signed in, and the sign-ins that wait for the one under way. Every answer
// reaches its callback later, through the screen-thread poster.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_services.h"
#include "services/services_db.h"

namespace services {

class SignInState {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  using AuthCallback = platform::GameServices::AuthCallback;

  explicit SignInState(Poster post) : post_(std::move(post)) {}

  // Answers `done` at once when the client is not activated or a player is
  // signed in; otherwise queues it. True when `done` is the first one waiting,
  // so the caller starts the sign-in (the others wait for its answer).
  bool Wait(bool activated, AuthCallback done);
  // Signs `account` in and answers every waiting sign-in with success.
  void Succeed(Account account);
  // Answers every waiting sign-in with `error`.
  void Fail(const std::string& error);
  void SignOut() { player_.reset(); }

  bool signedIn() const { return player_.has_value(); }
  // The signed-in player's name and id, or "" when none is.
  std::string PlayerName() const { return player_ ? player_->displayName : ""; }
  std::string PlayerId() const { return player_ ? player_->playerId : ""; }

 private:
  void Answer(bool success, const std::string& error);

  Poster post_;
  std::optional<Account> player_;
  std::vector<AuthCallback> waiting_;
};

}  // namespace services
