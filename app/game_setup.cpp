#include "app/game_setup.h"

#include "app/demo_screen.h"
#include "startup/game_components.h"
#include "startup/game_dumps.h"

namespace app {

void RegisterComponents(engine::ComponentRegistry& registry) {
  RegisterGameComponents(registry);
  registry.Add<DemoScreen>("DemoScreen").Handler("BtnTapClick", &DemoScreen::BtnTapClick);
}

void RegisterDumps(headless::DumpProviders& dumps) {
  RegisterGameDumps(dumps);
}

}  // namespace app
