// What the network back end remembers of its sign-in, in the game's data
// folder: the server it belongs to, the account, the device key and the
// session token. The file is the player's secret: owner-only, written whole.
#pragma once

#include <optional>
#include <string>

namespace services {

struct Credentials {
  std::string serverUrl;
  std::string playerId;
  std::string displayName;
  std::string deviceKey;  // opens new sessions for this account
  std::string token;      // the session; empty after sign-out
};

// The credentials kept for `serverUrl`; nothing when the file is missing,
// unreadable, malformed or of another server.
std::optional<Credentials> LoadCredentials(const std::string& path, const std::string& serverUrl);

// Replaces the file (mode 0600) in one rename; throws std::runtime_error.
void SaveCredentials(const std::string& path, const Credentials& credentials);

}  // namespace services
