// Registers the board's views with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds the sliding tiles, the floating labels and the animal panel to `registry`.
void RegisterBoardViewComponents(engine::ComponentRegistry& registry);
