// The start-up screen's component classes, registered by name for the screen data.
#pragma once

#include "engine/component_registry.h"

// Registers the start-up screen, its version popup, its screen loader and its buttons.
void RegisterStartupComponents(engine::ComponentRegistry& registry);
