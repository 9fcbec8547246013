// The player's view settings that are the game's own rather than the save
// files': "reduce motion". They live in a file of their own beside the save
// files, a small JSON object, so that no save file changes a byte.
#pragma once

#include <string_view>

struct ViewSettings {
  // Tiles neither squash nor pop, merges make no sparks and moves are straight.
  bool reduceMotion = false;
};

namespace view_settings {

inline constexpr std::string_view kFile = "ViewSettings.json";

// The settings in use; defaults until Load. Inline: every step of the board's
// motion asks for them.
inline ViewSettings& Current() {
  static ViewSettings settings;
  return settings;
}

// Reads the file of the save directory; a missing file gives the defaults, a
// bad one the defaults, a line in the error log, and is kept aside as an
// unreadable save file is (save_files::KeepUnreadable), which tells the player.
void Load();
// Writes the settings in use to that file; a failure is logged.
void Save();

}  // namespace view_settings
