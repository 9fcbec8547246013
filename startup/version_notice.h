// Deciding the version notice: the app's own version text against the one
// published remotely, each of three or more whole numbers separated by ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a remote version asks of the player.
struct VersionNotice {
  // 0 none, 1 a newer minor version, 2 a newer major version.
  int kind = 0;
  // The console trace of a check that ends without a notice, or empty.
  std::string trace;
};

// Compares `local` with `remote`; parts are read only where a step needs them,
// and a needed part that is not a whole number ends the check with no notice.
VersionNotice DecideVersionNotice(const std::string& local, const std::string& remote);

// A whole number with white space around it and an optional sign, within 32 bits.
std::optional<int> ParseWholeNumber(std::string_view text);
