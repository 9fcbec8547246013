// Every component class of the game, registered by name for the screen data.
#pragma once

#include "engine/component_registry.h"

// Registers every game component and its button handlers.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// The screen the app starts on.
inline constexpr const char* kFirstScreen = "Logo";
