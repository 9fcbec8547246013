#include "app/game_setup.h"

#include "app/demo_screen.h"

namespace app {

// NOTE: only the demo until the game's screens land; then these call
// RegisterGameComponents and the game's dump sections.
void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Add<DemoScreen>("DemoScreen").Handler("BtnTapClick", &DemoScreen::BtnTapClick);
}

void RegisterDumps(headless::DumpProviders&) {}

}  // namespace app
