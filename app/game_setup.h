// What the app runs: the first screen, the component classes the screens name
// and the game's sections of a headless dump.
#pragma once

#include "engine/component_registry.h"
#include "engine/dump_sections.h"
#include "startup/game_components.h"

namespace app {

// The screen the app starts on.
inline constexpr const char* kFirstScreen = ::kFirstScreen;

// Registers every component class the screens may name.
void RegisterComponents(engine::ComponentRegistry& registry);

// Adds the game's sections to a headless dump.
void RegisterDumps(engine::DumpProviders& dumps);

}  // namespace app
