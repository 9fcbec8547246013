// kovra-save: inspect and repair the save files of a save directory.
//
//   kovra-save decode FILE              prints the file's record or array as JSON
//   kovra-save encode KIND IN.json OUT  writes a file of KIND from JSON
//   kovra-save check DIR                reports each save file as ok, missing,
//                                       empty or unreadable, and the unreadable
//                                       ones the game kept aside
//
// KIND is one of settings, sound, totals, ranking, adinfo, board, current.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace save_tool {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kUnreadable = 1;
inline constexpr int kUsage = 2;

// Runs the tool on `args` (without the program name); never throws.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) noexcept;

}  // namespace save_tool
