/*
 * Keeps the activation, sign-in and open saved games that a back end's calls are checked against.
 * A saved-game call passes one gate, SavedGamesReady, before its handle is looked up, and signing
 * out empties the table of handles. The text helpers at the end use no client state.
 */
#include "services/services_client.h"

#include <cctype>
#include <cstdlib>

#include "platform/system.h"

namespace services {

using platform::ServicesStatus;

void ServicesClient::MarkActivated(const std::string& provider) {
  activated_ = true;
  Trace("activated on " + provider);
}

void ServicesClient::ForgetPlayer() {
  signIn_.SignOut();
  openGames_.clear();
}

ServicesStatus ServicesClient::SavedGamesReady() const {
  if (!activated_ || !config_.enableSavedGames)
    return ServicesStatus::Failure("SavedGamesDisabled");
  if (!signIn_.signedIn()) return ServicesStatus::Failure("NotAuthenticated");
  return ServicesStatus::Success();
}

platform::SavedGameHandle ServicesClient::AddOpenGame(const std::string& name,
                                                      std::int64_t version) {
  // Ids keep counting up after ForgetPlayer clears the table, so a handle from before a sign-out
  // gets "BadHandle" and cannot match a later game.
  const platform::SavedGameHandle handle{nextHandle_++, name};
  openGames_[handle.id] = {name, version};
  return handle;
}

const ServicesClient::OpenGame* ServicesClient::FindOpenGame(
    const platform::SavedGameHandle& handle, ServicesStatus& status) const {
  status = SavedGamesReady();
  if (!status.ok()) return nullptr;
  const auto open = openGames_.find(handle.id);
  // Points into the map: adding other games leaves it valid, but CloseOpenGame on this id or
  // ForgetPlayer ends it.
  if (open != openGames_.end()) return &open->second;
  status = ServicesStatus::Failure("BadHandle");
  return nullptr;
}

void ServicesClient::Trace(const std::string& line) const {
  if (config_.debugLog) platform::ConsoleWrite("[services] " + line);
}

std::string SuggestedPlayerName() {
  std::string name;
  const char* user = std::getenv("USER");
  for (const char* c = user ? user : ""; *c && name.size() < 16; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
  }
  return name.empty() ? "PLAYER" : name;
}

std::string GroupedNumber(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: "1234567" gets one at i = 1 (six
    // left) and i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace services
