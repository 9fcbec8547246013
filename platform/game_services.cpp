/*
 * Keeps the run's one client in a function-local static that owns it, so installing another
 * destroys the one before.
 */
#include "platform/game_services.h"

namespace platform {
namespace {

std::unique_ptr<GameServices>& Installed() {
  static std::unique_ptr<GameServices> client;
  return client;
}

}  // namespace

GameServices* GameServicesClient() {
  return Installed().get();
}

void InstallGameServices(std::unique_ptr<GameServices> client) {
  Installed() = std::move(client);
}

}  // namespace platform
