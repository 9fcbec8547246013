/*
 * Queues sign-ins while one attempt runs, then hands each callback to the poster with the shared
 * result.
 */
#include "services/sign_in_state.h"

#include <utility>

namespace services {

bool SignInState::Wait(bool activated, AuthCallback done) {
  if (!activated) {
    post_([done] { done(false, "the services client is not activated"); });
    return false;
  }
  if (player_) {
    post_([done] { done(true, ""); });
    return false;
  }
  waiting_.push_back(std::move(done));
  return waiting_.size() == 1;
}

void SignInState::Succeed(Account account) {
  player_ = std::move(account);
  Answer(true, "");
}

void SignInState::Fail(const std::string& error) {
  Answer(false, error);
}

void SignInState::Answer(bool success, const std::string& error) {
  // Emptied before the first post, so a sign-in that arrives during the loop starts a new queue.
  for (AuthCallback& done : std::exchange(waiting_, {})) {
    post_([done = std::move(done), success, error] { done(success, error); });
  }
}

}  // namespace services
