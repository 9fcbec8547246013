// Registers the board engine's components with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds ClsPlay and BaseCell to `registry`.
void RegisterBoardComponents(engine::ComponentRegistry& registry);
