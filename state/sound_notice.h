// Sound effects and music asked for by the components below the sound manager
// (the board engine, the play screen). The sound manager's folder installs the
// player when its components are registered; until then requests are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sound_notice {

// What the sound manager does for a request.
struct Player {
  std::function<void(const std::string& sound)> playSound;
  std::function<void(std::int32_t kind)> startMusic;
};

// Makes `player` serve every later request.
void Install(Player player);
// Plays the effect `sound` ("AClipBtn", "AClipClose", "AClipPop", "AClipLose").
void PlaySound(const std::string& sound);
// Starts music of `kind` (1 menu, 2 play).
void StartMusic(std::int32_t kind);

}  // namespace sound_notice
