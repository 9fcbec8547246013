/*
 * Passes requests on to one process-wide player; a function left empty in it, as both are before
 * Install, drops its request.
 */
#include "state/sound_notice.h"

#include <utility>

namespace sound_notice {
namespace {

Player& Installed() {
  static Player player;
  return player;
}

}  // namespace

void Install(Player player) {
  Installed() = std::move(player);
}

void PlaySound(const std::string& sound) {
  if (Installed().playSound) Installed().playSound(sound);
}

void StartMusic(std::int32_t kind) {
  if (Installed().startMusic) Installed().startMusic(kind);
}

}  // namespace sound_notice
