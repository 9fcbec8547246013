/*
 * Passes both registration calls straight on to the startup functions, adding nothing of its own.
 */
#include "app/game_setup.h"

#include "startup/game_components.h"
#include "startup/game_dumps.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
  RegisterGameComponents(registry);
}

void RegisterDumps(engine::DumpProviders& dumps) {
  RegisterGameDumps(dumps);
}

}  // namespace app
