// kovra-services: what the embedded game-services database holds, for a player
// or a support desk.
//
//   kovra-services [--db FILE] accounts            the player accounts
//   kovra-services [--db FILE] leaderboards        every board with each player's best
//                                                  and every score reported
//   kovra-services [--db FILE] saved-games         every version of every saved game
//   kovra-services [--db FILE] dump PLAYER NAME    the blob of the saved game NAME of
//                                                  PLAYER (id or name) as it opens now
//
// Without --db the default database under the XDG data home is read. Nothing is
// ever written, and a missing database is not created.
//
//   kovra-services --pg CONNINFO accounts | leaderboards | saved-games
//
// lists the same of a game-services server's PostgreSQL database (each board with
// each player's best; the server keeps no score below a best).
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace services_tool {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Runs the tool on `args` (without the program name); never throws.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) noexcept;

}  // namespace services_tool
