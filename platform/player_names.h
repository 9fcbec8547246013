// What a player's display name may be: 1 to 16 of the letters the sign-in
// prompt's keys type. The prompt offers them and the services server checks them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kPlayerNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t kMaxPlayerNameLength = 16;

inline bool IsPlayerName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxPlayerNameLength &&
         name.find_first_not_of(kPlayerNameLetters) == std::string::npos;
}

}  // namespace platform
